/*
 * Owns the player's vehicles, weapons, equipment and fragments in memory, and links each record to
 * its catalogue definition. A run begins either with a new game, which grants the starting items,
 * or with a log-in, which copies the saved lists, relinks the definitions by id and recomputes the
 * vehicles' attributes. Records point into the catalogue rather than copying it, so definitions
 * passed in must outlive the records. Code that uses the current vehicle must check that one is
 * owned first. Screens, tips and the guide are looked up on demand and may be absent.
 */
#include "game/armament/EquipmentManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"
#include "game/armament/ArmamentRules.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/SaveManager.h"
#include "game/foundation/base/TextUtils.h"

namespace Vesmark {

namespace {

// Builds one warning for a saved record whose id finds no definition. `where` names the list and
// position, `outcome` says what happens to the record, and `size` is printed as the upper end of
// the id range. Without a save file path the message starts with "saved state" instead.
void LogMissingID(const std::string& where, std::string_view kind, int id, std::size_t size, std::string_view outcome) {
  const std::filesystem::path file = SaveManager::FilePath();
  Ember::Log::Warningf("{}: {}: {} id {} is not in the catalogue (1 to {}); {}",
                       file.empty() ? std::string("saved state") : "save file " + file.string(), where, kind, id, size,
                       outcome);
}

// A saved warehouse list with every record's definition linked by its id; a record whose id the
// catalogue does not hold is logged and left out.
template <typename T, typename D>
std::vector<T> LinkWarehouse(const std::vector<T>& saved, int T::*id, const D* T::*definition,
                             const D* (GlobalData::*find)(int) const, std::size_t catalogueSize, std::string_view list,
                             std::string_view kind) {
  // The member pointers let one loop serve weapons, equipment and fragments: `id` and `definition`
  // pick the record's fields and `find` the matching catalogue lookup.
  const GlobalData& config = DataManager::GlobalData();
  std::vector<T> linked;
  linked.reserve(saved.size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    T record = saved[i];
    // The definition is looked up afresh from the id, so whatever pointer the copied record
    // carried is replaced before anything reads it.
    record.*definition = (config.*find)(record.*id);
    if (!(record.*definition)) {
      // The index is the position in the saved list, not in the result, so the message still
      // points at the right entry after earlier ones were left out.
      LogMissingID(fmt::format("{}[{}]", list, i), kind, record.*id, catalogueSize, "the record is left out");
      continue;
    }
    linked.push_back(std::move(record));
  }
  return linked;
}

}  // namespace

const GlobalData& EquipmentManager::Config() { return DataManager::GlobalData(); }
const PrefabCategory& EquipmentManager::Texts() { return DataManager::PrefabCategory(); }

// Writes into the shared configuration object itself, so later readers of maxRarityLv see this
// value instead of the loaded one.
void EquipmentManager::Awake() {
  // Equipment rarity stops at 神话 whatever the asset holds; the special rarities never rise.
  DataManager::GlobalData().maxRarityLv = 5;
}

// ---- whom the rules talk to -----------------------------------------------------------------------

void EquipmentManager::Save() const {
  // Without a hub nothing is saved and the change stays in memory.
  if (GameManager* hub = GameManager::Instance()) hub->SaveFightData(true, true);
}

// Looked up again on each call and never cached, so a UI root that is created later is still
// found. The tips component must sit on the root object itself.
IArmamentTips* EquipmentManager::Tips() const {
  Ember::GameObject* root = GetEngine().Find(kUIRootObjectName);
  return root ? root->GetComponent<IArmamentTips>() : nullptr;
}

// Unlike the tips, the page is searched for below the root as well, so it may sit at any depth in
// the UI tree. Null means there is no such page yet, and callers must check for it.
IEquipPageView* EquipmentManager::EquipPage() const {
  Ember::GameObject* root = GetEngine().Find(kUIRootObjectName);
  return root ? root->GetComponentInChildren<IEquipPageView>(true) : nullptr;
}

IVehiclePageView* EquipmentManager::VehiclePage() const {
  Ember::GameObject* root = GetEngine().Find(kUIRootObjectName);
  return root ? root->GetComponentInChildren<IVehiclePageView>(true) : nullptr;
}

// Searches from the hub object, not from the whole scene, so a guide object outside the hub is not
// found. A missing hub, object or component each gives null.
IArmamentGuide* EquipmentManager::Guide() const {
  GameManager* hub = GameManager::Instance();
  Ember::GameObject* guide = hub ? hub->GetGameObject().Find(kGuideObjectName) : nullptr;
  return guide ? guide->GetComponent<IArmamentGuide>() : nullptr;
}

// The text is dropped when no tips component exists; the rule that called it goes on.
void EquipmentManager::PopInfoTip(const std::string& text) const {
  if (IArmamentTips* tips = Tips()) tips->PopInfoTip(text);
}

// ---- small helpers --------------------------------------------------------------------------------

bool EquipmentManager::ValidIndex(int index, std::size_t size) {
  // The sign is tested before the cast, because a negative index turned into std::size_t would
  // become a huge number.
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Precondition: a vehicle is owned and the index is in range. The reference points into
// playerVehicleList, so it must not be kept across a call that adds or removes vehicles.
PlayerVehicleData& EquipmentManager::CurrentVehicle() {
  assert(HasVehicle() && ValidIndex(currentVehicleIndex, playerVehicleList.size()));
  return playerVehicleList[static_cast<std::size_t>(currentVehicleIndex)];
}

const PlayerVehicleData& EquipmentManager::CurrentVehicle() const {
  assert(HasVehicle() && ValidIndex(currentVehicleIndex, playerVehicleList.size()));
  return playerVehicleList[static_cast<std::size_t>(currentVehicleIndex)];
}

void EquipmentManager::RecalculateCurrentVehicle() {
  // The calculation works on a copy of the record, which still holds the previous bonus totals.
  // Those give the old maximum HP, from which the damage taken is worked out, so call this after
  // changing slots or levels and leave the totals alone.
  CurrentVehicle() = CalculateCurVehicleAttribute(CurrentVehicle(), false);
}

// Brings the three slot lists to exactly kSlotCount entries, which lets other methods index slots
// directly. `savedAt` is the position in the saved list and only controls the warning; the repair
// is the same without it.
void EquipmentManager::NormalizeSlots(PlayerVehicleData& v, std::optional<std::size_t> savedAt) const {
  const std::size_t n = kSlotCount;
  if (savedAt && (v.weaponSlotList.size() != n || v.equipWeaponList.size() != n || v.equipEquipmentList.size() != n)) {
    Ember::Log::Warningf(
        "saved state: playerVehicleList[{}]: {} slot sizes, {} weapon entries and {} equipment entries instead of {} "
        "each; missing ones are taken from the definition or left empty, extra ones dropped",
        *savedAt, v.weaponSlotList.size(), v.equipWeaponList.size(), v.equipEquipmentList.size(), n);
  }
  // Only missing sizes are filled in. Sizes the record already has are kept even where they differ
  // from the definition. If the definition is absent or too short, the slot becomes 轻型.
  for (std::size_t i = v.weaponSlotList.size(); i < n; ++i) {
    const bool known = v.vehicleData && i < v.vehicleData->weaponSlotList.size();
    v.weaponSlotList.push_back(known ? v.vehicleData->weaponSlotList[i] : WeaponSlotType::轻型);
  }
  // The loop has already filled a short list, so this only cuts extra sizes. The next two calls
  // also pad, with default records whose null definition marks an empty slot.
  v.weaponSlotList.resize(n);
  v.equipWeaponList.resize(n);
  v.equipEquipmentList.resize(n);
}

// Slot sizes come from the vehicle's own record, which is saved with it and can differ from the
// definition. An unlinked weapon or a slot out of range fits nowhere.
bool EquipmentManager::WeaponFitsSlot(const PlayerWeaponData& weapon, int slot) const {
  const PlayerVehicleData& v = CurrentVehicle();
  return weapon.weaponData && ValidIndex(slot, v.weaponSlotList.size()) &&
         ArmamentRules::WeaponFitsSlot(weapon.weaponData->weaponSlotType,
                                       v.weaponSlotList[static_cast<std::size_t>(slot)]);
}

// Equipment slot types are read from the vehicle's definition, not from the record, and must match
// exactly. An unlinked item or vehicle gives false.
bool EquipmentManager::EquipFitsSlot(const PlayerEquipData& equipment, int slot) const {
  const PlayerVehicleData& v = CurrentVehicle();
  return equipment.equipmentData && v.vehicleData && ValidIndex(slot, v.vehicleData->equipSlotList.size()) &&
         equipment.equipmentData->equipType == v.vehicleData->equipSlotList[static_cast<std::size_t>(slot)];
}

// Returns the first stack of the type, or null when the player has none. The pointer goes stale
// once a stack is added or erased, as SpendFragments may do.
PlayerFragmentData* EquipmentManager::FragmentStack(FragmentType type) {
  for (PlayerFragmentData& stack : playerFragmentList)
    if (stack.fragmentData && stack.fragmentData->fragmentType == type) return &stack;
  return nullptr;
}

const PlayerFragmentData* EquipmentManager::FragmentStack(FragmentType type) const {
  for (const PlayerFragmentData& stack : playerFragmentList)
    if (stack.fragmentData && stack.fragmentData->fragmentType == type) return &stack;
  return nullptr;
}

// The caller must have checked that the stack exists and covers the cost; this method only asserts
// the first. Spending 3 of 5 leaves a stack of 2, while spending 5 of 5 removes the stack.
void EquipmentManager::SpendFragments(FragmentType type, int cost) {
  auto it = std::find_if(playerFragmentList.begin(), playerFragmentList.end(), [type](const PlayerFragmentData& s) {
    return s.fragmentData && s.fragmentData->fragmentType == type;
  });
  assert(it != playerFragmentList.end());
  it->fragmentCount -= cost;
  // An empty stack is erased rather than kept at 0, so "no stack" and "count 0" mean the same to
  // the lookups.
  if (it->fragmentCount <= 0) {
    playerFragmentList.erase(it);
    return;
  }
  // What remains is linked to the definition the catalogue gives for this type, with id and
  // pointer changed together so that a later load finds the same entry.
  if (const FragmentData* definition = Config().FragmentOfType(type)) {
    it->fragmentID = definition->fragmentId;
    it->fragmentData = definition;
  }
}

// ---- new game and log-in --------------------------------------------------------------------------

void EquipmentManager::InitManager() {
  // Selections are reset along with the lists, since an old index could name an entry the new game
  // does not have.
  isSelectDisassembleBtn = false;
  sortRule = SortRule::按稀有度;
  currentVehicleIndex = 0;
  currentDragData = {};
  currentArmamentData = {};
  currentDevelopData = {};
  playerVehicleList.clear();
  playerWeaponList.clear();
  playerEquipList.clear();
  playerFragmentList.clear();
  // Must come after the lists are cleared: it takes the front of the vehicle and weapon lists as
  // the items it has just granted.
  GiveInitialVehicle();
}

void EquipmentManager::GiveInitialVehicle() {
  const GlobalData& config = Config();
  // initialVehicle holds a copy of its catalogue entry; the record links the entry itself, as it
  // does after every later log-in.
  const VehicleData* listed = config.FindVehicle(config.initialVehicle.vehicleId);
  GetNewVehicle(listed ? *listed : config.initialVehicle);
  // This reference stays valid because nothing below adds another vehicle.
  PlayerVehicleData& first = playerVehicleList.front();
  // The second default weapon (or the first, when it did not fit slot 0) goes into slot 1 whatever
  // that slot's size. With fewer than two default weapons there is nothing to move.
  if (!playerWeaponList.empty()) {
    // GetNewVehicle mounts at most one weapon, in slot 0, and puts the rest in the warehouse, so
    // the front entry is the first one left over. It is moved, not copied: erasing it keeps the
    // weapon from existing twice.
    first.equipWeaponList[1] = playerWeaponList.front();
    playerWeaponList.erase(playerWeaponList.begin());
  } else {
    Ember::Log::Warningf(
        "config/GlobalData.json: initialVehicle (vehicle {}): defaultWeaponDataIdList holds fewer than two "
        "fitting weapons; weapon slot 1 of the new game stays empty",
        config.initialVehicle.vehicleId);
  }
  // GetInitPlayerVehicleData sets level 1, so the first vehicle of a new game starts at weapon
  // slot level 2.
  first.weaponSlotLv += 1;
  if (!config.allEquipList.empty()) {
    // The item goes to the warehouse; the equipment slots stay empty.
    GetNewEquipment(config.allEquipList.front());
  } else {
    Ember::Log::Warningf("config/GlobalData.json: allEquipList is empty; the new game starts without equipment");
  }
}

// Builds a fresh record with all levels at 1, HP at the definition's base value and empty weapon
// and equipment slots. It does not add the record to the owned list; GetNewVehicle does that.
PlayerVehicleData EquipmentManager::GetInitPlayerVehicleData(const VehicleData& definition) const {
  PlayerVehicleData v;
  v.vehicleDataId = definition.vehicleId;
  v.vehicleData = &definition;  // catalogue entries (and initialVehicle) live for the whole run
  v.weaponSlotLv = 1;
  // The upper bound is the smaller of kSlotCount and the list's length, so a short definition is
  // not read past its end. NormalizeSlots then fills the gap.
  v.weaponSlotList.assign(definition.weaponSlotList.begin(),
                          definition.weaponSlotList.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                                  kSlotCount, definition.weaponSlotList.size())));
  NormalizeSlots(v, std::nullopt);  // a new vehicle: its lists are made here, not read
  v.equipSlotLv = 1;
  v.attributeLv = 1;
  v.curHp = definition.vehicleHp;
  return v;
}

