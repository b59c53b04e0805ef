/*
 * Forwards tips, popups and item fly-ins to the UIGame component on the same object, which is
 * looked up anew at each call, so no pointer to it is kept.
 */
#include "game/armament/UIRootTips.h"

#include "engine/object/GameObject.h"
#include "game/core/ui-root/UIGame.h"
#include "game/core/ui-root/UIGetItemPanel.h"

namespace Vesmark {

UIGame* UIRootTips::Root() { return GetGameObject().GetComponent<UIGame>(); }

void UIRootTips::PopInfoTip(const std::string& text) {
  if (UIGame* root = Root()) root->PopInfoTip(text);
}

void UIRootTips::PopNoMoneyTip() {
  if (UIGame* root = Root()) root->PopNoMoneyTip();
}

void UIRootTips::ShowDetailPopup(const std::string& title, const std::string& text, Ember::Vec3 position) {
  if (UIGame* root = Root()) root->ShowDetailPopup(title, text, position);
}

void UIRootTips::GetItemAnim(ShopItemType type, const std::string& sprite, Ember::Color slotColor) {
  UIGame* root = Root();
  // Without a root the panel is null too, so one test covers both.
  if (UIGetItemPanel* panel = root ? root->getItemPage.Get() : nullptr) panel->GetItemAnim(type, sprite, slotColor);
}

}  // namespace Vesmark
