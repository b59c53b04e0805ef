/*
 * Connects shop code to the UI, the armament manager and the video service. The lookups search
 * afresh on each call and return null when an object or component is not there, so callers must
 * test the result.
 */
#include "game/shop/ShopScreens.h"

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/runtime/Engine.h"
#include "game/armament/EquipmentManager.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/PlayerManager.h"
#include "game/foundation/sdk/SDKManager.h"

namespace Vesmark::ShopScreens {

IArmamentTips* Tips(Ember::Engine& engine) {
  Ember::GameObject* root = engine.Find(kUIRootObjectName);
  return root ? root->GetComponent<IArmamentTips>() : nullptr;
}

EquipmentManager* Armament() {
  GameManager* hub = GameManager::Instance();
  return hub ? dynamic_cast<EquipmentManager*>(hub->equipmentManager.Get()) : nullptr;
}

IDailyRewardGuide* Guide() {
  GameManager* hub = GameManager::Instance();
  Ember::GameObject* guide = hub ? hub->GetGameObject().Find(kGuideObjectName) : nullptr;
  return guide ? guide->GetComponent<IDailyRewardGuide>() : nullptr;
}

void GiveCurrency(Ember::Engine& engine, CurrencyType type, int count) {
  Ember::GameObject* root = engine.Find(kUIRootObjectName);
  ICurrencyFlyIn* flyIn = root ? root->GetComponent<ICurrencyFlyIn>() : nullptr;
  // A true result means the fly-in has taken over the payment; crediting here as well would pay
  // twice. Otherwise the amount is added to the balance directly.
  if (flyIn && flyIn->GetCurrencyAnim(type, count)) return;
  if (type == CurrencyType::研发点) {
    PlayerManager::SetDevelopPoint(PlayerManager::GetDevelopPoint() + count);
  } else {
    PlayerManager::SetCoin(PlayerManager::GetCoin() + count);
  }
}

void ShowRewardedVideo(Ember::Component& owner, BaseSDK::Placement placement, std::function<void()> reward) {
  // The reward usually captures its owner's raw pointer, so it may run only while this reference
  // still finds the owner; a later reward is dropped.
  Ember::Ref<Ember::Component> alive(&owner);
  SDKManager::Instance().ShowRewardedVideo(placement, [alive, reward = std::move(reward)] {
    if (alive) reward();
  });
}

}  // namespace Vesmark::ShopScreens
