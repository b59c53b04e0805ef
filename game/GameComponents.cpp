/*
 * Fills one component registry with the types of the game's modules by passing it to each module's
 * registration function in turn. The registry comes in by reference and belongs to the caller, and
 * nothing is kept here between calls. The single entry point takes no decisions: which types a
 * module has is settled in that module's own function.
 */
#include "game/GameComponents.h"

#include "game/armament/ArmamentComponents.h"
#include "game/battle/BattleComponents.h"
#include "game/core/hub/HubComponents.h"
#include "game/core/level/LevelComponents.h"
#include "game/core/save/SaveComponents.h"
#include "game/core/ui-root/UIRootComponents.h"
#include "game/foundation/audio/AudioManagerComponents.h"
#include "game/foundation/base/FoundationComponents.h"
#include "game/foundation/device/DeviceComponents.h"
#include "game/foundation/fx/FXComponents.h"
#include "game/foundation/open/OpenComponents.h"
#include "game/foundation/sdk/SDKComponents.h"
#include "game/foundation/tween/TweenComponents.h"
#include "game/foundation/ui/UIKitComponents.h"
#include "game/shop/ShopComponents.h"
#include "game/tutorial/TutorialComponents.h"

namespace Vesmark {

// A new module needs its include above and a call here, at the place its layer has in the list;
// otherwise this function leaves its types out.
void RegisterGameComponents(Ember::ComponentRegistry& registry) {
  // In layer order, as game/CMakeLists.txt declares the modules.
  RegisterFoundationComponents(registry);
  RegisterSDKComponents(registry);
  RegisterAudioManagerComponents(registry);
  RegisterDeviceComponents(registry);
  RegisterTweenComponents(registry);
  RegisterFXComponents(registry);
  RegisterUIKitComponents(registry);
  RegisterOpenComponents(registry);
  RegisterSaveComponents(registry);
  RegisterHubComponents(registry);
  RegisterUIRootComponents(registry);
  RegisterLevelComponents(registry);
  RegisterArmamentComponents(registry);
  RegisterShopComponents(registry);
  RegisterBattleComponents(registry);
  RegisterTutorialComponents(registry);
}

}  // namespace Vesmark
