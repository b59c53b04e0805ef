#pragma once
// The player's whole armament on the hub's child "EquipmentManager" (GameManager::equipmentManager):
// the owned vehicles with their mounted weapons and equipment, the warehouse, the fragment stacks,
// the vehicle in use and the selections the equipment and vehicle pages work on. It holds how items
// come in (new game, log-in, grants), how a vehicle's bonus fields follow from its attribute level
// and its equipment, equipping, sorting, upgrades, decomposing, repairs and the tech tree.
//
// Guarantees: every vehicle holds three weapon-slot sizes, three weapon entries and three
// equipment entries; an entry is occupied exactly when it has a definition; the bonus fields are
// always the calculation's result; an id the catalogue does not hold is never indexed (a log line,
// then the item is left out). Every operation saves the armament section itself (under the
// tutorial's gate), except the grants, which leave that to their callers. Pages, tips and the
// guide are reached through ArmamentViews.h and skipped while they do not exist.
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game/armament/ArmamentTypes.h"
#include "game/armament/ArmamentViews.h"
#include "game/core/config/GlobalData.h"
#include "game/core/config/PrefabCategory.h"
#include "game/core/hub/HubManagers.h"
#include "game/core/save/PlayerRecords.h"
#include "game/core/save/PlayerVehicleData.h"
#include "game/core/save/PlayerWeaponData.h"
#include "game/core/ui-root/UIRootManagers.h"

namespace Vesmark {

class EquipmentManager : public Ember::Component, public IEquipmentManager, public IEquipmentPages {
  EMBER_COMPONENT(EquipmentManager)

 public:
  static constexpr int kSlotCount = 3;  // weapon slots and equipment slots per vehicle

  std::vector<PlayerVehicleData> playerVehicleList;
  std::vector<PlayerWeaponData> playerWeaponList;  // the warehouse
  std::vector<PlayerEquipData> playerEquipList;
  std::vector<PlayerFragmentData> playerFragmentList;  // one stack per definition, first acquisition first
  SortRule sortRule = SortRule::按稀有度;
  int currentVehicleIndex = 0;
  bool isSelectDisassembleBtn = false;
  DragData currentDragData;
  ArmamentData currentArmamentData;
  VehicleDevelopData currentDevelopData;
  VehicleType currentSelectVehicleType = VehicleType::装甲车;
  int curFixPrice = 0;
  int fixRate = 0;
  // Tutorial gates; every run starts with them open.
  bool canOpenWeaponDetailPage = true;
  bool canOpenEquipDetailPage = true;
  bool canDragDisassemble = true;
  std::vector<bool> weaponSlotInteract = std::vector<bool>(kSlotCount, true);
  std::vector<bool> equipSlotInteract = std::vector<bool>(kSlotCount, true);

  void Awake() override;

  // ---- the inventory (acquisition, log-in, attributes) ----
  void InitManager() override;
  void LoadData() override;
  void CopyArmamentSection(PlayerData& data) const override;
  void GiveInitialVehicle();
  // The grants never save; their callers do.
  void GetNewVehicle(const VehicleData& definition);
  PlayerVehicleData GetInitPlayerVehicleData(const VehicleData& definition) const;
  PlayerWeaponData GetNewWeapon(const WeaponData& definition, bool isAddList);
  void GetNewEquipment(const EquipData& definition);
  void GetNewFragment(const FragmentData& definition, int count);

  // The bonus fields from the attribute steps and the mounted equipment; the current hit points
  // keep their damage when the maximum changes (isLoading keeps them as they are), clamped to
  // [0, maximum]. The caller stores the result.
  PlayerVehicleData CalculateCurVehicleAttribute(PlayerVehicleData record, bool isLoading) const;
  PlayerVehicleData CalculatePlayerEquipData(PlayerVehicleData record) const;

  // A copy of the vehicle in use; a record without a definition when none is owned.
  PlayerVehicleData GetCurrentVehicleData() const override;
  PlayerWeaponData GetCurrentWeaponData() const;
  PlayerEquipData GetCurrentEquipData() const;
  bool GetIsEquipWeapon() const override;
  const std::vector<PlayerVehicleData>& OwnedVehicles() const override { return playerVehicleList; }
  // Puts `vehicle` in place of the owned record with its vehicleDataId (the battle's damage
  // carried back); an id the player does not own is logged and changes nothing.
  void SetOwnedVehicleData(const PlayerVehicleData& vehicle) override;
  int GetVehicleDef(const PlayerVehicleData& vehicle) const;
  int GetVehicleSp(const PlayerVehicleData& vehicle) const;
  int GetVehicleMaxValue(UpgradeAttributeType type) const;
  int GetFragmentCount(WeaponSlotType size) const;
  int GetFragmentCount(EquipSlotType type) const;

