#include "game/armament/UIRootTips.h"

#include "game/core/ui-root/UIGame.h"
#include "game/core/ui-root/UIGetItemPanel.h"

namespace Vesmark {

void UIRootTips::PopInfoTip(const std::string& text) { root_.PopInfoTip(text); }

void UIRootTips::PopNoMoneyTip() { root_.PopNoMoneyTip(); }

void UIRootTips::ShowDetailPopup(const std::string& title, const std::string& text, Ember::Vec3 position) {
  root_.ShowDetailPopup(title, text, position);
}

void UIRootTips::GetItemAnim(ShopItemType type, const std::string& sprite, Ember::Color slotColor) {
  if (UIGetItemPanel* panel = root_.getItemPage.Get()) panel->GetItemAnim(type, sprite, slotColor);
}

}  // namespace Vesmark
