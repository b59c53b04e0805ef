#pragma once
// The SDK's holder and its scene component. Instance() makes the store SDK on first use and keeps
// it as long as the engine runs. The component, placed in the opening scene, keeps every slot
// loading: at once and then every five seconds for the whole run (logged only when a slot is
// asked anew, not on every pass). A second copy (the opening
// scene loaded again) removes itself and changes nothing.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/foundation/sdk/BaseSDK.h"

namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

class SDKManager : public Ember::Component {
  EMBER_COMPONENT(SDKManager)

 public:
  static constexpr float kReloadSeconds = 5.0f;

  // The one SDK of the running engine, made on first use.
  static BaseSDK& Instance();
  // The registered component, none while no copy lives.
  static SDKManager* Registered() { return SDKInstance.Get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void LoadAll();

  static inline Ember::Ref<SDKManager> SDKInstance;
};

}  // namespace Vesmark