// Adds the vehicle with its default weapons. Only the first weapon known to the catalogue is tried
// for slot 0; if it does not fit, it goes to the warehouse and the next one is not tried in its
// place.
void EquipmentManager::GetNewVehicle(const VehicleData& definition) {
  PlayerVehicleData v = GetInitPlayerVehicleData(definition);
  const GlobalData& config = Config();
  bool first = true;
  for (int id : definition.defaultWeaponDataIdList) {
    const WeaponData* weapon = config.FindWeapon(id);
    if (!weapon) {
      Ember::Log::Warningf(
          "config/GlobalData.json: vehicle {}: defaultWeaponDataIdList holds weapon id {}, not in the catalogue (1 "
          "to {}); it is left out",
          definition.vehicleId, id, config.allWeaponList.size());
      // Skipping here leaves `first` set, so an unknown id does not use up the chance for slot 0.
      continue;
    }
    // Rolled without being added to the warehouse, because its destination is decided just below.
    PlayerWeaponData rolled = GetNewWeapon(*weapon, false);
    if (first && ArmamentRules::WeaponFitsSlot(weapon->weaponSlotType, v.weaponSlotList[0])) {
      v.equipWeaponList[0] = std::move(rolled);
    } else {
      playerWeaponList.push_back(std::move(rolled));
    }
    first = false;
  }
  playerVehicleList.push_back(std::move(v));
}

