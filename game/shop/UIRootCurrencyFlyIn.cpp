#include "game/shop/UIRootCurrencyFlyIn.h"

#include "engine/object/GameObject.h"
#include "game/core/save/PlayerManager.h"
#include "game/core/ui-root/UIGame.h"

namespace Vesmark {

void UIRootCurrencyFlyIn::GetCurrencyAnim(CurrencyType type, int count) {
  UIGame* root = GetGameObject().GetComponent<UIGame>();
  if (root && root->FlyInCurrency(type, count)) return;
  if (type == CurrencyType::研发点) {
    PlayerManager::SetDevelopPoint(PlayerManager::GetDevelopPoint() + count);
  } else {
    PlayerManager::SetCoin(PlayerManager::GetCoin() + count);
  }
}

}  // namespace Vesmark
