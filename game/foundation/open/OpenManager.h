#pragma once
// The opening scene's one manager: the title appears, the player consents to the privacy terms
// (first launch only: the answer is kept in the preferences file), logs in through the store's
// anti-addiction login, and the start scene loads behind a progress bar.
//
// hidden -> main area appearing -> (no consent yet) privacy dialog -> login button -> logging in
// (bar frame shown) -> loading the start scene (bar filling) -> replaced by the start scene.
// A failed login returns to the login button and tells the player why in a tip (the store's
// message in the scene's wording); two store codes end the app instead (the SDK's).
//
// The login answers arrive on the store's thread; the SDK hands them to the main loop, and they
// hold this component weakly, so an answer that comes after the scene is gone touches nothing.
#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/runtime/Routine.h"

namespace Ember {
class AsyncOperation;
class Image;
}  // namespace Ember

namespace Vesmark {

class UIButton;
class UIPage;
class UIPopTip;

class OpenManager : public Ember::Component {
  EMBER_COMPONENT(OpenManager)
 public:
  static constexpr const char* kUserAgreedKey = "IsUserAgreed";
  static constexpr const char* kStartScene = "SC Start";
  // The bar's fill once the player is verified; the load fills the rest.
  static constexpr float kLoginFill = 0.33f;
  static constexpr float kLoadFill = 0.67f;

  static void Fields(Ember::FieldList<OpenManager>& f);

  Ember::Ref<UIPage> mainArea;       // the title art; its appearing ends in MainPageInCompleted
  Ember::Ref<UIPage> privacyDialog;  // the consent dialog
  Ember::Ref<UIButton> loginButton;
  Ember::Ref<Ember::Image> barBorder;  // the progress bar's frame
  Ember::Ref<Ember::Image> barMask;    // the bar's fill, 0..1
  // The dialog's two buttons, wired to Agreed and DisAgreed when the scene is created.
  Ember::Ref<UIButton> agreeButton;
  Ember::Ref<UIButton> refuseButton;
  // Where a failed login tells the player why, and how it says it: "{0}" stands for the store's
  // code and "{1}" for its message; empty shows the message alone.
  Ember::Ref<UIPopTip> loginFailTip;
  std::string loginFailText;

  // True exactly when the stored preference is 1; nothing stored reads as 0. Writing keeps 1 or
  // 0 in the preferences file at once.
  bool IsUserAgreed() const;
  void IsUserAgreed(bool agreed);

  void MainPageInCompleted();
  void Agreed();
  void DisAgreed();
  void LoadSDK();
  void ResetPrivacy();

  void Awake() override;
  void Start() override;

 private:
  void OnLoginSuccess();
  void OnLoginFail();
  void ShowLoginFailTip(int code, const std::string& message);
  Ember::Routine IE_LoadStartScene(std::shared_ptr<Ember::AsyncOperation> load);
  void SetFill(float amount);
};

}  // namespace Vesmark