// Creates a weapon with its upgrade lines at level 1 and random deviations from the definition's
// values. The result is returned in both cases; `isAddList` also puts a copy in the warehouse, so
// a caller that stores the result itself passes false.
PlayerWeaponData EquipmentManager::GetNewWeapon(const WeaponData& definition, bool isAddList) {
  PlayerWeaponData w;
  w.weaponID = definition.weaponId;
  w.weaponData = &definition;
  for (const UpgradeWeaponItem& line : definition.upgradeWeaponItemList)
    w.upgradeItemLvList.push_back({line.upgradeItemType, 1});

  Ember::Random& random = GetEngine().GetRandom();
  // Whole rolls run from -r up to r - 1: the top is never drawn.
  auto whole = [&random](int r) { return r > 0 ? random.Range(-r, r) : 0; };
  auto fraction = [&random](float r) { return random.Range(-r, r); };
  // The order of the draws is part of the rule: one seed gives the same weapon.
  w.magazineCapacityRandom = whole(definition.magazineCapacityRandom);
  w.shotOffsetRandom = fraction(definition.shootOffsetRandom);
  w.reloadTimeRandom = fraction(definition.reloadTimeRandom);
  w.fireIntervalRandom = fraction(definition.fireIntervalRandom);
  w.bulletPerShotRandom = whole(definition.bulletPerShotRandom);
  w.crossHairSizeRandom = fraction(definition.crosshairSizeRandom);
  w.crossHairExpandAmountRandom = fraction(definition.crosshairExpandSpeedRandom);
  w.bulletDamageRandom = fraction(definition.bulletDamageRandom);
  if (isAddList) playerWeaponList.push_back(w);
  return w;
}

