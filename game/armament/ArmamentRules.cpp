/*
 * Works out the armament's rules from their arguments alone: slot and fragment types, star levels,
 * popup slots, warehouse order, tech-tree nodes, decomposition returns and repair prices. Results
 * depend on the values passed in, and only the two sort functions change an argument. Missing
 * definitions and short configuration lists count as 0 instead of stopping the caller, and some of
 * these cases log a warning.
 */
#include "game/armament/ArmamentRules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"

namespace Vesmark::ArmamentRules {

ArmamentSlotType GetArmamentSlotType(WeaponSlotType size) {
  switch (size) {
    case WeaponSlotType::中型:
      return ArmamentSlotType::中型武器槽;
    case WeaponSlotType::大型:
      return ArmamentSlotType::大型武器槽;
    default:
      return ArmamentSlotType::轻型武器槽;
  }
}

ArmamentSlotType GetArmamentSlotType(EquipSlotType type) {
  switch (type) {
    case EquipSlotType::火控:
      return ArmamentSlotType::火控装备;
    case EquipSlotType::支援:
      return ArmamentSlotType::支援装备;
    default:
      return ArmamentSlotType::装甲装备;
  }
}

// Fragment types and slot types share one numbering, so the number carries over unchanged. The two
// GetFragmentType functions use the same fact in the other direction, and renumbering either
// enumeration breaks all three.
ArmamentSlotType GetArmamentSlotType(FragmentType type) {
  return IsMember(type) ? static_cast<ArmamentSlotType>(ToInt(type)) : ArmamentSlotType::轻型武器槽;
}

FragmentType GetFragmentType(WeaponSlotType size) {
  return static_cast<FragmentType>(ToInt(GetArmamentSlotType(size)));
}

FragmentType GetFragmentType(EquipSlotType type) { return static_cast<FragmentType>(ToInt(GetArmamentSlotType(type))); }

int GetRarityLv(ItemRarity rarity) {
  const int v = ToInt(rarity);
  if (v >= 1 && v <= 4) return v;
  if (v >= 5 && v <= 9) return v - 5;
  return 0;
}

// A line at level 6 counts twice, since it also meets the level 2 test: levels {6} give 2 stars,
// {5, 2} give 1 and {6, 6, 1} give 3.
int WeaponStarLv(const std::vector<WeaponUpgradeItem>& lines) {
  // The level 6 is fixed by the rule; it equals the default highest line level.
  constexpr int kStarLevel = 6;
  bool upgraded = false;
  int stars = 0;
  for (const WeaponUpgradeItem& line : lines) {
    if (line.upgradeItemLv >= 2) upgraded = true;
    if (line.upgradeItemLv >= kStarLevel) ++stars;
  }
  return stars + (upgraded ? 1 : 0);
}

// Attribute levels count once above 1 while both slot levels are at most 1, and again above 4.
// Levels (1, 1, 5) give 1 + 1 = 2. Levels (4, 4, 5) give 2 for the weapon slots, 1 + 1 for the
// equipment slots and 1 for the attributes: 5, the highest result when no slot level passes 4.
int VehicleStarLv(int w, int e, int a) {
  int s = 0;
  if (w <= 1 && e <= 1) {
    s = a > 1 ? 1 : 0;
  } else {
    s = w < 4 ? 1 : 2;
    if (e >= 3) ++s;
    if (e == 4) ++s;
  }
  return a > 4 ? s + 1 : s;
}

std::optional<int> ChoosePopupSlot(const SlotChoice& c) {
  // Limits the search to 1 to 3 slots, the size of the arrays: 0 open slots still look at slot 0,
  // and 5 look at three.
  const int considered = c.openSlots >= 3 ? 3 : (c.openSlots == 2 ? 2 : 1);
  for (int i = 0; i < considered; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // The first empty slot decides alone. With slot 0 occupied but fitting and slot 1 empty but
    // not fitting, the answer is none, not an exchange in slot 0.
    if (!c.occupied[k]) return c.fits[k] ? std::optional<int>(i) : std::nullopt;
  }
  // Reached only when every slot considered is occupied: the first one the item fits is exchanged.
  for (int i = 0; i < considered; ++i)
    if (c.fits[static_cast<std::size_t>(i)]) return i;
  return std::nullopt;
}

namespace {

// Sort keys must cope with an item whose definition is missing: it gets key 0, which puts it with
// the lowest grade here.
int WeaponRarityGrade(const PlayerWeaponData& w) { return w.weaponData ? GetRarityLv(w.weaponData->weaponRarity) : 0; }
int WeaponStars(const PlayerWeaponData& w) { return w.weaponStarLv; }
int WeaponSize(const PlayerWeaponData& w) { return w.weaponData ? ToInt(w.weaponData->weaponSlotType) : 0; }
int EquipRarityGrade(const PlayerEquipData& e) {
  return e.equipmentData ? GetRarityLv(e.equipmentData->equipRarity) : 0;
}
// Equipment has no stars: its rarity value itself, so a special rarity comes before 神话.
int EquipRarityValue(const PlayerEquipData& e) { return e.equipmentData ? ToInt(e.equipmentData->equipRarity) : 0; }
int EquipKind(const PlayerEquipData& e) { return e.equipmentData ? ToInt(e.equipmentData->equipType) : 0; }

// The first row is also the fallback of SortOrderOf, so moving the rows changes what an unknown
// rule does.
constexpr std::array<SortOrder, 3> kSortOrders{{
    {.rule = SortRule::按稀有度, .weaponKey = WeaponRarityGrade, .equipKey = EquipRarityGrade, .highestFirst = true},
    {.rule = SortRule::按星级, .weaponKey = WeaponStars, .equipKey = EquipRarityValue, .highestFirst = true},
    {.rule = SortRule::按槽位, .weaponKey = WeaponSize, .equipKey = EquipKind, .highestFirst = false},
}};

template <typename T>
void SortBy(std::vector<T>& list, int (*key)(const T&), bool highestFirst) {
  // Items with equal keys keep their earlier order, so sorting by star level and then by rarity
  // leaves each grade ordered by stars. Both comparisons must stay strict, as the sort requires.
  std::stable_sort(list.begin(), list.end(),
                   [&](const T& a, const T& b) { return highestFirst ? key(a) > key(b) : key(a) < key(b); });
}

}  // namespace

const SortOrder& SortOrderOf(SortRule rule) {
  for (const SortOrder& order : kSortOrders)
    if (order.rule == rule) return order;
  return kSortOrders[0];
}

void SortWeapons(std::vector<PlayerWeaponData>& list, SortRule rule) {
  const SortOrder& order = SortOrderOf(rule);
  SortBy(list, order.weaponKey, order.highestFirst);
}

void SortEquipment(std::vector<PlayerEquipData>& list, SortRule rule) {
  const SortOrder& order = SortOrderOf(rule);
  SortBy(list, order.equipKey, order.highestFirst);
}

// Level 1 means nothing developed yet. At row level 3, nodes 0 and 1 are developed, node 2 can be
// developed next and node 3 is neither.
DevelopNodeState NodeState(int rowLv, int index) {
  return {.isDeveloped = index < rowLv - 1, .isCanDevelop = rowLv == index + 1};
}

std::optional<int> FragListEntry(const std::vector<int>& list, int index, std::string_view field) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    Ember::Log::Warningf("config/GlobalData.json: {} has no entry {} (it holds {})", field, index, list.size());
    return std::nullopt;
  }
  return list[static_cast<std::size_t>(index)];
}

