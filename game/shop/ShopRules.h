#pragma once
// The shop's and the daily rewards' stateless rules: the folded rate table, the rarity roll over a
// rate list, prices (single precision, truncated toward zero, as the economy was tuned), the two
// draw guarantees with their counters, the pool chain's upgrade step, the daily discount, the
// offshore deposit, the idle-income cap and pay, the chapter-bonus index and the sign-in table of
// a week. Everything random is passed in, so each rule is pinned by a table of cases.
#include <vector>

#include "game/core/config/DrawPool.h"

namespace Vesmark::ShopRules {

// The five base-rarity buckets of a rate list (special rarities add to their base, 测试中 is left
// out), ascending, with every bucket of 0 or less dropped.
std::vector<DrawItem> FoldDrawRates(const std::vector<DrawItem>& rates);

// The rarity of the first entry whose running sum reaches `v` x 100, `v` in [0, 1], walking the
// list as written. An entry of 0 or less is never picked; 普通 when no entry reaches it.
ItemRarity RollRarity(const std::vector<DrawItem>& rates, float v);

// The multi-draw price: multiDrawCostDiscount / 100 x (drawCost x buyCount2), whatever count is
// bought. One draw costs drawCost; any other count is the multi-draw.
int MultiDrawCost(const DrawPool& pool);
int DrawPrice(const DrawPool& pool, int buyCount);

struct DrawCounters {
  int total = 0;  // draws toward the pool upgrade
  int small = 0;  // since the small guarantee last fired
  int big = 0;    // since the big guarantee last fired
};

// `rolled` lifted to at least `minimum`, compared by base rarity; a roll as good or better stays.
ItemRarity AtLeast(ItemRarity rolled, ItemRarity minimum);

// One draw's counting and guarantees: the total grows; the big guarantee fires when its period
// comes due (and still counts toward the small one), otherwise the small one may. A guarantee
// that fires resets its own counter only and lifts the roll to at least its rarity.
ItemRarity CountDraw(const DrawPool& pool, ItemRarity rolled, DrawCounters& counters);

// One step of the pool chain: when `poolId` is not the last pool and the total reaches its
// upgradeDrawCount, the next pool with the surplus carried over (not below 0) and both guarantee
// counters at 0. Returns whether it moved.
bool UpgradePool(const std::vector<DrawPool>& pools, int& poolId, DrawCounters& counters);
// Draws still needed in the current pool, never below 0.
int DrawsUntilUpgrade(const DrawPool& pool, const DrawCounters& counters);

// A rolled discount with its last decimal digit dropped (37 gives 30, 9 gives 0).
int RoundDiscount(int rolled);
// (100 - discount) / 100 x fullPrice.
int DiscountedPrice(float discount, int fullPrice);

// A deposit of 100 or less counts as 100; the balance never passes `maxBalance`.
int OffshoreDeposit(int balance, int coin, int maxBalance);

// The idle pot's cap: (increasePercentage x passAreaCount / 100 + 1) x maxHangUpCoin.
int HangUpCap(float increasePercentage, int passAreaCount, int maxHangUpCoin);
// The gold of `minutes` at `perMinute`.
int HangUpIncome(float perMinute, int minutes);

// The chapter the bonus popup offers: the first unclaimed one (0 when all are claimed), at most
// the number of chapters passed.
int ChapterBonusIndex(const std::vector<bool>& claimed, int passAreaCount);

// The table of the sign-in calendar that serves `weekId` when the tables take turns.
int SequentialWeekTable(int weekId, int tableCount);

}  // namespace Vesmark::ShopRules