// Adds the item to the warehouse, unmounted. Its upgrade level starts one above the integer value
// of its rarity, so a rarity of value 2 starts at 3.
void EquipmentManager::GetNewEquipment(const EquipData& definition) {
  PlayerEquipData e;
  e.equipmentID = definition.equipId;
  e.equipmentData = &definition;
  e.rarityUpgradeLv = ToInt(definition.equipRarity) + 1;
  playerEquipList.push_back(e);
}

void EquipmentManager::GetNewFragment(const FragmentData& definition, int count) {
  const FragmentData* def = &definition;
  for (PlayerFragmentData& stack : playerFragmentList) {
    // Stacks are matched by the definition's address, not by id or type. Pass the catalogue entry
    // itself: a copy would start a second stack and leave its pointer in the record.
    if (stack.fragmentData == def) {
      stack.fragmentCount += count;
      stack.fragmentID = def->fragmentId;
      return;
    }
  }
  playerFragmentList.push_back({.fragmentID = def->fragmentId, .fragmentData = def, .fragmentCount = count});
}

// Rebuilds the lists from the saved data. Each vehicle is handled in a fixed order: definition,
// mounted items, slot lists, attributes, because each later step reads what the earlier ones
// linked.
void EquipmentManager::LoadData() {
  const PlayerData& data = DataManager::PlayerData();
  const GlobalData& config = Config();
  currentVehicleIndex = data.currentVehicleIndex;
  // Kept unchanged for the comparisons in the loop, which count saved positions, while
  // currentVehicleIndex shifts as vehicles are left out.
  const int savedCurrent = currentVehicleIndex;

  playerVehicleList.clear();
  for (std::size_t i = 0; i < data.playerVehicleList.size(); ++i) {
    PlayerVehicleData v = data.playerVehicleList[i];
    const std::string where = fmt::format("playerVehicleList[{}]", i);
    v.vehicleData = config.FindVehicle(v.vehicleDataId);
    if (!v.vehicleData) {
      LogMissingID(where, "vehicle", v.vehicleDataId, config.allVehicleList.size(), "the vehicle is left out");
      // The selection follows its vehicle; a selection left out falls back to the first.
      if (static_cast<int>(i) < savedCurrent) {
        // Removing an earlier entry moves the selected vehicle down by one: with 3 saved and entry
        // 1 left out, the index becomes 2. Entries after the selection need no change.
        --currentVehicleIndex;
      } else if (static_cast<int>(i) == savedCurrent) {
        currentVehicleIndex = 0;
      }
      continue;
    }
    for (std::size_t k = 0; k < v.equipWeaponList.size(); ++k) {
      PlayerWeaponData& w = v.equipWeaponList[k];
      // An id below 1 marks an empty slot, so it is reset without a warning.
      if (w.weaponID < 1) {
        w = PlayerWeaponData{};
        continue;
      }
      w.weaponData = config.FindWeapon(w.weaponID);
      if (!w.weaponData) {
        LogMissingID(fmt::format("{}.equipWeaponList[{}]", where, k), "weapon", w.weaponID, config.allWeaponList.size(),
                     "the slot is emptied");
        // The slot is emptied in place rather than erased, so the weapons after it keep their slot
        // numbers.
        w = PlayerWeaponData{};
      }
    }
    for (std::size_t k = 0; k < v.equipEquipmentList.size(); ++k) {
      PlayerEquipData& e = v.equipEquipmentList[k];
      // Same rule as for weapons: no id means an empty slot, an unknown id is logged and emptied
      // in place.
      if (e.equipmentID < 1) {
        e = PlayerEquipData{};
        continue;
      }
      e.equipmentData = config.FindEquip(e.equipmentID);
      if (!e.equipmentData) {
        LogMissingID(fmt::format("{}.equipEquipmentList[{}]", where, k), "equipment", e.equipmentID,
                     config.allEquipList.size(), "the slot is emptied");
        e = PlayerEquipData{};
      }
    }
    // Needs the linked definition, from which missing slot sizes are taken, and must run before
    // the record is stored as an owned vehicle.
    NormalizeSlots(v, i);
    // The loading flag keeps the saved HP, limited to the recomputed maximum, instead of working
    // out damage from the old one.
    playerVehicleList.push_back(CalculateCurVehicleAttribute(std::move(v), true));
  }

  playerWeaponList = LinkWarehouse(data.playerWeaponList, &PlayerWeaponData::weaponID, &PlayerWeaponData::weaponData,
                                   &GlobalData::FindWeapon, config.allWeaponList.size(), "playerWeaponList", "weapon");
  playerEquipList = LinkWarehouse(data.playerEquipList, &PlayerEquipData::equipmentID, &PlayerEquipData::equipmentData,
                                  &GlobalData::FindEquip, config.allEquipList.size(), "playerEquipList", "equipment");
  playerFragmentList =
      LinkWarehouse(data.playerFragmentList, &PlayerFragmentData::fragmentID, &PlayerFragmentData::fragmentData,
                    &GlobalData::FindFragment, config.allFragmentList.size(), "playerFragmentList", "fragment");

  // With no vehicles this is 0, so index 0 passes without a warning even though it names nothing;
  // HasVehicle covers that case. With two vehicles it is 1, and a saved index of 2 falls back to
  // 0.
  const int last = std::max(0, static_cast<int>(playerVehicleList.size()) - 1);
  if (currentVehicleIndex < 0 || currentVehicleIndex > last) {
    Ember::Log::Warningf("saved state: currentVehicleIndex {} names no owned vehicle (0 to {}); vehicle 0 is used",
                         currentVehicleIndex, last);
    currentVehicleIndex = 0;
  }
  if (GameManager* hub = GameManager::Instance()) hub->SaveFightData(false, true);
}

