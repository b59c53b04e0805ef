#pragma once
// Where the shop and the daily rewards find their screens, the tips and the guide (ShopViews.h),
// how they pay a currency and how they ask for a rewarded video. One place, so both managers skip
// a missing screen the same way.
#include <functional>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/armament/ArmamentViews.h"
#include "game/foundation/sdk/BaseSDK.h"
#include "game/shop/ShopViews.h"

namespace Vesmark::ShopScreens {

IArmamentTips* Tips(Ember::Engine& engine);
// The first component below "UIGame" (inactive ones included) that implements V.
template <typename V>
V* Page(Ember::Engine& engine) {
  Ember::GameObject* root = engine.Find(kUIRootObjectName);
  return root ? root->GetComponentInChildren<V>(true) : nullptr;
}
IDailyRewardGuide* Guide();

// Pays `count` of a currency: through the UI root's fly-in, which credits it as the icons arrive,
// or at once while there is no fly-in, so a reward is never lost for want of a screen.
void GiveCurrency(Ember::Engine& engine, CurrencyType type, int count);

// Asks for a rewarded video; `reward` runs on the main loop once the reward is confirmed, and only
// while `owner` still lives.
void ShowRewardedVideo(Ember::Component& owner, BaseSDK::Placement placement, std::function<void()> reward);

}  // namespace Vesmark::ShopScreens
