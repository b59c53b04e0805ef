// Equipping, unequipping, swapping, switching the vehicle in use and the warehouse order.
#include <algorithm>
#include <utility>

#include "game/armament/ArmamentRules.h"
#include "game/armament/EquipmentManager.h"

namespace Vesmark {

namespace {

// Unchecked access by int index. The caller must have tested the index with ValidIndex, or rely on
// the three entries every vehicle holds.
template <typename T>
T& At(std::vector<T>& list, int index) {
  return list[static_cast<std::size_t>(index)];
}

// A warehouse item dropped on a slot: into an empty slot it leaves the warehouse, onto an
// occupied one the two change places.
template <typename T, typename Occupied>
void MoveOrExchange(T& slot, std::vector<T>& warehouse, int index, Occupied occupied) {
  if (!occupied(slot)) {
    // The item has to be copied out before the erase, which moves every later entry down by one
    // and would leave another item, or none, at this index.
    slot = At(warehouse, index);
    warehouse.erase(warehouse.begin() + index);
  } else {
    // An exchange keeps the warehouse at its length, and the removed item lands exactly where the
    // new one came from.
    std::swap(slot, At(warehouse, index));
  }
}

// The popup's equip: the slot takes the item; what it held takes the item's warehouse place, or
// the item's entry goes.
template <typename T, typename Occupied>
void PutInSlot(T& slot, const T& item, std::vector<T>& warehouse, int index, Occupied occupied) {
  // The slot receives its own copy of the item before the warehouse entry is overwritten or
  // erased.
  T previous = std::exchange(slot, item);
  if (occupied(previous)) {
    At(warehouse, index) = std::move(previous);
  } else {
    warehouse.erase(warehouse.begin() + index);
  }
}

bool HasWeapon(const PlayerWeaponData& w) { return w.weaponData != nullptr; }
bool HasEquipment(const PlayerEquipData& e) { return e.equipmentData != nullptr; }

// A slot outside the list counts as closed, so a negative or too large index from a drop is
// refused like a locked one.
bool GateOpen(const std::vector<bool>& gates, int slot) {
  return slot >= 0 && static_cast<std::size_t>(slot) < gates.size() && gates[static_cast<std::size_t>(slot)];
}

}  // namespace

void EquipmentManager::EnterEquipPage() { UpdateEquipPageUI(); }

// Sorts before drawing, so the page shows the order the lists really have and its indices match
// them. Opening the page therefore also saves.
void EquipmentManager::UpdateEquipPageUI() {
  SortWarehouse();
  if (IEquipPageView* page = EquipPage()) page->UpdatePageUI();
}

// Both sorts run without saving, so that a single save covers the two lists.
void EquipmentManager::SortWarehouse() {
  SortWeaponWarehouse(false);
  SortEquipWarehouse(false);
  Save();
}

// Sorting moves entries, so a warehouse index taken before this call may name another item
// afterwards. Callers finish their work with such an index first. Passing true makes this the save
// of the whole operation, not only of the new order.
void EquipmentManager::SortWeaponWarehouse(bool isSave) {
  ArmamentRules::SortWeapons(playerWeaponList, sortRule);
  if (isSave) Save();
}

void EquipmentManager::SortEquipWarehouse(bool isSave) {
  ArmamentRules::SortEquipment(playerEquipList, sortRule);
  if (isSave) Save();
}

// The rule must be stored before sorting, because both warehouse sorts read it from the member.
void EquipmentManager::OnClickSwitchSortType(SortRule rule) {
  sortRule = rule;
  SortWarehouse();
  if (IEquipPageView* page = EquipPage()) {
    page->UpdateWeaponWarehouseUI();
    page->UpdateEquipWarehouseUI();
  }
}

void EquipmentManager::SwitchCurrentVehicle(int index) {
  // Keeps the index on an owned vehicle: with three vehicles 5 becomes 2 and -1 becomes 0. The
  // inner max is needed for an empty list, where the upper bound would be -1 and lie below the
  // lower one, which std::clamp does not allow.
  currentVehicleIndex = std::clamp(index, 0, std::max(0, static_cast<int>(playerVehicleList.size()) - 1));
  if (IEquipPageView* page = EquipPage()) page->UpdatePageUI();
  Save();
}

// ---- drag and drop --------------------------------------------------------------------------------

void EquipmentManager::SwapWeapon(int warehouseIndex, int vehicleIndex) {
  // HasVehicle has to be asked before CurrentVehicle, which returns a reference and needs an owned
  // vehicle to refer to.
  if (!GateOpen(weaponSlotInteract, vehicleIndex) || !HasVehicle()) return;
  auto& slots = CurrentVehicle().equipWeaponList;
  if (!ValidIndex(warehouseIndex, playerWeaponList.size()) || !ValidIndex(vehicleIndex, slots.size())) return;
  // No recalculation follows a weapon change, because the bonus fields depend on the attribute
  // level and the mounted equipment only.
  MoveOrExchange(At(slots, vehicleIndex), playerWeaponList, warehouseIndex, HasWeapon);
  SortWeaponWarehouse(true);
  if (IEquipPageView* page = EquipPage()) {
    page->UpdateVehicleUI();
    page->UpdateWeaponWarehouseUI();
  }
  // The guide is told last, when the slot, the save and the page already show the new state.
  if (IArmamentGuide* guide = Guide()) guide->EquipWeaponOver();
}

// Moves a weapon between two slots of the vehicle in use, or exchanges two weapons. Only the gate
// of the target slot is asked. The warehouse is not involved, so nothing is sorted and the method
// saves directly.
void EquipmentManager::SwapWeaponInVehicle(int curIndex, int targetIndex) {
  if (!GateOpen(weaponSlotInteract, targetIndex) || !HasVehicle()) return;
  auto& slots = CurrentVehicle().equipWeaponList;
  if (!ValidIndex(curIndex, slots.size()) || !ValidIndex(targetIndex, slots.size())) return;
  const PlayerWeaponData& a = At(slots, curIndex);
  const PlayerWeaponData& b = At(slots, targetIndex);
  bool allowed = false;
  if (b.weaponData) {
    // Two weapons of one size may change places without asking the slots, since each goes where a
    // weapon of its own size already sits. Otherwise each must fit the other's slot, so a small
    // weapon that fits a large slot is still refused when the large one can't go back into the
    // small slot.
    const bool sameSize = a.weaponData && a.weaponData->weaponSlotType == b.weaponData->weaponSlotType;
    allowed = sameSize || (WeaponFitsSlot(a, targetIndex) && WeaponFitsSlot(b, curIndex));
  } else {
    // An empty target has nothing to send back, so only the moved weapon is tested.
    allowed = WeaponFitsSlot(a, targetIndex);
  }
  if (!allowed) {
    PopInfoTip(Texts().weaponSlotNoMatchTip);
    return;
  }
  std::swap(At(slots, curIndex), At(slots, targetIndex));
  if (IEquipPageView* page = EquipPage()) page->UpdateVehicleUI();
  Save();
}

void EquipmentManager::SwapEquip(int warehouseIndex, int vehicleIndex) {
  if (!GateOpen(equipSlotInteract, vehicleIndex) || !HasVehicle()) return;
  auto& slots = CurrentVehicle().equipEquipmentList;
  if (!ValidIndex(warehouseIndex, playerEquipList.size()) || !ValidIndex(vehicleIndex, slots.size())) return;
  MoveOrExchange(At(slots, vehicleIndex), playerEquipList, warehouseIndex, HasEquipment);
  // Must come before the sort below, which saves. In the other order the file would hold bonus
  // fields that still belong to the previous equipment.
  RecalculateCurrentVehicle();
  SortEquipWarehouse(true);
  if (IEquipPageView* page = EquipPage()) {
    page->UpdateVehicleUI();
    page->UpdateEquipWarehouseUI();
  }
  if (IArmamentGuide* guide = Guide()) guide->EquipEquipmentOver();
}

// Handles an item dragged off the vehicle, for weapons and equipment alike. It acts on the slot
// index it is given and does not touch the selection of the detail popups.
void EquipmentManager::DisassembleDragArmament(bool isWeapon, int vehicleIndex) {
  if (!canDragDisassemble || !HasVehicle()) return;
  PlayerVehicleData& v = CurrentVehicle();
  if (isWeapon) {
    // An empty entry in the warehouse would end the saved list there and lose what follows it.
    if (!ValidIndex(vehicleIndex, v.equipWeaponList.size()) || !At(v.equipWeaponList, vehicleIndex).weaponData) return;
    // The exchange leaves an empty entry behind instead of erasing it, so the vehicle keeps its
    // three entries and the other slots keep their indices.
    playerWeaponList.push_back(std::exchange(At(v.equipWeaponList, vehicleIndex), PlayerWeaponData{}));
    SortWeaponWarehouse(true);
  } else {
    if (!ValidIndex(vehicleIndex, v.equipEquipmentList.size()) || !At(v.equipEquipmentList, vehicleIndex).equipmentData)
      return;
    playerEquipList.push_back(std::exchange(At(v.equipEquipmentList, vehicleIndex), PlayerEquipData{}));
    // Unlike a weapon, removed equipment changes the bonus fields, and they have to be right
    // before the next line saves.
    RecalculateCurrentVehicle();
    SortEquipWarehouse(true);
  }
  if (IEquipPageView* page = EquipPage()) {
    page->UpdateVehicleUI();
    page->UpdateWeaponWarehouseUI();
    page->UpdateEquipWarehouseUI();
  }
  if (IArmamentGuide* guide = Guide()) guide->DisassembleOver();
}

// ---- detail popups --------------------------------------------------------------------------------

void EquipmentManager::OnClickShowWeaponDetailPopup(InventoryType type, int index) {
  // While slots are being picked for disassembling, a click on a weapon does not open its popup.
  if (!canOpenWeaponDetailPage || isSelectDisassembleBtn) return;
  // The selection made here is what the popup's buttons act on later: OnClickEquipWeapon reads the
  // warehouse index and OnClickDisassembleWeapon the vehicle index. The two are kept in separate
  // fields, and only the one belonging to this inventory is changed.
  currentArmamentData.armamentType = ArmamentType::武器;
  currentArmamentData.InventoryType = type;
  (type == InventoryType::载具 ? currentArmamentData.vehicleArmamentId : currentArmamentData.warehouseArmamentId) =
      index;
  if (IEquipPageView* page = EquipPage()) page->OpenWeaponDetailPopup(GetCurrentWeaponData(), type);
  if (IArmamentGuide* guide = Guide()) guide->OpenDetailPageOver();
}

void EquipmentManager::OnClickShowEquipDetailPopup(InventoryType type, int index) {
  if (!canOpenEquipDetailPage) return;
  currentArmamentData.armamentType = ArmamentType::装备;
  currentArmamentData.InventoryType = type;
  (type == InventoryType::载具 ? currentArmamentData.vehicleArmamentId : currentArmamentData.warehouseArmamentId) =
      index;
  if (IEquipPageView* page = EquipPage()) page->OpenEquipDetailPopup(GetCurrentEquipData(), type);
}

// Equips the weapon of the open popup into a slot that the rules choose. The order matters: the
// slot is chosen from the present state, then the item is moved by its warehouse index, and only
// then is the warehouse sorted and saved.
void EquipmentManager::OnClickEquipWeapon() {
  const int from = currentArmamentData.warehouseArmamentId;
  if (!HasVehicle() || !ValidIndex(from, playerWeaponList.size())) return;
  // A copy, because the warehouse entry is overwritten or erased during the move and a reference
  // would then show something else.
  const PlayerWeaponData weapon = At(playerWeaponList, from);
  const PlayerVehicleData& v = CurrentVehicle();
  // The slot level serves as the number of open slots. For each of the three slots the rules also
  // learn whether it is occupied and whether the weapon fits. No answer means no slot will do, and
  // nothing is changed.
  ArmamentRules::SlotChoice choice{.openSlots = v.weaponSlotLv};
  for (int i = 0; i < kSlotCount; ++i) {
    choice.occupied[static_cast<std::size_t>(i)] = v.equipWeaponList[static_cast<std::size_t>(i)].weaponData != nullptr;
    choice.fits[static_cast<std::size_t>(i)] = WeaponFitsSlot(weapon, i);
  }
  const std::optional<int> slot = ArmamentRules::ChoosePopupSlot(choice);
  if (!slot) {
    PopInfoTip(Texts().noWeaponSlotTip);
    return;
  }
  SwapEquipWeapon(weapon, *slot, from);
  SortWeaponWarehouse(true);
  if (IEquipPageView* page = EquipPage()) {
    page->UpdateVehicleUI();
    page->UpdateWeaponWarehouseUI();
    page->CloseWeaponDetailPopup();
  }
}

// Same course as for weapons, with the bonus fields recalculated between the move and the save.
void EquipmentManager::OnClickEquipEquipment() {
  const int from = currentArmamentData.warehouseArmamentId;
  if (!HasVehicle() || !ValidIndex(from, playerEquipList.size())) return;
  const PlayerEquipData equipment = At(playerEquipList, from);
  const PlayerVehicleData& v = CurrentVehicle();
  ArmamentRules::SlotChoice choice{.openSlots = v.equipSlotLv};
  for (int i = 0; i < kSlotCount; ++i) {
    choice.occupied[static_cast<std::size_t>(i)] =
        v.equipEquipmentList[static_cast<std::size_t>(i)].equipmentData != nullptr;
    choice.fits[static_cast<std::size_t>(i)] = EquipFitsSlot(equipment, i);
  }
  const std::optional<int> slot = ArmamentRules::ChoosePopupSlot(choice);
  if (!slot) {
    PopInfoTip(Texts().noEquipSlotTip);
    return;
  }
  SwapEquipEquipment(equipment, *slot, from);
  RecalculateCurrentVehicle();
  SortEquipWarehouse(true);
  if (IEquipPageView* page = EquipPage()) {
    page->UpdateVehicleUI();
    page->UpdateEquipWarehouseUI();
    page->CloseEquipDetailPopup();
  }
}

// Does only the move. Sorting, saving and redrawing are left to the caller, and an invalid index
// changes nothing.
void EquipmentManager::SwapEquipWeapon(const PlayerWeaponData& weapon, int vehicleSlotId, int warehouseSlotId) {
  if (!HasVehicle() || !ValidIndex(vehicleSlotId, std::size_t{kSlotCount}) ||
      !ValidIndex(warehouseSlotId, playerWeaponList.size()))
    return;
  PutInSlot(At(CurrentVehicle().equipWeaponList, vehicleSlotId), weapon, playerWeaponList, warehouseSlotId, HasWeapon);
  // The item has left its warehouse place, so the selection now follows it to the vehicle slot.
  // The old warehouse index may already name the item that was taken out.
  currentArmamentData.InventoryType = InventoryType::载具;
  currentArmamentData.vehicleArmamentId = vehicleSlotId;
}

// The equipment counterpart also leaves the recalculation of the bonus fields to its caller, which
// must do it before saving.
void EquipmentManager::SwapEquipEquipment(const PlayerEquipData& equipment, int vehicleSlotId, int warehouseSlotId) {
  if (!HasVehicle() || !ValidIndex(vehicleSlotId, std::size_t{kSlotCount}) ||
      !ValidIndex(warehouseSlotId, playerEquipList.size()))
    return;
  PutInSlot(At(CurrentVehicle().equipEquipmentList, vehicleSlotId), equipment, playerEquipList, warehouseSlotId,
            HasEquipment);
  currentArmamentData.InventoryType = InventoryType::载具;
  currentArmamentData.vehicleArmamentId = vehicleSlotId;
}

void EquipmentManager::OnClickDisassembleWeapon() {
  const int slot = currentArmamentData.vehicleArmamentId;
  if (!HasVehicle() || !ValidIndex(slot, std::size_t{kSlotCount})) return;
  PlayerWeaponData& entry = At(CurrentVehicle().equipWeaponList, slot);
  if (!entry.weaponData) return;
  // The entry lives in the vehicle's list and the push goes to the warehouse list, so the
  // reference stays valid even if the warehouse has to grow.
  playerWeaponList.push_back(std::exchange(entry, PlayerWeaponData{}));
  SortWeaponWarehouse(true);
  if (IEquipPageView* page = EquipPage()) {
    page->UpdateVehicleUI();
    page->UpdateWeaponWarehouseUI();
    page->CloseWeaponDetailPopup();
  }
}

void EquipmentManager::OnClickDisassembleEquipment() {
  const int slot = currentArmamentData.vehicleArmamentId;
  if (!HasVehicle() || !ValidIndex(slot, std::size_t{kSlotCount})) return;
  PlayerEquipData& entry = At(CurrentVehicle().equipEquipmentList, slot);
  if (!entry.equipmentData) return;
  playerEquipList.push_back(std::exchange(entry, PlayerEquipData{}));
  // Needed before the sort that saves, as with every change of the mounted equipment.
  RecalculateCurrentVehicle();
  SortEquipWarehouse(true);
  if (IEquipPageView* page = EquipPage()) {
    page->CloseEquipDetailPopup();
    page->UpdateVehicleUI();
    page->UpdateEquipWarehouseUI();
  }
}

// One button with two steps. The first click switches the slot selection on and returns. The
// second moves the selected items to the warehouse and switches it off again, even if nothing was
// selected.
void EquipmentManager::OnClickDisassembleSelect() {
  IEquipPageView* page = EquipPage();
  if (!isSelectDisassembleBtn) {
    isSelectDisassembleBtn = true;
    if (page) {
      page->SwitchSlotToggle(true);
      page->SwitchDisassembleHighlight(true);
    }
    return;
  }
  if (HasVehicle() && page) {
    PlayerVehicleData& v = CurrentVehicle();
    // Records whether anything really moved, so sorting and saving run once after the loop and not
    // at all for an empty selection.
    bool weapons = false;
    for (int slot : page->GetSelectWeaponSlot()) {
      // Empty slots are passed over. A slot named twice is therefore harmless: after the first
      // pass its entry is empty.
      if (!ValidIndex(slot, v.equipWeaponList.size()) || !At(v.equipWeaponList, slot).weaponData) continue;
      playerWeaponList.push_back(std::exchange(At(v.equipWeaponList, slot), PlayerWeaponData{}));
      weapons = true;
    }
    if (weapons) SortWeaponWarehouse(true);
    bool equipment = false;
    for (int slot : page->GetSelectEquipSlot()) {
      if (!ValidIndex(slot, v.equipEquipmentList.size()) || !At(v.equipEquipmentList, slot).equipmentData) continue;
      playerEquipList.push_back(std::exchange(At(v.equipEquipmentList, slot), PlayerEquipData{}));
      equipment = true;
    }
    if (equipment) {
      // Once is enough after all selected equipment is off, since the calculation starts from what
      // is still mounted.
      RecalculateCurrentVehicle();
      SortEquipWarehouse(true);
    }
    if (weapons || equipment) page->UpdatePageUI();
  }
  // Cleared whether or not a page or vehicle exists, because a flag left on would keep the weapon
  // popup from opening.
  isSelectDisassembleBtn = false;
  if (page) {
    // The slot toggles are switched off only after the selection was read from the page above.
    page->SwitchSlotToggle(false);
    page->SwitchDisassembleHighlight(false);
  }
}

// ---- tutorial gates -------------------------------------------------------------------------------

void EquipmentManager::SetDetailInteract(bool weapon, bool equip, bool dis) {
  canOpenWeaponDetailPage = weapon;
  canOpenEquipDetailPage = equip;
  canDragDisassemble = dis;
}

void EquipmentManager::SwitchWeaponSlotInteract(const std::vector<bool>& flags) {
  // Stops at the shorter of the two lists, so the gates keep their count. Passing only one false
  // closes slot 0 and leaves slots 1 and 2 as they were, and surplus flags are ignored.
  for (std::size_t i = 0; i < weaponSlotInteract.size() && i < flags.size(); ++i) weaponSlotInteract[i] = flags[i];
}

void EquipmentManager::SwitchEquipSlotInteract(const std::vector<bool>& flags) {
  for (std::size_t i = 0; i < equipSlotInteract.size() && i < flags.size(); ++i) equipSlotInteract[i] = flags[i];
}

}  // namespace Vesmark