// The counterpart of LoadData: copies the state out as it stands. Definition pointers are copied
// too, but LoadData replaces them from the ids.
void EquipmentManager::CopyArmamentSection(PlayerData& data) const {
  data.currentVehicleIndex = currentVehicleIndex;
  data.playerVehicleList = playerVehicleList;
  data.playerWeaponList = playerWeaponList;
  data.playerEquipList = playerEquipList;
  data.playerFragmentList = playerFragmentList;
}

// ---- attributes -----------------------------------------------------------------------------------

PlayerVehicleData EquipmentManager::CalculateCurVehicleAttribute(PlayerVehicleData v, bool isLoading) const {
  // Must be read before the bonuses are zeroed, since the damage taken is measured against the old
  // maximum.
  const int oldMax = v.GetVehicleMaxHp();
  v.curHpValue = v.curDefValue = v.curSpValue = 0;
  v.curHpPct = v.curDefPct = v.curSpPct = 0;
  if (v.vehicleData) {
    const auto& steps = v.vehicleData->upgradeAttributeItemList;
    // Level 1 has no bonus, so level 3 applies steps 0 and 1. A level beyond the end of the list
    // just applies all the steps there are.
    for (int i = 0; i < v.attributeLv - 1 && ValidIndex(i, steps.size()); ++i) {
      const UpgradeAttributeItem& step = steps[static_cast<std::size_t>(i)];
      switch (step.upgradeItemType) {
        case UpgradeAttributeType::结构强度:
          v.curHpValue += step.upgradeEffectValue;
          v.curHpPct += step.upgradeEffectPercent;
          break;
        case UpgradeAttributeType::装甲强度:
          v.curDefValue += step.upgradeEffectValue;
          v.curDefPct += step.upgradeEffectPercent;
          break;
        case UpgradeAttributeType::移动速度:
          v.curSpValue += step.upgradeEffectValue;
          v.curSpPct += step.upgradeEffectPercent;
          break;
      }
    }
  }
  // Comes after the reset and the steps because it adds to the same totals, and before the new
  // maximum is read so that armour counts towards it.
  v = CalculatePlayerEquipData(std::move(v));
  const int newMax = v.GetVehicleMaxHp();
  // The damage taken stays the same when the maximum changes.
  if (!isLoading) v.curHp = newMax - std::max(0, oldMax - v.curHp);
  // Damage larger than the new maximum ends at 0. The upper bound is kept at 0 or more because
  // std::clamp requires it not to be below the lower one.
  v.curHp = std::clamp(v.curHp, 0, std::max(newMax, 0));
  return v;
}

