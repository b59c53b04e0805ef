// Checks of the economy: lucky-draw pools, the daily shop and the coin shop with their price
// tables, the sign-in calendar, the chapter bonuses, and that a new player can pay for what the
// tutorial has them buy.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/core/content-checks/ContentChecks.h"

namespace Vesmark::ContentChecks {

namespace {

bool HasWeaponOf(const GlobalData& g, ItemRarity rarity) {
  for (const auto& w : g.allWeaponList)
    if (w.weaponRarity == rarity) return true;
  return false;
}

// A special rarity without equipment falls back to its base rarity.
bool HasEquipOf(const GlobalData& g, ItemRarity rarity) {
  for (const auto& e : g.allEquipList)
    if (e.equipRarity == rarity || (ToInt(rarity) >= 5 && ToInt(rarity) <= 9 && e.equipRarity == BaseRarity(rarity)))
      return true;
  return false;
}

// A drawn or guaranteed rarity picks a weapon of exactly that rarity or a piece of equipment.
void CheckDrawable(Context& c, const std::string& path, ItemRarity rarity) {
  if (!HasWeaponOf(c.global, rarity))
    c.Global(path, Show(rarity), "allWeaponList has no weapon of exactly this rarity to draw");
  if (!HasEquipOf(c.global, rarity))
    c.Global(path, Show(rarity), "allEquipList has no equipment of this rarity to draw");
}

// A rate list meant as a distribution: percentages adding up to 100. Returns the entries whose
// rarity can come out, with their paths.
std::vector<std::pair<std::string, ItemRarity>> CheckDistribution(Context& c, const std::string& path,
                                                                  const std::vector<DrawItem>& rates) {
  std::vector<std::pair<std::string, ItemRarity>> drawable;
  float sum = 0;
  for (std::size_t k = 0; k < rates.size(); ++k) {
    float rate = rates[k].drawRate;
    std::string at = fmt::format("{}[{}]", path, k);
    if (rate < 0 || rate > 100) c.Global(at + ".drawRate", Show(rate), "must be a percentage (0 to 100)");
    sum += rate;
    if (rate > 0 && rates[k].itemRarity == ItemRarity::测试中)
      c.Global(at + ".itemRarity", Show(rates[k].itemRarity), "is not for players");
    else if (rate > 0)
      drawable.emplace_back(at + ".itemRarity", rates[k].itemRarity);
  }
  if (std::abs(sum - 100.0f) > 0.01f)
    c.Global(path, fmt::format("rates adding up to {}", Show(sum)), "the chances must add up to 100");
  return drawable;
}

// A pool's guarantee counters start at 0 in it and are dropped when it upgrades, so a period longer
// than the player's stay never fires. The stay is shortest for a player who drew singles: the
// upgrade draw count, less the surplus carried in from the pool before (a purchase that crossed
// its upgrade count, by up to its largest purchase less one).
void CheckGuaranteesFitThePool(Context& c, const std::string& path, const DrawPool& pool, const DrawPool* before) {
  const int carried = before ? std::max(0, std::max(before->buyCount1, before->buyCount2) - 1) : 0;
  const int stay = pool.upgradeDrawCount - carried;
  const std::pair<const char*, int> guarantees[] = {{"smallDrawTimes", pool.smallDrawTimes},
                                                    {"bigDrawTimes", pool.bigDrawTimes}};
  for (const auto& [name, period] : guarantees) {
    if (period < 1 || period <= stay) continue;
    c.Global(fmt::format("{}.{}", path, name), Show(period),
             carried > 0 ? fmt::format("never fires for a player who leaves the pool after {} draws (upgradeDrawCount "
                                       "{}, less up to {} carried over from the pool before)",
                                       stay, pool.upgradeDrawCount, carried)
                         : fmt::format("never fires: the pool upgrades after {} draws and the counters start over",
                                       pool.upgradeDrawCount));
  }
}

void CheckDrawPools(Context& c) {
  const auto& pools = c.global.drawPoolList;
  c.report.drawPools = static_cast<int>(pools.size());
  if (pools.empty()) c.Global("drawPoolList", Entries(0), "the shop needs a lucky draw");
  for (std::size_t i = 0; i < pools.size(); ++i) {
    const DrawPool& p = pools[i];
    std::string path = fmt::format("drawPoolList[{}]", i);
    auto field = [&path](std::string_view name) { return fmt::format("{}.{}", path, name); };
    if (p.drawPoolID != static_cast<int>(i) + 1)
      c.Global(field("drawPoolID"), Show(p.drawPoolID), fmt::format("must equal its position + 1 ({})", i + 1));
    if (p.drawPoolName.empty()) c.Global(field("drawPoolName"), "\"\"", "a pool needs a name");
    // The first button is labelled with the price of one draw.
    if (p.buyCount1 != 1)
      c.Global(field("buyCount1"), Show(p.buyCount1), "must be 1 (the button shows one draw's price)");
    if (p.buyCount2 < 1) c.Global(field("buyCount2"), Show(p.buyCount2), "must be at least 1");
    if (p.drawCost <= 0) c.Global(field("drawCost"), Show(p.drawCost), "must be above 0");
    if (!(p.multiDrawCostDiscount > 0) || p.multiDrawCostDiscount > 100)
      c.Global(field("multiDrawCostDiscount"), Show(p.multiDrawCostDiscount),
               "is the percent of the full price a multi-draw costs (above 0, at most 100)");
    bool last = i + 1 == pools.size();
    if (!last && p.upgradeDrawCount < 1)
      c.Global(field("upgradeDrawCount"), Show(p.upgradeDrawCount), "the chain moves on after at least 1 draw");
    for (const auto& [at, rarity] : CheckDistribution(c, field("drawItemList"), p.drawItemList))
      CheckDrawable(c, at, rarity);
    if (p.smallDrawTimes >= 1) CheckDrawable(c, field("smallDrawRarity"), p.smallDrawRarity);
    if (p.bigDrawTimes >= 1) CheckDrawable(c, field("bigDrawRarity"), p.bigDrawRarity);
    if (p.smallDrawTimes >= 1 && p.bigDrawTimes >= 1 && p.bigDrawTimes <= p.smallDrawTimes)
      c.Global(field("bigDrawTimes"), Show(p.bigDrawTimes),
               fmt::format("the big guarantee should come less often than the small one ({})", p.smallDrawTimes));
    if (!last) CheckGuaranteesFitThePool(c, path, p, i > 0 ? &pools[i - 1] : nullptr);
  }
}

void CheckDailyShop(Context& c) {
  const GlobalData& g = c.global;
  if (g.initDailyShopItemList.empty()) c.Global("initDailyShopItemList", Entries(0), "the daily shop has no slot");
  for (std::size_t i = 0; i < g.initDailyShopItemList.size(); ++i) {
    const DailyShopItem& item = g.initDailyShopItemList[i];
    std::string path = fmt::format("initDailyShopItemList[{}]", i);
    switch (item.itemType) {
      case ShopItemType::武器:
      case ShopItemType::装备:
      case ShopItemType::碎片:
      case ShopItemType::随机军备资源:
        break;
      default:
        c.Global(path + ".itemType", Show(item.itemType), "the daily shop offers 武器, 装备, 碎片 or 随机军备资源");
    }
    if (item.everyRefreshCount < 1)
      c.Global(path + ".everyRefreshCount", Show(item.everyRefreshCount), "must be at least 1");
    if (item.itemCount < 1) c.Global(path + ".itemCount", Show(item.itemCount), "must be at least 1");
    if (item.minDiscount < 0 || item.maxDiscount > 100 || item.minDiscount > item.maxDiscount)
      c.Global(path + ".maxDiscount", fmt::format("{} to {}", item.minDiscount, item.maxDiscount),
               "the discount is a range of percentages from minDiscount up to maxDiscount");
  }
  if (g.singleArmamentFragPrice <= 0)
    c.Global("singleArmamentFragPrice", Show(g.singleArmamentFragPrice), "must be above 0");
  // Every rarity the daily shop can roll needs something to offer and a price.
  auto priced = [&g](ItemRarity rarity) {
    return std::any_of(g.armamentPriceList.begin(), g.armamentPriceList.end(),
                       [rarity](const auto& price) { return price.rarity == rarity; });
  };
  for (const auto& [at, rolled] : CheckDistribution(c, "randomArmamentRateList", g.randomArmamentRateList)) {
    const ItemRarity rarity = rolled;  // a structured binding cannot be captured
    CheckDrawable(c, at, rarity);
    if (!priced(rarity))
      c.Global("armamentPriceList", Entries(g.armamentPriceList.size()),
               fmt::format("has no price for rarity {}, which the daily shop rolls (the offer would not be sold)",
                           Show(rarity)));
    // A special rarity without equipment of its own sells base-rarity equipment, priced as such.
    const bool ownEquipment = std::any_of(g.allEquipList.begin(), g.allEquipList.end(),
                                          [rarity](const EquipData& e) { return e.equipRarity == rarity; });
    if (BaseRarity(rarity) != rarity && !ownEquipment && !priced(BaseRarity(rarity)))
      c.Global("armamentPriceList", Entries(g.armamentPriceList.size()),
               fmt::format("has no price for rarity {}, whose equipment the daily shop sells for a roll of {}",
                           Show(BaseRarity(rarity)), Show(rarity)));
  }
  std::set<int> seen;
  for (std::size_t i = 0; i < g.armamentPriceList.size(); ++i) {
    const auto& price = g.armamentPriceList[i];
    std::string path = fmt::format("armamentPriceList[{}]", i);
    if (!seen.insert(ToInt(price.rarity)).second)
      c.Global(path + ".rarity", Show(price.rarity), "is priced twice; the first entry wins");
    if (price.weaponPrice <= 0) c.Global(path + ".weaponPrice", Show(price.weaponPrice), "must be above 0");
    if (price.equipmentPrice <= 0) c.Global(path + ".equipmentPrice", Show(price.equipmentPrice), "must be above 0");
  }
}

void CheckCoinShop(Context& c) {
  const auto& items = c.global.initDollarShopItemList;
  if (items.empty()) c.Global("initDollarShopItemList", Entries(0), "the coin shop has no entry");
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DollarShopItem& item = items[i];
    std::string path = fmt::format("initDollarShopItemList[{}]", i);
    if (item.giveCount <= 0) c.Global(path + ".giveCount", Show(item.giveCount), "must be above 0");
    if (item.buyMode == BuyMode::广告 && item.everyDayAdCount < 1)
      c.Global(path + ".everyDayAdCount", Show(item.everyDayAdCount),
               "a video entry needs at least 1 view per refresh");
    if (item.buyMode != BuyMode::广告 && !(item.price > 0))
      c.Global(path + ".price", Show(item.price), "an entry sold for gold or dollars needs a price");
  }
}

void CheckLogBonuses(Context& c, const std::string& path, const std::vector<LogBonus>& bonuses) {
  if (bonuses.empty()) c.Global(path, Entries(0), "a reward needs at least one item");
  for (std::size_t k = 0; k < bonuses.size(); ++k) {
    const LogBonus& b = bonuses[k];
    std::string at = fmt::format("{}[{}]", path, k);
    if (b.count <= 0) c.Global(at + ".count", Show(b.count), "must be above 0");
    if (b.bonusType == BonusType::武器 && !c.global.FindWeapon(b.weaponId))
      c.Global(at + ".weaponId", Show(b.weaponId),
               fmt::format("names no weapon (ids 1 to {})", c.global.allWeaponList.size()));
    if (b.bonusType == BonusType::装备) {
      const EquipData* equip = c.global.FindEquip(b.equipId);
      if (!equip)
        c.Global(at + ".equipId", Show(b.equipId),
                 fmt::format("names no equipment (ids 1 to {})", c.global.allEquipList.size()));
      else if (equip->equipType != b.equipType)  // the card shows the tag of equipType
        c.Global(at + ".equipType", Show(b.equipType),
                 fmt::format("equipment {} is {}", b.equipId, Show(equip->equipType)));
    }
  }
}

void CheckSignIn(Context& c) {
  const GlobalData& g = c.global;
  c.report.signInWeeks = static_cast<int>(g.logWeekBonusList.size());
  if (g.logWeekBonusList.empty()) c.Global("logWeekBonusList", Entries(0), "the sign-in calendar needs a week");
  for (std::size_t w = 0; w < g.logWeekBonusList.size(); ++w) {
    std::string path = fmt::format("logWeekBonusList[{}].logDayBonusList", w);
    const auto& days = g.logWeekBonusList[w].logDayBonusList;
    c.ExactCount(c.globalFile, path, days, 7, "seven days a week");
    for (std::size_t d = 0; d < days.size(); ++d)
      CheckLogBonuses(c, fmt::format("{}[{}].logBonusList", path, d), days[d].logBonusList);
  }
  for (std::size_t a = 0; a < g.chapterBonusList.size(); ++a)
    CheckLogBonuses(c, fmt::format("chapterBonusList[{}].logBonusList", a), g.chapterBonusList[a].logBonusList);
}

// The tutorial has a new player buy the first lucky draw (after the first three levels) and
// develop three nodes of the first vehicle: a weapon slot, an equipment slot and an attribute.
// The starting gold must pay the draw on its own, and the first three levels' development
// points the three nodes.
void CheckNewPlayer(Context& c) {
  const GlobalData& g = c.global;
  if (!g.drawPoolList.empty() && g.initMoney < g.drawPoolList.front().drawCost)
    c.Global("initMoney", Show(g.initMoney),
             fmt::format("does not pay the tutorial's first draw ({} gold)", g.drawPoolList.front().drawCost));
  const VehicleData& first = g.initialVehicle;
  if (first.vehicleWeaponUpCostList.size() < 2 || first.vehicleEquipUpCostList.empty() ||
      first.vehicleAttributeUpCostList.empty() || g.FightAreaList.empty())
    return;  // reported with the vehicle or the chapters
  int cost = first.vehicleWeaponUpCostList[1] + first.vehicleEquipUpCostList[0] + first.vehicleAttributeUpCostList[0];
  int earned = 0;
  const auto& levels = g.FightAreaList.front().levelDataList;
  for (std::size_t l = 0; l < levels.size() && l < 3; ++l) earned += levels[l].passDevelopPoint;
  if (earned < cost)
    c.Global("FightAreaList[0].levelDataList", fmt::format("{} development points from the first three levels", earned),
             fmt::format("the tutorial's three developments of the first vehicle cost {}", cost));
}

}  // namespace

void CheckShop(Context& c) {
  CheckDrawPools(c);
  CheckDailyShop(c);
  CheckCoinShop(c);
  CheckSignIn(c);
  CheckNewPlayer(c);
  c.Reference(c.globalFile, "lowDrawPoolProfile", c.global.lowDrawPoolProfile, RefKind::Sprite, RefScope::Shared,
              RefNeed::Optional);
  c.Reference(c.globalFile, "highDrawPoolProfile", c.global.highDrawPoolProfile, RefKind::Sprite, RefScope::Shared,
              RefNeed::Optional);
}

}  // namespace Vesmark::ContentChecks
