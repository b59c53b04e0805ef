// The report's view of the shop and the daily rewards follows what a player did.
#include "game/shop/ShopReport.h"
#include "tests/game/shop/ShopTestSupport.h"

namespace Vesmark::Testing {
namespace {

TEST_F(ShopTest, TheReportShowsTheDrawCountersTheShopsEntriesAndTheDailyRewards) {
  EXPECT_TRUE(ShopReport(LiveShopManager()).is_null()) << "none before the log-in";
  LogIn();
  // Exactly the price of one draw, so the purchase goes through and the counters in the report
  // move to 1.
  PlayerManager::SetCoin(Global().drawPoolList.front().drawCost);
  shop->OnClickBuyLuckyDrawBtn(1);
  // Index 0 is the first day of the week, which the report shows as weekSignIn[0].
  sundry->OnClickGetLogBonus(0);
  // 250 lies above the minimum deposit of 100, so the balance reads 250 unchanged.
  sundry->AddOffshoreCoin(250);

  const nlohmann::json shopState = ShopReport(LiveShopManager());
  EXPECT_EQ(shopState["curDrawPoolID"], 1);
  EXPECT_EQ(shopState["curTotalDrawCount"], 1);
  // The sizes must match before entry 0 is read on both sides, so this is an assertion that stops
  // the test.
  ASSERT_EQ(shopState["dailyShop"].size(), shop->dailyShopItemList.size());
  EXPECT_EQ(shopState["dailyShop"][0]["restCount"], shop->dailyShopItemList[0].restCount);
  EXPECT_EQ(shopState["coinShop"].size(), shop->dollarShopItemList.size());

  const nlohmann::json rewards = DailyRewardsReport(LiveSundryManager());
  EXPECT_EQ(rewards["curWeekID"], 1);
  EXPECT_EQ(rewards["todaySignedIn"], true);
  EXPECT_EQ(rewards["weekSignIn"][0], true);
  EXPECT_EQ(rewards["curOffshoreCoin"], 250);
  EXPECT_EQ(rewards["chapterBonusGetStateList"].size(), Global().FightAreaList.size());
}

}  // namespace
}  // namespace Vesmark::Testing