// Adds the mounted equipment's effects. HP and defence totals are not reset here, so calling this
// twice without the reset in CalculateCurVehicleAttribute would count armour twice.
PlayerVehicleData EquipmentManager::CalculatePlayerEquipData(PlayerVehicleData v) const {
  v.immuneBombCount = 0;
  // These totals come from equipment alone, with no part from the attribute steps, so they can
  // start again from zero here.
  v.magazineCapacityPct = v.shootSpPct = v.reloadSpPct = v.autoShootAccuracy = 0;
  // Only the equipment's own type counts, not the slot it sits in.
  for (const PlayerEquipData& e : v.equipEquipmentList) {
    const EquipData* d = e.equipmentData;
    if (!d) continue;
    switch (d->equipType) {
      case EquipSlotType::装甲:
        v.curHpValue += static_cast<float>(d->hpValue);
        v.curDefValue += static_cast<float>(d->defValue);
        v.curHpPct += d->hpMul;
        v.curDefPct += d->defMul;
        v.immuneBombCount += d->immuneBombCount;
        break;
      case EquipSlotType::火控:
        v.reloadSpPct += d->loadSpMul;
        v.shootSpPct += d->shootSpMul;
        v.magazineCapacityPct += d->bulletCapacityMul;
        v.autoShootAccuracy += d->autoShootAccuracyMul;
        break;
      case EquipSlotType::支援:  // no effect in this game
        break;
    }
  }
  return v;
}

