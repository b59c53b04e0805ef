#pragma once
// The opening scene's component: starts the platform services and the store's login through
// SDKManager::Instance(), and once the player is verified loads the start scene "SC Start" in the
// background, following the load with the progress bar's fill (one third at the login, the rest
// with the load). A failed login waits for the login button; the two codes that end the app are
// the SDK's.
//
// The consent dialog, the title page and the bar's images come with the UI kit; until then the
// login starts as soon as the scene runs and the fill is kept as a number.
#include <memory>

#include "engine/object/Component.h"
#include "engine/runtime/AsyncOperation.h"

namespace Vesmark {

class OpenManager : public Ember::Component {
  EMBER_COMPONENT(OpenManager)

 public:
  static constexpr const char* kStartScene = "SC Start";
  static constexpr float kLoginFill = 0.33f;

  void Start() override;
  void LateUpdate() override;

  // The login button, also called directly once consent exists.
  void LoadSDK();

  // The progress bar's fill, 0 to 1.
  float BarFill() const { return barFill_; }
  bool IsLoggingIn() const { return loggingIn_; }

 private:
  void LoginSucceeded();
  void LoginFailed();

  std::shared_ptr<Ember::AsyncOperation> loading_;
  float barFill_ = 0;
  bool loggingIn_ = false;
};

}  // namespace Vesmark
