#pragma once
// The shop's and the daily rewards' currency fly-in, shown by the UI root: a component beside
// `UIGame` on the "UIGame" object, where the managers look for ICurrencyFlyIn. The icons fly to
// the menu bar's counter and credit the amount as they arrive. Without a fly-in layer or a counter
// in the scene it answers false, and the caller credits the amount at once
// (ShopScreens::GiveCurrency), so a reward is never lost to a missing screen.
#include "engine/object/Component.h"
#include "game/shop/ShopViews.h"

namespace Vesmark {

class UIRootCurrencyFlyIn : public Ember::Component, public ICurrencyFlyIn {
  EMBER_COMPONENT(UIRootCurrencyFlyIn)
 public:
  bool GetCurrencyAnim(CurrencyType type, int count) override;
};

}  // namespace Vesmark
