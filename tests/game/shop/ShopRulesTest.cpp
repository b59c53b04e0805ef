// The shop's and daily rewards' stateless rules, each as a table: prices in single precision,
// the folded rate table and the roll, the guarantees and the pool chain, discounts, the offshore
// deposit, the idle cap and pay, the chapter-bonus index and the sign-in table of a week.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shop/ShopRules.h"

namespace Vesmark::ShopRules {
namespace {

using R = ItemRarity;

// The multi-draw price is drawCost x buyCount2 x discount / 100, cut to a whole number. The order
// size and the type both matter: rounding, or working in double precision, could turn the 5299 row
// into 5300.
TEST(ShopRules, MultiDrawPricesTruncateTheSinglePrecisionProduct) {
  struct Row {
    int drawCost, buyCount2;
    float discount;
    int expected;
  };
  const Row rows[] = {
      {.drawCost = 100, .buyCount2 = 10, .discount = 90, .expected = 900},
      {.drawCost = 99, .buyCount2 = 10, .discount = 85, .expected = 841},     // 841.5 cut, never 842
      {.drawCost = 1000, .buyCount2 = 10, .discount = 53, .expected = 5299},  // 0.53f x 10000 lies below 5300
      {.drawCost = 100, .buyCount2 = 5, .discount = 100, .expected = 500},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.drawCost << " x " << row.buyCount2 << " at " << row.discount);
    // Only the price fields are set, so the result cannot depend on rates or guarantees.
    DrawPool pool{
        .buyCount1 = 1, .buyCount2 = row.buyCount2, .drawCost = row.drawCost, .multiDrawCostDiscount = row.discount};
    EXPECT_EQ(MultiDrawCost(pool), row.expected);
    // A single draw costs the plain drawCost, because the discount belongs to the multi-draw.
    EXPECT_EQ(DrawPrice(pool, 1), row.drawCost);
    // The count is not multiplied in: asking for 3 in the first row costs 900, the price of the
    // full ten-draw, not 300.
    EXPECT_EQ(DrawPrice(pool, 3), row.expected) << "any count but one is the multi-draw";
  }
}

TEST(ShopRules, FoldedTableAddsSpecialRaritiesToTheirBaseAndDropsEmptyBuckets) {
  // Five entries become two. 稀有 collects 30 + 10, 测试中 is left out in spite of its rate of 50, and
  // 史诗 goes because its rate is 0.
  const std::vector<DrawItem> folded =
      FoldDrawRates({{R::稀有, 30}, {R::稀有_特殊, 10}, {R::传说, 60}, {R::测试中, 50}, {R::史诗, 0}});
  // The size is asserted first, since the indexes below would otherwise run past a shorter table.
  ASSERT_EQ(folded.size(), 2u);
  // The lowest rarity comes first, so the ends of the table give the minimum and maximum rarity.
  EXPECT_EQ(folded[0].itemRarity, R::稀有);
  EXPECT_FLOAT_EQ(folded[0].drawRate, 40);
  EXPECT_EQ(folded[1].itemRarity, R::传说);
  EXPECT_FLOAT_EQ(folded[1].drawRate, 60);
}

// The roll is a fraction scaled to 100 and compared with a running sum of the rates. With 30 and
// 70, 0.29 becomes 29 and stays in the first entry, while 0.31 becomes 31 and reaches the second.
// The top value 1 still belongs to the last entry when the rates add up to 100.
TEST(ShopRules, RollWalksTheListAsWrittenAndNeverPicksAnEntryWithoutAChance) {
  struct Row {
    const char* name;
    std::vector<DrawItem> rates;
    float v;
    ItemRarity expected;
  };
  const Row rows[] = {
      {.name = "first entry reached", .rates = {{R::稀有, 30}, {R::传说, 70}}, .v = 0.29f, .expected = R::稀有},
      {.name = "past the first", .rates = {{R::稀有, 30}, {R::传说, 70}}, .v = 0.31f, .expected = R::传说},
      {.name = "special stays special", .rates = {{R::神话_特殊, 100}}, .v = 1, .expected = R::神话_特殊},
      // Rates adding up to 80: a roll above 80 is 普通.
      {.name = "short list", .rates = {{R::史诗, 80}}, .v = 0.9f, .expected = R::普通},
      // A roll of exactly 0 skips a leading entry with no chance.
      {.name = "zero rate at 0", .rates = {{R::神话, 0}, {R::稀有, 100}}, .v = 0, .expected = R::稀有},
      {.name = "negative rate", .rates = {{R::神话, -5}, {R::稀有, 100}}, .v = 0, .expected = R::稀有},
  };
  for (const Row& row : rows) {
    // The row's name is added to failure messages, which would otherwise all point at the same
    // check in the loop.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RollRarity(row.rates, row.v), row.expected);
  }
}

// The counters go up before the periods are checked. With a period of 10 a stored 9 becomes 10 and
// fires, while 8 becomes 9 and does not. Firing raises the roll to the guaranteed rarity if it was
// lower and sets only that guarantee's counter to 0; the total and the other counter keep their
// new values.
TEST(ShopRules, GuaranteesFireOnTheirPeriodLiftTheRollAndResetOnlyTheirCounter) {
  struct Row {
    const char* name;
    int smallTimes, bigTimes;
    DrawCounters before;
    ItemRarity rolled;
    ItemRarity expected;
    DrawCounters after;
  };
  const Row rows[] = {
      {.name = "big due",
       .smallTimes = 0,
       .bigTimes = 10,
       .before = {.total = 0, .small = 3, .big = 9},
       .rolled = R::普通,
       .expected = R::传说,
       .after = {.total = 1, .small = 4, .big = 0}},
      {.name = "big not yet",
       .smallTimes = 0,
       .bigTimes = 10,
       .before = {.total = 0, .small = 3, .big = 8},
       .rolled = R::普通,
       .expected = R::普通,
       .after = {.total = 1, .small = 4, .big = 9}},
      {.name = "small due",
       .smallTimes = 5,
       .bigTimes = 10,
       .before = {.total = 7, .small = 4, .big = 2},
       .rolled = R::普通,
       .expected = R::史诗,
       .after = {.total = 8, .small = 0, .big = 3}},
      // smallDrawTimes 0: never fires, keeps counting.
      {.name = "small off",
       .smallTimes = 0,
       .bigTimes = 0,
       .before = {.total = 0, .small = 99, .big = 0},
       .rolled = R::普通,
       .expected = R::普通,
       .after = {.total = 1, .small = 100, .big = 1}},
      // A better roll is never lowered, but the counter still resets.
      {.name = "better roll kept",
       .smallTimes = 0,
       .bigTimes = 10,
       .before = {.total = 0, .small = 0, .big = 9},
       .rolled = R::神话,
       .expected = R::神话,
       .after = {.total = 1, .small = 1, .big = 0}},
      {.name = "special of the same base kept",
       .smallTimes = 0,
       .bigTimes = 10,
       .before = {.total = 0, .small = 0, .big = 9},
       .rolled = R::传说_特殊,
       .expected = R::传说_特殊,
       .after = {.total = 1, .small = 1, .big = 0}},
      {.name = "special below lifted",
       .smallTimes = 0,
       .bigTimes = 10,
       .before = {.total = 0, .small = 0, .big = 9},
       .rolled = R::史诗_特殊,
       .expected = R::传说,
       .after = {.total = 1, .small = 1, .big = 0}},
      // A high roll by chance resets nothing.
      {.name = "lucky roll",
       .smallTimes = 5,
       .bigTimes = 10,
       .before = {.total = 0, .small = 1, .big = 1},
       .rolled = R::神话,
       .expected = R::神话,
       .after = {.total = 1, .small = 2, .big = 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The two guarantees promise different rarities, so the result shows which one fired.
    DrawPool pool{.smallDrawTimes = row.smallTimes,
                  .bigDrawTimes = row.bigTimes,
                  .smallDrawRarity = R::史诗,
                  .bigDrawRarity = R::传说};
    // CountDraw changes the counters in place, so each row works on a copy of its starting values.
    DrawCounters counters = row.before;
    // Rolls are compared by base rarity: 传说_特殊 already satisfies a 传说 guarantee and is kept, while
    // 史诗_特殊 counts as 史诗 and is raised to 传说.
    EXPECT_EQ(CountDraw(pool, row.rolled, counters), row.expected);
    EXPECT_EQ(counters.total, row.after.total);
    EXPECT_EQ(counters.small, row.after.small);
    EXPECT_EQ(counters.big, row.after.big);
  }
}

TEST(ShopRules, ThePoolChainMovesOneStepCarryingTheSurplusAndStopsAtItsLastPool) {
  // The second pool's low threshold of 2 lets the surplus of the first upgrade trigger another
  // one. The third has no successor.
  const std::vector<DrawPool> pools{
      {.drawPoolID = 1, .upgradeDrawCount = 30}, {.drawPoolID = 2, .upgradeDrawCount = 2}, {.drawPoolID = 3}};
  int id = 1;
  DrawCounters c{.total = 33, .small = 4, .big = 7};
  EXPECT_EQ(DrawsUntilUpgrade(pools[0], c), 0) << "never below 0";
  // UpgradePool changes the id and the counters through its arguments and returns whether it
  // moved, so the steps below build on this one.
  ASSERT_TRUE(UpgradePool(pools, id, c));
  EXPECT_EQ(id, 2);
  EXPECT_EQ(c.total, 3);
  EXPECT_EQ(c.small, 0);
  EXPECT_EQ(c.big, 0);
  // The surplus reaches the next pool's count too, but only at the next check.
  ASSERT_TRUE(UpgradePool(pools, id, c));
  EXPECT_EQ(id, 3);
  EXPECT_EQ(c.total, 1);
  EXPECT_FALSE(UpgradePool(pools, id, c)) << "the last pool stays";
  int below = 1;
  // One draw short of 30: the pool stays, and exactly one draw is still needed.
  DrawCounters few{.total = 29};
  EXPECT_FALSE(UpgradePool(pools, below, few));
  EXPECT_EQ(DrawsUntilUpgrade(pools[0], few), 1);
}

// A rolled discount is cut to a multiple of ten, so 37 gives 30 and anything below 10 gives no
// discount. The price is fullPrice x (100 - discount) / 100 with the fraction dropped, as in 999 x
// 70% = 699.3, paid as 699.
TEST(ShopRules, DailyDiscountsDropTheirLastDigitAndPricesTruncate) {
  struct Row {
    int rolled, discount, fullPrice, price;
  };
  const Row rows[] = {
      {.rolled = 37, .discount = 30, .fullPrice = 999, .price = 699},  // 699.3 cut
      {.rolled = 35, .discount = 30, .fullPrice = 1000, .price = 700},
      {.rolled = 9, .discount = 0, .fullPrice = 800, .price = 800},
      {.rolled = 50, .discount = 50, .fullPrice = 75, .price = 37},  // a fragment offer: 37.5 cut
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rolled);
    EXPECT_EQ(RoundDiscount(row.rolled), row.discount);
    // The price uses the row's expected discount and not the result of RoundDiscount, so a fault
    // in one function does not hide in the other.
    EXPECT_EQ(DiscountedPrice(static_cast<float>(row.discount), row.fullPrice), row.price);
  }
}

// The expected value is the new balance, not the amount added. A deposit of 60, or even 0, is
// raised to 100, and 4900 + 250 = 5150 is held at 5000.
TEST(ShopRules, OffshoreDepositsAreAtLeast100AndStopAtTheMaximum) {
  struct Row {
    int balance, coin, maxBalance, expected;
  };
  const Row rows[] = {
      {.balance = 0, .coin = 60, .maxBalance = 5000, .expected = 100},
      {.balance = 0, .coin = 100, .maxBalance = 5000, .expected = 100},
      {.balance = 0, .coin = 250, .maxBalance = 5000, .expected = 250},
      {.balance = 4900, .coin = 250, .maxBalance = 5000, .expected = 5000},
      {.balance = 0, .coin = 0, .maxBalance = 5000, .expected = 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.balance << " + " << row.coin);
    EXPECT_EQ(OffshoreDeposit(row.balance, row.coin, row.maxBalance), row.expected);
  }
}

// The growth is linear and not compounded: 20% for each of 7 chapters adds 140%, so 1000 becomes
// 2400. With an increase of 0 the chapters change nothing.
TEST(ShopRules, TheIdleCapGrowsWithTheChaptersPassedButNotThePay) {
  struct Row {
    float increase;
    int chapters, maxCoin, cap;
  };
  const Row rows[] = {
      {.increase = 10, .chapters = 0, .maxCoin = 1000, .cap = 1000},
      {.increase = 10, .chapters = 3, .maxCoin = 1000, .cap = 1300},
      {.increase = 20, .chapters = 7, .maxCoin = 1000, .cap = 2400},
      {.increase = 0, .chapters = 9, .maxCoin = 800, .cap = 800},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.chapters);
    EXPECT_EQ(HangUpCap(row.increase, row.chapters, row.maxCoin), row.cap);
  }
  // The pay is rate x time with the fraction cut. The function takes no chapter count, so passing
  // chapters cannot raise it.
  EXPECT_EQ(HangUpIncome(2.5f, 7), 17) << "17.5 cut";
  EXPECT_EQ(HangUpIncome(2, 0), 0);
}

// The result is a zero-based index: the first unclaimed chapter, but no higher than the number
// passed. It may equal that number, as in the first row, where the chapter offered is not passed
// yet. Whether it can be claimed is therefore a separate question.
TEST(ShopRules, TheChapterBonusOffersTheFirstUnclaimedChapterUpToThosePassed) {
  struct Row {
    std::vector<bool> claimed;
    int passed, expected;
  };
  const Row rows[] = {
      {.claimed = {true, false, false}, .passed = 1, .expected = 1},
      {.claimed = {true, false, false}, .passed = 2, .expected = 1},
      {.claimed = {false, false, false}, .passed = 0, .expected = 0},
      {.claimed = {true, true, false}, .passed = 1, .expected = 1},  // limited to those passed
      {.claimed = {true, true, true}, .passed = 3, .expected = 0},   // every one taken: chapter 1
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.passed);
    // With all three claimed there is no unclaimed index, and the result wraps to 0 instead of 3,
    // which would lie past the end of the list.
    EXPECT_EQ(ChapterBonusIndex(row.claimed, row.passed), row.expected);
  }
}

TEST(ShopRules, SignInTablesTakeTurnsByWeek) {
  const int expected[] = {0, 1, 2, 0, 1};
  // Weeks count from 1, so the table is (week - 1) modulo the number of tables: week 4 with three
  // tables starts again at 0.
  for (int week = 1; week <= 5; ++week) EXPECT_EQ(SequentialWeekTable(week, 3), expected[week - 1]) << week;
  // A count of 0 is answered with 0 before any modulo, which would divide by zero.
  EXPECT_EQ(SequentialWeekTable(4, 0), 0) << "no table";
}

}  // namespace
}  // namespace Vesmark::ShopRules
