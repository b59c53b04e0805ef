// The report's view of the saved state: the scalars, the currencies and the list lengths.
#include <gtest/gtest.h>

#include "game/core/save/PlayerStateReport.h"
#include "tests/game/core/save/SaveTestSupport.h"

namespace Vesmark {
namespace {

// Starts from a reset record, gives a handful of its fields distinct values and checks the JSON
// that PlayerStateReport builds from it. The fields left alone, such as currentLevelID at 1 and
// playerVehicleList at length 0, show what Reset gives for the small catalogue.
TEST(PlayerStateReport, CarriesTheScalarsTheCurrenciesAndTheListLengths) {
  const GlobalData config = Testing::SmallCatalogue();
  PlayerData d;
  d.Reset(config);
  d.goldCoin = 999999;
  d.developPoint = 12;
  d.currentAreaID = 2;
  d.curBigDrawCount = 3;
  d.logInTime = TIME(2026, 12, 26, 9, 5, 0);
  d.playerWeaponList.resize(4);
  d.dollarShopItemList.resize(7);
  d.noviceGuideState = NoviceGuideState::引导结束;

  const nlohmann::json state = PlayerStateReport(d);
  EXPECT_EQ(state["versionId"], "1.0");
  EXPECT_EQ(state["goldCoin"], 999999);
  EXPECT_EQ(state["developPoint"], 12);
  EXPECT_EQ(state["currentAreaID"], 2);
  EXPECT_EQ(state["currentLevelID"], 1);
  EXPECT_EQ(state["curBigDrawCount"], 3);
  EXPECT_EQ(state["isFirstEnterGame"], true);
  EXPECT_EQ(state["logInTime"], "2026-12-26 09:05:00");
  EXPECT_EQ(state["qualityLevel"], "Medium");
  // This enumeration is expected as a number, whereas qualityLevel just above is expected by name.
  EXPECT_EQ(state["noviceGuideState"], 9);
  EXPECT_EQ(state["lists"]["playerWeaponList"], 4);
  EXPECT_EQ(state["lists"]["dollarShopItemList"], 7);
  EXPECT_EQ(state["lists"]["playerVehicleList"], 0);
}

}  // namespace
}  // namespace Vesmark
