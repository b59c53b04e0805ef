#pragma once
// Where the shop and the daily rewards find their screens, the tips and the guide (ShopViews.h),
// how they pay a currency and how they ask for a rewarded video. One place, so both managers skip
// a missing screen the same way.
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/armament/ArmamentViews.h"
#include "game/foundation/sdk/BaseSDK.h"
#include "game/shop/ShopViews.h"

namespace Vesmark {
class EquipmentManager;
}

namespace Vesmark::ShopScreens {

IArmamentTips* Tips(Ember::Engine& engine);
// The first component below "UIGame" (inactive ones included) that implements V.
template <typename V>
V* Page(Ember::Engine& engine) {
  Ember::GameObject* root = engine.Find(kUIRootObjectName);
  return root ? root->GetComponentInChildren<V>(true) : nullptr;
}
IDailyRewardGuide* Guide();
// The hub's equipment manager, which the rewards are granted through; none without a hub.
EquipmentManager* Armament();

// The picture of a list indexed by an enumeration; none for a value the list does not reach.
template <typename E>
std::string Picture(const std::vector<std::string>& list, E index) {
  const int i = ToInt(index);
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : std::string();
}

// Pays `count` of a currency: through the UI root's fly-in, which credits it as the icons arrive,
// or at once while there is no fly-in, so a reward is never lost for want of a screen.
void GiveCurrency(Ember::Engine& engine, CurrencyType type, int count);

// Asks for a rewarded video; `reward` runs on the main loop once the reward is confirmed, and only
// while `owner` still lives.
void ShowRewardedVideo(Ember::Component& owner, BaseSDK::Placement placement, std::function<void()> reward);

}  // namespace Vesmark::ShopScreens
