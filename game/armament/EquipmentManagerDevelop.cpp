// The vehicles' tech trees: what each node costs and does, the star level, developing the next
// vehicle, and the branches, texts and pictures the vehicle page shows.
#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "game/armament/ArmamentRules.h"
#include "game/armament/EquipmentManager.h"
#include "game/armament/RarityTexts.h"
#include "game/core/save/PlayerManager.h"
#include "game/foundation/base/NumberText.h"

namespace Vesmark {

namespace {

// Stands for "no price" wherever a node's cost can't be found. OnClickDevelopVehicle compares the
// points with a plain less-than, so any balance below int's maximum is turned away to the shop
// page and no separate error path is needed. Returning 0 instead would make such a node free.
constexpr int kUnpayable = std::numeric_limits<int>::max();

// Bounds-checked lookup that answers null instead of reading outside the list. The sign is tested
// first because a negative index cast to size_t would become a huge number. The pointer refers
// into the list itself, so it holds only while that list is not changed.
template <typename T>
const T* EntryOf(const std::vector<T>& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

// A cost list that is too short locks the node and leaves a warning naming the vehicle and the
// field, so a gap in the configuration shows up in the log and not as a wrong price.
int CostEntry(const std::vector<int>& list, int index, const VehicleData& d, std::string_view field) {
  if (const int* cost = EntryOf(list, index)) return *cost;
  Ember::Log::Warningf("config/GlobalData.json: vehicle {}: {} has no entry {} (it holds {}); the node cannot be paid",
                       d.vehicleId, field, index, list.size());
  return kUnpayable;
}

std::string Num(float value) { return NumberText::General(value); }

}  // namespace

// Here vehicleIndex is a position in allVehicleList, and for the new-vehicle node the next vehicle
// is the entry right after it. The id search of GetNextVehicleData is not used for the price. Any
// position or cost entry that does not exist ends in kUnpayable.
int EquipmentManager::GetDevelopCost(VehicleDevelopType type, int i, int vehicleIndex) const {
  const auto& vehicles = Config().allVehicleList;
  const VehicleData* d = EntryOf(vehicles, vehicleIndex);
  if (!d) return kUnpayable;
  switch (type) {
    case VehicleDevelopType::武器槽位:
      return CostEntry(d->vehicleWeaponUpCostList, i, *d, "vehicleWeaponUpCostList");
    case VehicleDevelopType::装备槽位: {
      // The threshold is the fixed index 1: the new-vehicle node (index 2 at the default limits)
      // costs what obtaining the next vehicle does.
      if (i <= 1) return CostEntry(d->vehicleEquipUpCostList, i, *d, "vehicleEquipUpCostList");
      const VehicleData* next = EntryOf(vehicles, vehicleIndex + 1);
      // The last catalogue entry has nothing after it, so its new-vehicle node can't be bought.
      return next ? next->unlockDevelopPoint : kUnpayable;
    }
    case VehicleDevelopType::载具属性:
      return CostEntry(d->vehicleAttributeUpCostList, i, *d, "vehicleAttributeUpCostList");
  }
  return 0;
}

// Example with five definitions numbered 1 to 5: id 3 gives 4, which is not 5, and id 4 is found,
// so the answer is true. Id 4 gives 5, which equals the list size, so it is false. Id 5 passes the
// size test, but no definition has id 6, so it is false too.
bool EquipmentManager::IsHaveNextVehicle(int vehicleId) const {
  const auto& vehicles = Config().allVehicleList;
  // So the vehicles with the last two ids have no next one: the last definition is never developed.
  if (static_cast<std::size_t>(vehicleId) + 1 == vehicles.size()) return false;
  return std::any_of(vehicles.begin(), vehicles.end(),
                     [&](const VehicleData& d) { return d.vehicleId == vehicleId + 1; });
}

// Searches by id and not by list position, and returns a pointer into the catalogue, or null when
// no definition has the following id. It does not apply the size test of IsHaveNextVehicle: with
// ids 1 to 5 it still finds 5 for id 4. Use the other method to decide whether a node is offered.
const VehicleData* EquipmentManager::GetNextVehicleData(const VehicleData& definition) const {
  for (const VehicleData& d : Config().allVehicleList)
    if (d.vehicleId == definition.vehicleId + 1) return &d;
  return nullptr;
}

// The weapon and attribute rows must be finished, while the equipment row must stand exactly one
// level below its maximum. With a maximum of 4 only level 3 qualifies. Developing the node raises
// it to 4, the equality fails, and the same vehicle can't be developed twice.
bool EquipmentManager::CanDevelopNewVehicle(const PlayerVehicleData& v) const {
  const GlobalData& c = Config();
  return v.weaponSlotLv >= c.maxWeaponDevelopLv && v.equipSlotLv == c.maxEquipDevelopLv - 1 &&
         v.attributeLv >= c.maxAttributeDevelopLv && IsHaveNextVehicle(v.vehicleDataId);
}

int EquipmentManager::GetVehicleStarLv(const PlayerVehicleData& v) {
  return ArmamentRules::VehicleStarLv(v.weaponSlotLv, v.equipSlotLv, v.attributeLv);
}

// ---- node texts and pictures ----------------------------------------------------------------------

std::string EquipmentManager::GetWeaponDevelopName(int i) const {
  // The last weapon node enlarges a slot and the ones before it open new slots. With
  // maxWeaponDevelopLv at 4 the nodes are 0 to 2: 0 and 1 are below 2 and open slots, and 2 is the
  // upgrade. The texts and pictures below repeat this threshold, so they have to change together.
  return i < Config().maxWeaponDevelopLv - 2 ? "新槽位" : "升级槽位";
}

std::string EquipmentManager::GetEquipDevelopName(int i) const {
  // Same split as the weapon row, except that the last node grants the next vehicle instead of
  // enlarging a slot.
  return i < Config().maxEquipDevelopLv - 2 ? "新槽位" : "新载具";
}

std::string EquipmentManager::GetWeaponDevelopProfile(int i, const VehicleData& d) const {
  if (i < Config().maxWeaponDevelopLv - 2) {
    // Node i stands for slot i + 1, so slot 0 has no node of its own.
    const WeaponSlotType* size = EntryOf(d.weaponSlotList, i + 1);
    return size ? GetArmamentSlotTypeSprite(GetArmamentSlotType(*size)) : std::string();
  }
  // canUpgradeWeaponSlotId counts from 1, hence the minus one. A value of 0 becomes index -1,
  // which EntryOf answers with null, and the picture stays empty. The definition lists the size
  // before the upgrade, so NextSize supplies the one the node leads to.
  const WeaponSlotType* upgraded = EntryOf(d.weaponSlotList, d.canUpgradeWeaponSlotId - 1);
  return upgraded ? GetArmamentSlotTypeSprite(GetArmamentSlotType(ArmamentRules::NextSize(*upgraded))) : std::string();
}

std::string EquipmentManager::GetEquipDevelopProfile(int i, const VehicleData& d) const {
  if (i < Config().maxEquipDevelopLv - 2) {
    const EquipSlotType* type = EntryOf(d.equipSlotList, i + 1);
    return type ? GetArmamentSlotTypeSprite(GetArmamentSlotType(*type)) : std::string();
  }
  // The last node shows the picture of the vehicle it grants, or none when no definition has the
  // following id.
  const VehicleData* next = GetNextVehicleData(d);
  return next ? next->imageSprite : std::string();
}

std::string EquipmentManager::GetDevelopProfile(VehicleDevelopType type, int i, const VehicleData& d) const {
  switch (type) {
    case VehicleDevelopType::武器槽位:
      return GetWeaponDevelopProfile(i, d);
    case VehicleDevelopType::装备槽位:
      return GetEquipDevelopProfile(i, d);
    case VehicleDevelopType::载具属性: {
      const UpgradeAttributeItem* step = EntryOf(d.upgradeAttributeItemList, i);
      return step ? GetDevelopAttributeSprite(step->upgradeItemType) : std::string();
    }
  }
  return {};
}

// Names what the node gives. GetDevelopDetail puts the result for a new slot into its own
// sentence, so a change of wording here changes that text as well. The last node of each slot row
// is answered before the slot list is read, because no slot i + 1 belongs to it.
std::string EquipmentManager::GetDevelopSpecificName(VehicleDevelopType type, int i, const VehicleData& d) const {
  switch (type) {
    case VehicleDevelopType::载具属性: {
      const UpgradeAttributeItem* step = EntryOf(d.upgradeAttributeItemList, i);
      return step ? "增加" + GetAttributeSpecificName(step->upgradeItemType) : std::string();
    }
    case VehicleDevelopType::装备槽位: {
      if (i >= Config().maxEquipDevelopLv - 2) return "新载具";
      const EquipSlotType* slot = EntryOf(d.equipSlotList, i + 1);
      return slot ? GetEquipTypeName(*slot) + "槽位" : std::string();
    }
    case VehicleDevelopType::武器槽位: {
      if (i >= Config().maxWeaponDevelopLv - 2) return "升级槽位";
      const WeaponSlotType* slot = EntryOf(d.weaponSlotList, i + 1);
      return slot ? GetWeaponTypeName(*slot) + "槽位" : std::string();
    }
  }
  return {};
}

// The cost is passed in and not looked up again, so the sentence and the price handed to the page
// come from the same call of GetDevelopCost. A missing attribute step or upgrade slot yields an
// empty text.
std::string EquipmentManager::GetDevelopDetail(VehicleDevelopType type, int i, const VehicleData& d, int cost) const {
  const std::string gold = RarityTexts::GetGoldColor();
  const std::string& point = Texts().developPointName;
  switch (type) {
    case VehicleDevelopType::载具属性: {
      const UpgradeAttributeItem* step = EntryOf(d.upgradeAttributeItemList, i);
      if (!step) return {};
      const std::string name = GetAttributeName(step->upgradeItemType);
      // The order of the tests picks one of three wordings. Value 0 with percent 5 gives only the
      // percentage, value 20 with percent 5 gives both, and value 20 with percent 0 gives only the
      // points. The second test can look at the percentage alone because a step without a fixed
      // value has already returned.
      if (step->upgradeEffectValue <= 0)
        return fmt::format("花费<color=#{0}>{1}{2}</color>提高载具{3}%{4}", gold, cost, point,
                           Num(step->upgradeEffectPercent), name);
      if (step->upgradeEffectPercent > 0)
        return fmt::format("花费<color=#{0}>{1}{2}</color>提高载具{3}点{4}和{5}%{6}", gold, cost, point,
                           Num(step->upgradeEffectValue), name, Num(step->upgradeEffectPercent), name);
      return fmt::format("花费<color=#{0}>{1}{2}</color>提高载具{3}点{4}", gold, cost, point,
                         Num(step->upgradeEffectValue), name);
    }
    case VehicleDevelopType::装备槽位: {
      if (i < Config().maxEquipDevelopLv - 2)
        return fmt::format("花费<color=#{0}>{1}{2}</color>获得新的{3}", gold, cost, point,
                           GetDevelopSpecificName(type, i, d));
      const VehicleData* next = GetNextVehicleData(d);
      return fmt::format("花费<color=#{0}>{1}{2}</color>获得新的{3}载具", gold, cost, point,
                         next ? next->vehicleName : std::string());
    }
    case VehicleDevelopType::武器槽位: {
      if (i < Config().maxWeaponDevelopLv - 2)
        return fmt::format("花费<color=#{0}>{1}{2}</color>来获得新的{3}", gold, cost, point,
                           GetDevelopSpecificName(type, i, d));
      // The last weapon node names the slot's size before and after the upgrade, both taken from
      // the definition. The owned record is not used, since its slot may already be enlarged.
      const WeaponSlotType* size = EntryOf(d.weaponSlotList, d.canUpgradeWeaponSlotId - 1);
      if (!size) return {};
      return fmt::format("花费<color=#{0}>{1}{2}</color>将{3}槽位升级成{4}槽位", gold, cost, point,
                         GetWeaponTypeName(*size), GetWeaponTypeName(ArmamentRules::NextSize(*size)));
    }
  }
  return {};
}

// ---- the vehicle page -----------------------------------------------------------------------------

std::vector<VehicleTechTreeBranch> EquipmentManager::BuildTechTreeBranches(VehicleType vehicleType,
                                                                           int* currentPosition) const {
  const GlobalData& c = Config();
  // Stays null for a type that none of the cases covers, and the method then returns no branches.
  const std::vector<VehicleData>* shown = nullptr;
  switch (vehicleType) {
    case VehicleType::装甲车:
      shown = &c.armorVehicleList;
      break;
    case VehicleType::装甲战车:
      shown = &c.fightArmorVehicleList;
      break;
    case VehicleType::坦克:
      shown = &c.tankVehicleList;
      break;
    case VehicleType::导弹战车:
      shown = &c.rocketVehicleList;
      break;
  }
  std::vector<VehicleTechTreeBranch> branches;
  // Reset first, so the caller gets 0 when the vehicle in use is not of the type shown.
  if (currentPosition) *currentPosition = 0;
  if (!shown) return branches;

  // A row with maximum level n has n - 1 nodes, so 4 gives three. The max keeps a configured level
  // of 0 from producing a negative count.
  const int weaponNodes = std::max(0, c.maxWeaponDevelopLv - 1);
  const int equipNodes = std::max(0, c.maxEquipDevelopLv - 1);
  const int attributeNodes = std::max(0, c.maxAttributeDevelopLv - 1);
  for (std::size_t k = 0; k < shown->size(); ++k) {
    const VehicleData& d = (*shown)[k];
    // The type lists hold copies of the catalogue's definitions: a vehicle is known by its id.
    int owned = -1;
    for (std::size_t n = 0; n < playerVehicleList.size(); ++n)
      if (playerVehicleList[n].vehicleDataId == d.vehicleId) owned = static_cast<int>(n);
    // Null marks a vehicle the player does not own. Pointing into playerVehicleList is fine here
    // because nothing in this const method changes the list.
    const PlayerVehicleData* v = owned >= 0 ? &playerVehicleList[static_cast<std::size_t>(owned)] : nullptr;
    const bool hasNext = IsHaveNextVehicle(d.vehicleId);

    VehicleTechTreeBranch b;
    b.vehicleIndex = owned;
    b.vehicleName = d.vehicleName;
    b.vehicleProfile = d.imageSprite;
    b.isCurrentVehicle = owned >= 0 && owned == currentVehicleIndex;
    b.isUnlock = v != nullptr;
    b.vehicleStarLv = v ? GetVehicleStarLv(*v) : 0;
    // This is the position within the type's list, which the page receives, and not the index
    // among the owned vehicles that vehicleIndex carries.
    if (b.isCurrentVehicle && currentPosition) *currentPosition = static_cast<int>(k);

    // Fills what the three rows have in common. For a vehicle that is not owned, the developed and
    // can-develop flags keep the item's defaults, whatever level the caller passes.
    auto node = [&](VehicleDevelopType type, int i, int rowLv) {
      VehicleDevelopItem item;
      item.developType = type;
      item.developIndex = i;
      if (v) {
        const ArmamentRules::DevelopNodeState state = ArmamentRules::NodeState(rowLv, i);
        item.isDeveloped = state.isDeveloped;
        item.isCanDevelop = state.isCanDevelop;
      }
      item.itemTitle = GetDevelopTitle(type);
      item.itemBg = GetDevelopBg(type);
      item.isShow = true;
      return item;
    };
    for (int i = 0; i < weaponNodes; ++i) {
      VehicleDevelopItem item = node(VehicleDevelopType::武器槽位, i, v ? v->weaponSlotLv : 0);
      item.itemName = GetWeaponDevelopName(i);
      item.itemProfile = GetWeaponDevelopProfile(i, d);
      // The arrow after a row's last node leads on to the next vehicle, so it is drawn only if
      // there is one.
      item.isShowArrow = i < weaponNodes - 1 || hasNext;
      b.weaponDevelopItemList.push_back(std::move(item));
    }
    for (int i = 0; i < equipNodes; ++i) {
      VehicleDevelopItem item = node(VehicleDevelopType::装备槽位, i, v ? v->equipSlotLv : 0);
      item.itemName = GetEquipDevelopName(i);
      const bool newVehicleNode = i == equipNodes - 1;
      if (newVehicleNode) {
        item.isShow = hasNext;
        item.isShowArrow = false;
        // Replaces the state derived from the equipment level alone, because this node also needs
        // the weapon and attribute rows finished.
        if (v) item.isCanDevelop = CanDevelopNewVehicle(*v);
      } else {
        // With three equipment nodes, node 0 has its arrow in every case, node 1 only when a next
        // vehicle exists, and node 2 is the new-vehicle node handled above.
        item.isShowArrow = i < equipNodes - 2 || hasNext;
      }
      if (item.isShow) item.itemProfile = GetEquipDevelopProfile(i, d);
      b.equipDevelopItemList.push_back(std::move(item));
    }
    for (int i = 0; i < attributeNodes; ++i) {
      VehicleDevelopItem item = node(VehicleDevelopType::载具属性, i, v ? v->attributeLv : 0);
      if (const UpgradeAttributeItem* step = EntryOf(d.upgradeAttributeItemList, i)) {
        item.itemName = GetAttributeName(step->upgradeItemType);
        item.itemProfile = GetDevelopAttributeSprite(step->upgradeItemType);
      }
      item.isShowArrow = i < attributeNodes - 1 || hasNext;
      b.attributeDevelopItemList.push_back(std::move(item));
    }
    // An unowned vehicle tells the player which vehicle unlocks it, namely the one whose id is one
    // lower. If no definition has that id, no tip is set.
    if (!v) {
      for (const VehicleData& previous : c.allVehicleList) {
        if (previous.vehicleId != d.vehicleId - 1) continue;
        b.unlockTip = "通过研发<color=#E0A229>" + GetVehicleTypeName(previous.vehicleType) +
                      "</color>类型中的<color=#E0A229>" + previous.vehicleName + "</color>解锁";
      }
    }
    branches.push_back(std::move(b));
  }
  return branches;
}

// A call with isOn false returns before the selection is stored, so a tab being switched off can't
// overwrite the type chosen by the tab being switched on. The selection is kept even while the
// page does not exist, since OnClickDevelopVehicle redraws from it.
void EquipmentManager::UpdateVehiclePageUI(bool isOn, VehicleType vehicleType, bool isResetLayout) {
  if (!isOn) return;
  currentSelectVehicleType = vehicleType;
  int position = 0;
  const std::vector<VehicleTechTreeBranch> branches = BuildTechTreeBranches(vehicleType, &position);
  if (IVehiclePageView* page = VehiclePage()) page->UpdatePageUI(branches, isResetLayout, position);
}

// Opens the page on the type of the vehicle in use, or on the first type when no vehicle is owned,
// and then draws it with the layout reset.
void EquipmentManager::UpdateVehiclePage() {
  const PlayerVehicleData current = GetCurrentVehicleData();
  const VehicleType type = current.vehicleData ? current.vehicleData->vehicleType : VehicleType::装甲车;
  if (IVehiclePageView* page = VehiclePage()) page->OpenToggle(type);
  UpdateVehiclePageUI(true, type, true);
}

// Remembers the clicked node in currentDevelopData, from which OnClickDevelopVehicle later takes
// it, so this has to run first. Branches of unowned vehicles carry index -1 and are refused here,
// which leaves the earlier selection untouched. The two flags are only handed on to the page.
void EquipmentManager::OnClickOpenDevelopDetail(int vehicleIndex, VehicleDevelopType type, int i, bool canDevelop,
                                                bool isDeveloped) {
  if (!ValidIndex(vehicleIndex, playerVehicleList.size())) return;
  const VehicleData* d = playerVehicleList[static_cast<std::size_t>(vehicleIndex)].vehicleData;
  if (!d) return;
  currentDevelopData = {.selectVehicleIndex = vehicleIndex, .developType = type, .developIndex = i};
  const int cost = GetDevelopCost(type, i, vehicleIndex);
  if (IVehiclePageView* page = VehiclePage()) {
    page->OpenDevelopDetailPage(GetDevelopTitle(type), GetDevelopDetail(type, i, *d, cost),
                                GetDevelopSpecificName(type, i, *d), GetDevelopProfile(type, i, *d), GetDevelopBg(type),
                                cost, canDevelop, isDeveloped);
  }
}

void EquipmentManager::OnClickDevelopVehicle(bool canDevelop, bool isDeveloped) {
  if (!canDevelop) {
    PopInfoTip(isDeveloped ? Texts().haveDevelopTip : Texts().developBeforeTip);
    return;
  }
  const VehicleDevelopData node = currentDevelopData;
  if (!ValidIndex(node.selectVehicleIndex, playerVehicleList.size())) return;
  // The price is taken before any level changes, and the same figure is subtracted at the end.
  const int cost = GetDevelopCost(node.developType, node.developIndex, node.selectVehicleIndex);
  if (PlayerManager::GetDevelopPoint() < cost) {
    if (IVehiclePageView* page = VehiclePage()) page->OpenGoToShopPage();
    return;
  }

  const GlobalData& c = Config();
  const auto index = static_cast<std::size_t>(node.selectVehicleIndex);
  // The change is made on a copy and stored once, together with its recalculated bonus fields.
  PlayerVehicleData v = playerVehicleList[index];
  bool newVehicle = false;
  switch (node.developType) {
    case VehicleDevelopType::载具属性:
      v.attributeLv += 1;
      break;
    case VehicleDevelopType::装备槽位:
      v.equipSlotLv += 1;
      // Reaching the maximum means the new-vehicle node was the one developed: with a maximum of
      // 4, going from 3 to 4 sets the flag, while 2 to 3 only opens a slot.
      newVehicle = v.equipSlotLv >= c.maxEquipDevelopLv;
      break;
    case VehicleDevelopType::武器槽位:
      v.weaponSlotLv += 1;
      if (v.weaponSlotLv == c.maxWeaponDevelopLv && v.vehicleData) {
        // The weapon in the enlarged slot stays: a larger slot still takes it.
        const int slot = v.vehicleData->canUpgradeWeaponSlotId - 1;
        // Only the owned record's slot size grows. The catalogue definition keeps the original
        // size, which the node texts rely on.
        if (ValidIndex(slot, v.weaponSlotList.size()))
          v.weaponSlotList[static_cast<std::size_t>(slot)] =
              ArmamentRules::NextSize(v.weaponSlotList[static_cast<std::size_t>(slot)]);
      }
      break;
  }
  // Passing false for isLoading lets the current hit points follow a raised maximum with their
  // damage kept. The record is stored before the next vehicle is granted, so the new level is in
  // the list by then.
  playerVehicleList[index] = CalculateCurVehicleAttribute(std::move(v), false);
  if (newVehicle) {
    const VehicleData* current = playerVehicleList[index].vehicleData;
    if (const VehicleData* next = current ? GetNextVehicleData(*current) : nullptr) {
      GetNewVehicle(*next);
    }
    if (IArmamentGuide* guide = Guide()) guide->StartIntroSwitchVehicle();
  }
  PlayerManager::SetDevelopPoint(PlayerManager::GetDevelopPoint() - cost);
  UpdateVehiclePageUI(true, currentSelectVehicleType, false);
  PopInfoTip(Texts().developSuccessTip);
  // Saving comes last because GetNewVehicle does not save by itself. This one call stores the new
  // level and the granted vehicle together.
  Save();
}

}  // namespace Vesmark
