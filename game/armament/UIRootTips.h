#pragma once
// The armament's tips, popups and fly-ins shown by the UI root. The UI root sits below the
// armament and does not know its interface, so the armament adapts to the UI root: each call goes
// to the same operation of UIGame (the fly-in to its item panel), and does nothing where the
// scene lacks that part.
#include <string>

#include "game/armament/ArmamentViews.h"

namespace Vesmark {

class UIGame;

class UIRootTips final : public IArmamentTips {
 public:
  explicit UIRootTips(UIGame& root) : root_(root) {}

  void PopInfoTip(const std::string& text) override;
  void PopNoMoneyTip() override;
  void ShowDetailPopup(const std::string& title, const std::string& text, Ember::Vec3 position) override;
  void GetItemAnim(ShopItemType type, const std::string& sprite, Ember::Color slotColor) override;

 private:
  UIGame& root_;
};

}  // namespace Vesmark