  // ---- names, pictures and colours ----
  static ArmamentSlotType GetArmamentSlotType(WeaponSlotType size);
  static ArmamentSlotType GetArmamentSlotType(EquipSlotType type);
  static ArmamentSlotType GetArmamentSlotType(FragmentType type);
  static FragmentType GetFragmentType(WeaponSlotType size);
  static FragmentType GetFragmentType(EquipSlotType type);
  static std::string GetArmamentSlotTypeName(ArmamentSlotType type);
  static std::string GetArmamentSlotTypeSprite(ArmamentSlotType type);
  static std::string GetEquipTypeName(EquipSlotType type);
  static std::string GetFragmentName(FragmentType type);
  static int GetRarityLv(ItemRarity rarity);
  static std::string GetHpColor();
  static std::string GetDefColor();
  static std::string GetSpColor();

  // ---- equipping, unequipping and sorting ----
  void EnterEquipPage() override;
  void UpdateEquipPageUI();
  void SortWarehouse();
  void SortWeaponWarehouse(bool isSave);
  void SortEquipWarehouse(bool isSave);
  void OnClickSwitchSortType(SortRule rule);
  void SwitchCurrentVehicle(int index);
  void SwapWeapon(int warehouseIndex, int vehicleIndex);
  void SwapWeaponInVehicle(int curIndex, int targetIndex);
  void SwapEquip(int warehouseIndex, int vehicleIndex);
  void DisassembleDragArmament(bool isWeapon, int vehicleIndex);
  void OnClickShowWeaponDetailPopup(InventoryType type, int index);
  void OnClickShowEquipDetailPopup(InventoryType type, int index);
  void OnClickEquipWeapon();
  void OnClickEquipEquipment();
  void SwapEquipWeapon(const PlayerWeaponData& weapon, int vehicleSlotId, int warehouseSlotId);
  void SwapEquipEquipment(const PlayerEquipData& equipment, int vehicleSlotId, int warehouseSlotId);
  void OnClickDisassembleWeapon();
  void OnClickDisassembleEquipment();
  void OnClickDisassembleSelect();
  void SetDetailInteract(bool weapon, bool equip, bool dis);
  void SwitchWeaponSlotInteract(const std::vector<bool>& flags);
  void SwitchEquipSlotInteract(const std::vector<bool>& flags);

  // ---- upgrades, decomposing and repair ----
  int GetWeaponUpFragCost(int lv) const;
  int GetEquipUpgradeFragCost(int lv) const;
  void OnClickUpgradeWeapon(UpgradeType type, int listIndex);
  PlayerWeaponData ChangeWeaponStarLv(PlayerWeaponData weapon) const;
  void OnClickUpgradeEquipment();
  bool GetCanUpgrade(const PlayerWeaponData& weapon) const;
  bool GetCanUpgrade(int rarityLv, EquipSlotType equipType) const;
  bool GetIsMoreValue(WeaponSlotType weaponType, ItemRarity rarity) const;
  bool GetIsMoreValue(EquipSlotType equipType, ItemRarity rarity) const;
  int GetResolveFragmentCount(const PlayerWeaponData& weapon) const;
  int GetResolveFragmentCount(const PlayerEquipData& equipment) const;
  void OnClickDecomposeArmament();
  void OnClickDecomposeWeapon();
  void OnClickDecomposeEquipment();
  void UpdateFixVehiclePopupUI();
  void OnClickFixCurVehicleHp();
  void RecoveryAllVehicleAllHp() override;
  void RecoveryAllVehiclePercentHp(float percent);
  void OnClickShowUpgradeItemInfo(UpgradeType type, Ember::Vec3 position);
  void OnClickShowUpItemEffectInfo(UpgradeType type, Ember::Vec3 position);
  void OnClickShowFragmentInfo(FragmentType type, Ember::Vec3 position);
  void OnClickShowRarityInfo(ItemRarity rarity, Ember::Vec3 position);
  static std::string GetUpgradeTypeName(UpgradeType type);
  static std::string GetUpgradeTypeSprite(UpgradeType type);
  static std::string GetRaritySprite(ItemRarity rarity);
  static std::string GetRarityName(ItemRarity rarity);
  float GetUpgradeAddValue(const PlayerWeaponData& weapon, UpgradeType type) const;
  float GetUpgradeAddPercent(const PlayerWeaponData& weapon, UpgradeType type) const;
  float GetUpgradeGainValue(const PlayerWeaponData& weapon, UpgradeType type) const;
  float GetMaxUpgradeGainValue(UpgradeType type) const;
  // The share of its bar a gain fills, 0 to 1; a bar maximum below 1 shows full.
  float GetUpgradeGainFill(const PlayerWeaponData& weapon, UpgradeType type) const;

