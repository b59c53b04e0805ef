// The shop's currency rewards reach the player through the UI root of the start scene: the icons
// fly to the menu bar's counter and the amount is credited as they arrive, not before.
#include <gtest/gtest.h>

#include "game/core/save/PlayerManager.h"
#include "game/shop/ShopScreens.h"
#include "tests/game/core/ui-root/UIRootFixture.h"

namespace Vesmark::Testing {
namespace {

class ShopOnTheUIRoot : public UIRootFixture {};

TEST_F(ShopOnTheUIRoot, ACurrencyRewardFliesInAndIsCreditedOnArrival) {
  LoadStart();
  const int gold = PlayerManager::GetCoin();
  const int points = PlayerManager::GetDevelopPoint();

  ShopScreens::GiveCurrency(engine, CurrencyType::金币, 50);
  ShopScreens::GiveCurrency(engine, CurrencyType::研发点, 3);
  EXPECT_EQ(PlayerManager::GetCoin(), gold) << "credited before the icons arrived";
  EXPECT_EQ(PlayerManager::GetDevelopPoint(), points);

  Seconds(4);
  EXPECT_EQ(PlayerManager::GetCoin(), gold + 50);
  EXPECT_EQ(PlayerManager::GetDevelopPoint(), points + 3);
}

}  // namespace
}  // namespace Vesmark::Testing
