/*
 * Computes draw results, prices and reward amounts from the arguments alone. For draws, RollRarity
 * picks a rarity, CountDraw advances the counters and may lift it, and UpgradePool reads the total
 * that CountDraw raised. Amounts calculated in floating point are cut to whole numbers, not
 * rounded.
 */
#include "game/shop/ShopRules.h"

#include <algorithm>
#include <array>

namespace Vesmark::ShopRules {

std::vector<DrawItem> FoldDrawRates(const std::vector<DrawItem>& rates) {
  std::array<float, 5> buckets{};
  for (const DrawItem& item : rates) {
    // Besides the test rarity this drops values outside the enum, whose number could index past
    // the five buckets.
    if (item.itemRarity == ItemRarity::测试中 || !IsMember(item.itemRarity)) continue;
    buckets[static_cast<std::size_t>(ToInt(BaseRarity(item.itemRarity)))] += item.drawRate;
  }
  std::vector<DrawItem> folded;
  for (std::size_t i = 0; i < buckets.size(); ++i)
    if (buckets[i] > 0) folded.push_back({.itemRarity = static_cast<ItemRarity>(i), .drawRate = buckets[i]});
  return folded;
}

ItemRarity RollRarity(const std::vector<DrawItem>& rates, float v) {
  // With rates 60, 30 and 10, a roll of 0.75 gives 75; the sums run 60, 90, so the second entry
  // wins. A target equal to a sum belongs to that entry.
  const float target = v * 100;
  float sum = 0;
  for (const DrawItem& item : rates) {
    // A roll of exactly 0 would otherwise land on a leading entry that has no chance at all.
    if (!(item.drawRate > 0)) continue;
    sum += item.drawRate;
    if (target <= sum) return item.itemRarity;
  }
  return ItemRarity::普通;
}

int MultiDrawCost(const DrawPool& pool) {
  // The integer product first, then single precision: 99 x 10 at 85 % is 841.5, cut to 841.
  const float full = static_cast<float>(pool.drawCost * pool.buyCount2);
  return static_cast<int>(pool.multiDrawCostDiscount / 100.0f * full);
}

int DrawPrice(const DrawPool& pool, int buyCount) { return buyCount == 1 ? pool.drawCost : MultiDrawCost(pool); }

ItemRarity AtLeast(ItemRarity rolled, ItemRarity minimum) {
  // Returns the roll itself when it is good enough, so a special rarity is not flattened to its
  // base.
  return ToInt(BaseRarity(rolled)) >= ToInt(BaseRarity(minimum)) ? rolled : minimum;
}

ItemRarity CountDraw(const DrawPool& pool, ItemRarity rolled, DrawCounters& counters) {
  ++counters.total;
  // The counters' values before this draw decide: a period of 10 fires on the 10th draw.
  if (pool.bigDrawTimes >= 1 && pool.bigDrawTimes - counters.big <= 1) {
    counters.big = 0;
    // The small guarantee is not tested on this draw. If it was due as well, its counter now
    // stands at its period and it fires on the next draw, unless the big one does again.
    ++counters.small;
    return AtLeast(rolled, pool.bigDrawRarity);
  }
  ++counters.big;
  if (pool.smallDrawTimes >= 1 && pool.smallDrawTimes - counters.small <= 1) {
    counters.small = 0;
    return AtLeast(rolled, pool.smallDrawRarity);
  }
  ++counters.small;
  return rolled;
}

bool UpgradePool(const std::vector<DrawPool>& pools, int& poolId, DrawCounters& counters) {
  // Pool ids start at 1, so id 1 is element 0, and the last id equals the list's size and cannot
  // move on.
  if (poolId < 1 || poolId >= static_cast<int>(pools.size())) return false;
  const DrawPool& leaving = pools[static_cast<std::size_t>(poolId - 1)];
  if (counters.total < leaving.upgradeDrawCount) return false;
  counters.small = 0;
  counters.big = 0;
  // A total of 205 against a need of 200 leaves 5. One call moves one pool, even if the surplus
  // would also satisfy the next.
  counters.total = std::max(0, counters.total - leaving.upgradeDrawCount);
  ++poolId;
  return true;
}

int DrawsUntilUpgrade(const DrawPool& pool, const DrawCounters& counters) {
  return std::max(0, pool.upgradeDrawCount - counters.total);
}

int RoundDiscount(int rolled) { return rolled - rolled % 10; }

int DiscountedPrice(float discount, int fullPrice) {
  // 250 at a discount of 25 is 187.5, giving 187.
  return static_cast<int>((100.0f - discount) / 100.0f * static_cast<float>(fullPrice));
}

int OffshoreDeposit(int balance, int coin, int maxBalance) {
  // A deposit of 50 onto 950 with a limit of 1000 counts as 100 and stops at 1000.
  return std::min(maxBalance, balance + (coin <= 100 ? 100 : coin));
}

int HangUpCap(float increasePercentage, int passAreaCount, int maxHangUpCoin) {
  // 10 percent for each of 5 areas on a base of 1000 gives 1.5 x 1000 = 1500.
  return static_cast<int>((increasePercentage * static_cast<float>(passAreaCount) / 100.0f + 1.0f) *
                          static_cast<float>(maxHangUpCoin));
}

int HangUpIncome(float perMinute, int minutes) { return static_cast<int>(perMinute * static_cast<float>(minutes)); }

int ChapterBonusIndex(const std::vector<bool>& claimed, int passAreaCount) {
  const auto first = std::find(claimed.begin(), claimed.end(), false);
  const int index = first == claimed.end() ? 0 : static_cast<int>(first - claimed.begin());
  // With chapters 0 and 1 claimed and one area passed, the first unclaimed index 2 is held at 1.
  return std::max(0, std::min(index, passAreaCount));
}

int SequentialWeekTable(int weekId, int tableCount) {
  // Also keeps the remainder below from dividing by 0. With 4 tables, week 5 returns to table 0
  // and week 6 uses table 1.
  if (tableCount <= 0 || weekId <= 1) return 0;
  return (weekId - 1) % tableCount;
}

}  // namespace Vesmark::ShopRules
