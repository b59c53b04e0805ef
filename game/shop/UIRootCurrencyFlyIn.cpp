#include "game/shop/UIRootCurrencyFlyIn.h"

#include "engine/object/GameObject.h"
#include "game/core/ui-root/UIGame.h"

namespace Vesmark {

bool UIRootCurrencyFlyIn::GetCurrencyAnim(CurrencyType type, int count) {
  UIGame* root = GetGameObject().GetComponent<UIGame>();
  return root && root->FlyInCurrency(type, count);
}

}  // namespace Vesmark