// ---- lookups --------------------------------------------------------------------------------------

PlayerVehicleData EquipmentManager::GetCurrentVehicleData() const {
  // Returns a copy: changing it does not touch the owned vehicle until it is handed to
  // SetOwnedVehicleData. Without a vehicle the record is empty, with a null definition.
  return HasVehicle() ? CurrentVehicle() : PlayerVehicleData{};
}

namespace {

// The entry the selection names: a slot of the vehicle in use or a warehouse position; an empty
// record when that entry is not there.
template <typename T>
T SelectedEntry(const ArmamentData& a, const std::vector<T>* mounted, const std::vector<T>& warehouse) {
  const bool onVehicle = a.InventoryType == InventoryType::载具;
  const std::vector<T>* list = onVehicle ? mounted : &warehouse;
  const int index = onVehicle ? a.vehicleArmamentId : a.warehouseArmamentId;
  // `mounted` is null when no vehicle is owned. A stale selection, such as a warehouse position
  // whose item has gone, also ends here and gives an empty record.
  if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) return {};
  return (*list)[static_cast<std::size_t>(index)];
}

}  // namespace

PlayerWeaponData EquipmentManager::GetCurrentWeaponData() const {
  // HasVehicle is tested before CurrentVehicle is called, because that one asserts there is a
  // vehicle. The warehouse can still be read without one.
  return SelectedEntry(currentArmamentData, HasVehicle() ? &CurrentVehicle().equipWeaponList : nullptr,
                       playerWeaponList);
}

PlayerEquipData EquipmentManager::GetCurrentEquipData() const {
  return SelectedEntry(currentArmamentData, HasVehicle() ? &CurrentVehicle().equipEquipmentList : nullptr,
                       playerEquipList);
}