int ResolveFragmentCount(const PlayerWeaponData& weapon, const GlobalData& config) {
  if (!weapon.weaponData) return 0;
  const int base = GetRarityLv(BaseRarity(weapon.weaponData->weaponRarity));
  int total = FragListEntry(config.itemResolveFragList, base, "itemResolveFragList").value_or(0);
  for (const WeaponUpgradeItem& line : weapon.upgradeItemLvList) {
    // Entry l - 1 is the cost of going from level l to l + 1, so a line at level 3 adds entries 0
    // and 1, and a line at level 1 adds nothing.
    for (int l = 1; l < line.upgradeItemLv; ++l)
      total += FragListEntry(config.weaponUpFragList, l - 1, "weaponUpFragList").value_or(0);
  }
  return total;
}

int ResolveFragmentCount(const PlayerEquipData& equipment, const GlobalData& config) {
  if (!equipment.equipmentData) return 0;
  const ItemRarity rarity = equipment.equipmentData->equipRarity;
  int total =
      FragListEntry(config.itemResolveFragList, GetRarityLv(BaseRarity(rarity)), "itemResolveFragList").value_or(0);
  // Each upgrade definition carries the next rarity, so for an upgraded piece this range is empty
  // and it returns the base amount of its current rarity.
  for (int l = ToInt(rarity) + 1; l < equipment.rarityUpgradeLv; ++l)
    total += FragListEntry(config.equipRarityUpFragList, l - 1, "equipRarityUpFragList").value_or(0);
  return total;
}

RepairQuote QuoteRepair(const PlayerVehicleData& vehicle, int gold) {
  RepairQuote q;
  q.maxHp = vehicle.GetVehicleMaxHp();
  // Hit points outside the range are pulled into 0 to maxHp before anything is priced. A vehicle
  // whose maximum is 0 or less leaves at the next test with needed still false.
  const int current = std::clamp(vehicle.curHp, 0, std::max(q.maxHp, 0));
  if (current >= q.maxHp) return q;
  q.needed = true;
  const std::int64_t missing = q.maxHp - current;
  const int fixPrice = vehicle.vehicleData ? vehicle.vehicleData->fixPrice : 0;
  const int baseHp = vehicle.vehicleData ? vehicle.vehicleData->vehicleHp : 0;
  if (baseHp > 0) {
    // Widened to 64 bits before multiplying, then capped to fit an int. With fixPrice 500, 30
    // points missing and vehicleHp 200, the price is 15000 / 200 = 75.
    q.price = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(fixPrice) * missing / baseHp,
                                                      std::numeric_limits<int>::max()));
  } else {
    Ember::Log::Warningf("config/GlobalData.json: vehicle {}: vehicleHp is {}; its repair costs nothing",
                         vehicle.vehicleDataId, baseHp);
  }
  q.targetHp = q.maxHp;
  if (gold < q.price) {
    q.partial = true;
    // Continuing that example at 170 of 200 points with 25 gold: 25 x 30 / 75 = 10 points
    // regained, target 180, fixRate 90. Negative gold buys nothing. fixRate stays 0 when the gold
    // covers the full price.
    const std::int64_t regained = static_cast<std::int64_t>(std::max(gold, 0)) * missing / q.price;
    q.targetHp = current + static_cast<int>(std::min<std::int64_t>(regained, missing));
    q.fixRate = static_cast<int>(static_cast<std::int64_t>(q.targetHp) * 100 / q.maxHp);
  }
  return q;
}

}  // namespace Vesmark::ArmamentRules
