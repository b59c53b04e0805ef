#pragma once
// The armament's tips, popups and fly-ins shown by the UI root: a component beside `UIGame` on
// the "UIGame" object, where the rules look for IArmamentTips. The UI root sits below the
// armament and does not know its interface, so the armament adapts to it: each call goes to the
// same operation of the UIGame on this object (the fly-in to its item panel), and does nothing
// where the object has no UIGame or the scene lacks that part.
#include <string>

#include "engine/object/Component.h"
#include "game/armament/ArmamentViews.h"

namespace Vesmark {

class UIGame;

class UIRootTips : public Ember::Component, public IArmamentTips {
  EMBER_COMPONENT(UIRootTips)
 public:
  void PopInfoTip(const std::string& text) override;
  void PopNoMoneyTip() override;
  void ShowDetailPopup(const std::string& title, const std::string& text, Ember::Vec3 position) override;
  void GetItemAnim(ShopItemType type, const std::string& sprite, Ember::Color slotColor) override;

 private:
  UIGame* Root();
};

}  // namespace Vesmark