// A slot counts as filled when its definition is linked. Weapons in the warehouse are not
// considered.
bool EquipmentManager::GetIsEquipWeapon() const {
  if (!HasVehicle()) return false;
  const auto& slots = CurrentVehicle().equipWeaponList;
  return std::any_of(slots.begin(), slots.end(), [](const PlayerWeaponData& w) { return w.weaponData != nullptr; });
}

// Replaces the whole record of the owned vehicle with the same definition id. It neither
// recomputes attributes nor saves, so the caller does both where needed.
void EquipmentManager::SetOwnedVehicleData(const PlayerVehicleData& vehicle) {
  const auto it =
      std::find_if(playerVehicleList.begin(), playerVehicleList.end(),
                   [&vehicle](const PlayerVehicleData& v) { return v.vehicleDataId == vehicle.vehicleDataId; });
  if (it == playerVehicleList.end()) {
    Ember::Log::Errorf("vehicle {} is not owned; its record is not stored", vehicle.vehicleDataId);
    return;
  }
  *it = vehicle;
}

// The displayed values are the record's own getters: the battle reads the same numbers.
int EquipmentManager::GetVehicleDef(const PlayerVehicleData& v) const { return v.GetVehicleDef(); }
int EquipmentManager::GetVehicleSp(const PlayerVehicleData& v) const { return TruncateToInt(v.GetVehicleSpeed()); }

// The list is indexed by the integer value of the attribute type, so its entries must stand in the
// order of that enumeration.
int EquipmentManager::GetVehicleMaxValue(UpgradeAttributeType type) const {
  const auto& list = Config().maxVehicleUpValueList;
  const int i = ToInt(type);
  if (!ValidIndex(i, list.size())) {
    Ember::Log::Warningf("config/GlobalData.json: maxVehicleUpValueList has no entry {} ({}); the bar maximum is 0", i,
                         EnumName(type));
    return 0;
  }
  return list[static_cast<std::size_t>(i)].maxValue;
}

// No stack means 0, which matches SpendFragments removing a stack once it is used up.
int EquipmentManager::GetFragmentCount(WeaponSlotType size) const {
  const PlayerFragmentData* stack = FragmentStack(GetFragmentType(size));
  return stack ? stack->fragmentCount : 0;
}

int EquipmentManager::GetFragmentCount(EquipSlotType type) const {
  const PlayerFragmentData* stack = FragmentStack(GetFragmentType(type));
  return stack ? stack->fragmentCount : 0;
}

// ---- slot maps, names and colours -----------------------------------------------------------------

ArmamentSlotType EquipmentManager::GetArmamentSlotType(WeaponSlotType s) {
  // These overloads only forward, so the mapping between sizes, types and fragments is kept in
  // ArmamentRules and should be changed there.
  return ArmamentRules::GetArmamentSlotType(s);
}
ArmamentSlotType EquipmentManager::GetArmamentSlotType(EquipSlotType t) {
  return ArmamentRules::GetArmamentSlotType(t);
}
ArmamentSlotType EquipmentManager::GetArmamentSlotType(FragmentType t) { return ArmamentRules::GetArmamentSlotType(t); }
FragmentType EquipmentManager::GetFragmentType(WeaponSlotType s) { return ArmamentRules::GetFragmentType(s); }
FragmentType EquipmentManager::GetFragmentType(EquipSlotType t) { return ArmamentRules::GetFragmentType(t); }
int EquipmentManager::GetRarityLv(ItemRarity rarity) { return ArmamentRules::GetRarityLv(rarity); }

// The colours are read from the configuration on each call and returned as text, so nothing here
// has to be refreshed when they change.
std::string EquipmentManager::GetHpColor() { return TextUtils::ColorHex(Config().hpTextColor); }
std::string EquipmentManager::GetDefColor() { return TextUtils::ColorHex(Config().defTextColor); }
std::string EquipmentManager::GetSpColor() { return TextUtils::ColorHex(Config().spTextColor); }

}  // namespace Vesmark