  // ---- the tech tree ----
  void UpdateVehiclePage() override;
  void UpdateVehiclePageUI(bool isOn, VehicleType vehicleType, bool isResetLayout);
  std::vector<VehicleTechTreeBranch> BuildTechTreeBranches(VehicleType vehicleType, int* currentPosition) const;
  void OnClickOpenDevelopDetail(int vehicleIndex, VehicleDevelopType type, int developIndex, bool canDevelop,
                                bool isDeveloped);
  void OnClickDevelopVehicle(bool canDevelop, bool isDeveloped);
  int GetDevelopCost(VehicleDevelopType type, int developIndex, int vehicleIndex) const;
  bool CanDevelopNewVehicle(const PlayerVehicleData& vehicle) const;
  bool IsHaveNextVehicle(int vehicleId) const;
  const VehicleData* GetNextVehicleData(const VehicleData& definition) const;
  static int GetVehicleStarLv(const PlayerVehicleData& vehicle);
  std::string GetDevelopDetail(VehicleDevelopType type, int developIndex, const VehicleData& definition,
                               int cost) const;
  std::string GetDevelopSpecificName(VehicleDevelopType type, int developIndex, const VehicleData& definition) const;
  std::string GetDevelopProfile(VehicleDevelopType type, int developIndex, const VehicleData& definition) const;
  static std::string GetDevelopTitle(VehicleDevelopType type);
  static std::string GetDevelopBg(VehicleDevelopType type);
  std::string GetWeaponDevelopName(int index) const;
  std::string GetEquipDevelopName(int index) const;
  std::string GetWeaponDevelopProfile(int index, const VehicleData& definition) const;
  std::string GetEquipDevelopProfile(int index, const VehicleData& definition) const;
  static std::string GetAttributeName(UpgradeAttributeType type);
  static std::string GetAttributeSpecificName(UpgradeAttributeType type);
  static std::string GetDevelopAttributeSprite(UpgradeAttributeType type);
  static std::string GetWeaponTypeName(WeaponSlotType size);
  static std::string GetVehicleTypeName(VehicleType type);

 private:
  static const GlobalData& Config();
  static const PrefabCategory& Texts();

  // The armament section, file written, under the tutorial's gate.
  void Save() const;
  // Whom the rules talk to; none while that screen or the guide does not exist.
  IArmamentTips* Tips() const;
  IEquipPageView* EquipPage() const;
  IVehiclePageView* VehiclePage() const;
  IArmamentGuide* Guide() const;
  void PopInfoTip(const std::string& text) const;

  bool HasVehicle() const { return !playerVehicleList.empty(); }
  PlayerVehicleData& CurrentVehicle();
  const PlayerVehicleData& CurrentVehicle() const;
  // Recomputes the vehicle in use after its equipment changed and stores it.
  void RecalculateCurrentVehicle();
  // The vehicle's lists at three entries each, its slot sizes from the definition where missing;
  // a vehicle read from the save (at `savedAt` in its list) that needed it is logged.
  void NormalizeSlots(PlayerVehicleData& vehicle, std::optional<std::size_t> savedAt) const;
  bool WeaponFitsSlot(const PlayerWeaponData& weapon, int slot) const;
  bool EquipFitsSlot(const PlayerEquipData& equipment, int slot) const;
  // The first stack of a fragment type; none when there is none.
  PlayerFragmentData* FragmentStack(FragmentType type);
  const PlayerFragmentData* FragmentStack(FragmentType type) const;
  // Spends `cost` of a type's stack (which holds at least that); an emptied stack is removed.
  void SpendFragments(FragmentType type, int cost);
  // Whether index names an entry of a list of `size` entries (a page's index is trusted, but an
  // index that is not there is refused rather than read).
  static bool ValidIndex(int index, std::size_t size);
  // One fragment icon flying in per fragment a decompose returned.
  void FlyInFragments(const FragmentData* fragment, int count) const;
  void ShowInfo(const std::string& title, const std::string& text, Ember::Vec3 position) const;
};

}  // namespace Vesmark
