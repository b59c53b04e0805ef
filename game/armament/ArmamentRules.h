#pragma once
// The armament's rules that need no state: which slot takes which item, the slot maps, star
// levels, rarity grades, the warehouse orders, the tech tree's node states, the fragments a
// decomposed item returns and the repair quote. The equipment manager applies them to the
// inventory; the tests pin them as tables.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "game/armament/ArmamentTypes.h"
#include "game/core/config/GlobalData.h"
#include "game/core/save/PlayerRecords.h"
#include "game/core/save/PlayerVehicleData.h"
#include "game/core/save/PlayerWeaponData.h"

namespace Vesmark::ArmamentRules {

// A weapon fits a slot no smaller than itself: 大型 slots take all, 轻型 slots only 轻型.
constexpr bool WeaponFitsSlot(WeaponSlotType weapon, WeaponSlotType slot) { return ToInt(weapon) <= ToInt(slot); }
// One size up, 大型 staying 大型.
constexpr WeaponSlotType NextSize(WeaponSlotType size) {
  return ToInt(size) >= ToInt(WeaponSlotType::大型) ? WeaponSlotType::大型
                                                    : static_cast<WeaponSlotType>(ToInt(size) + 1);
}

// Slot maps: a weapon size outside 1-2 maps to 0, an equipment type outside 1-2 to 3, a fragment
// type outside 0-5 to 0.
ArmamentSlotType GetArmamentSlotType(WeaponSlotType size);
ArmamentSlotType GetArmamentSlotType(EquipSlotType type);
ArmamentSlotType GetArmamentSlotType(FragmentType type);
FragmentType GetFragmentType(WeaponSlotType size);
FragmentType GetFragmentType(EquipSlotType type);

// The base rarity as a grade 0 (普通) to 4 (神话); the special rarities take their base's grade,
// 0, 测试中 and anything else 0. (Values 1-9 map to 1, 2, 3, 4, 0, 1, 2, 3, 4.)
int GetRarityLv(ItemRarity rarity);

// (1 when a line has level 2 or more) + (the lines at level 6 or more).
int WeaponStarLv(const std::vector<WeaponUpgradeItem>& lines);
// From the weapon-slot, equipment-slot and attribute levels.
int VehicleStarLv(int weaponSlotLv, int equipSlotLv, int attributeLv);

// The slot the detail popup's equip button mounts an item in, from the number of open slots and,
// per slot 0-2, whether it is occupied and whether the item fits it; none when the equip is
// refused. An empty slot is tried before any exchange, and an empty slot the item does not fit
// refuses the equip without looking further.
struct SlotChoice {
  int openSlots = 0;
  std::array<bool, 3> occupied{};
  std::array<bool, 3> fits{};
};
std::optional<int> ChoosePopupSlot(const SlotChoice& c);

// The two warehouse orders of one sort rule, each as a key and a direction.
struct SortOrder {
  SortRule rule;
  int (*weaponKey)(const PlayerWeaponData&);
  int (*equipKey)(const PlayerEquipData&);
  bool highestFirst;
};
const SortOrder& SortOrderOf(SortRule rule);
void SortWeapons(std::vector<PlayerWeaponData>& list, SortRule rule);
void SortEquipment(std::vector<PlayerEquipData>& list, SortRule rule);

// Node i of a tech-tree row whose level is `rowLv` (levels start at 1).
struct DevelopNodeState {
  bool isDeveloped = false;
  bool isCanDevelop = false;
};
DevelopNodeState NodeState(int rowLv, int index);

// Entry `index` of a configured list of fragment counts; none (and one line naming the field and
// the index) when the list is too short.
std::optional<int> FragListEntry(const std::vector<int>& list, int index, std::string_view field);

// Fragments that decomposing returns: the base amount of the item's base rarity plus every
// fragment spent on its upgrades so far. Missing list entries count as 0.
int ResolveFragmentCount(const PlayerWeaponData& weapon, const GlobalData& config);
int ResolveFragmentCount(const PlayerEquipData& equipment, const GlobalData& config);

// A quote for repairing `vehicle` with `gold`. The price is the whole part of fixPrice x missing /
// vehicleHp, in integers. With less gold than the price the vehicle regains the whole part of
// gold x missing / price, never less than it has; the percent shown is the whole part of that
// target's share of the maximum.
struct RepairQuote {
  int maxHp = 0;
  int price = 0;
  int targetHp = 0;
  int fixRate = 0;  // percent of maxHp after a partial repair
  bool needed = false;
  bool partial = false;
};
RepairQuote QuoteRepair(const PlayerVehicleData& vehicle, int gold);

}  // namespace Vesmark::ArmamentRules
