#pragma once
// What the armament rules ask of the screens and of the tutorial: the equipment page, the vehicle
// page, the UI root's tips, detail popup and item fly-ins, and the guide's hooks. The pages come
// later, the UI root sits in another module and the tutorial above this one, so the equipment
// manager reaches each through the interface its component implements, found by name (the hub's
// habit, core/hub/HubManagers.h): the UI root object "UIGame" carries the tips and, somewhere
// below it, the two pages; the hub's child "NoviceGuideManager" carries the guide. Whatever is
// not there yet is skipped, so every rule changes the state and saves without any screen.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/armament/ArmamentTypes.h"
#include "game/core/save/PlayerVehicleData.h"

namespace Vesmark {

// Where the UI root's tips and popups and the guide are found.
inline constexpr const char* kUIRootObjectName = "UIGame";
inline constexpr const char* kGuideObjectName = "NoviceGuideManager";

class IArmamentTips {
 public:
  virtual ~IArmamentTips() = default;
  virtual void PopInfoTip(const std::string& text) = 0;
  virtual void PopNoMoneyTip() = 0;
  virtual void ShowDetailPopup(const std::string& title, const std::string& text, Ember::Vec3 position) = 0;
  // One item icon flying in; `type` is the ShopItemType of the item kind.
  virtual void GetItemAnim(ShopItemType type, const std::string& sprite, Ember::Color slotColor) = 0;
};

class IEquipPageView {
 public:
  virtual ~IEquipPageView() = default;
  virtual void UpdatePageUI() = 0;  // the whole page
  virtual void UpdateVehicleUI() = 0;
  virtual void UpdateWeaponWarehouseUI() = 0;
  virtual void UpdateEquipWarehouseUI() = 0;
  virtual void UpdateFragmentUI() = 0;

  virtual void OpenWeaponDetailPopup(const PlayerWeaponData& weapon, InventoryType where) = 0;
  virtual void UpdateWeaponDetailPopup(const PlayerWeaponData& weapon, InventoryType where) = 0;
  virtual void CloseWeaponDetailPopup() = 0;
  virtual void OpenEquipDetailPopup(const PlayerEquipData& equip, InventoryType where) = 0;
  virtual void UpdateEquipDetailPopup(const PlayerEquipData& equip, InventoryType where) = 0;
  virtual void CloseEquipDetailPopup() = 0;

  // Multi-unequip: the select toggles of the six slot widgets (hiding also clears them), the
  // selected open and occupied slots in ascending order, and the button's highlight.
  virtual void SwitchSlotToggle(bool show) = 0;
  virtual std::vector<int> GetSelectWeaponSlot() const = 0;
  virtual std::vector<int> GetSelectEquipSlot() const = 0;
  virtual void SwitchDisassembleHighlight(bool on) = 0;

  virtual void UpdateFixDetailPopup(const std::string& text) = 0;
  virtual void HideFixDetailPopup() = 0;
};

// One node of a vehicle's tech tree as the vehicle page shows it.
struct VehicleDevelopItem {
  VehicleDevelopType developType = VehicleDevelopType::武器槽位;
  int developIndex = 0;
  bool isDeveloped = false;
  bool isCanDevelop = false;
  bool isShowArrow = false;  // a connector after the node
  bool isShow = false;
  std::string itemTitle;
  std::string itemName;
  std::string itemBg;       // sprite
  std::string itemProfile;  // sprite
};

// One vehicle definition of the selected type with its three rows.
struct VehicleTechTreeBranch {
  int vehicleIndex = -1;  // the owned index; -1 when not owned
  std::string vehicleName;
  int vehicleStarLv = 0;
  bool isCurrentVehicle = false;
  std::string vehicleProfile;  // sprite
  std::vector<VehicleDevelopItem> weaponDevelopItemList;
  std::vector<VehicleDevelopItem> equipDevelopItemList;
  std::vector<VehicleDevelopItem> attributeDevelopItemList;
  bool isUnlock = false;
  std::string unlockTip;
};

class IVehiclePageView {
 public:
  virtual ~IVehiclePageView() = default;
  virtual void OpenToggle(VehicleType type) = 0;
  // `currentPosition`: where the vehicle in use stands in `branches` (0 when not of this type).
  virtual void UpdatePageUI(const std::vector<VehicleTechTreeBranch>& branches, bool isResetLayout,
                            int currentPosition) = 0;
  virtual void OpenDevelopDetailPage(const std::string& title, const std::string& detail,
                                     const std::string& specificName, const std::string& profile, const std::string& bg,
                                     int cost, bool canDevelop, bool isDeveloped) = 0;
  virtual void OpenGoToShopPage() = 0;
};

// The tutorial's hooks that the armament calls right after the action a guide may wait for.
class IArmamentGuide {
 public:
  virtual ~IArmamentGuide() = default;
  virtual void EquipWeaponOver() = 0;
  virtual void EquipEquipmentOver() = 0;
  virtual void DisassembleOver() = 0;
  virtual void OpenDetailPageOver() = 0;
  virtual void StartIntroSwitchVehicle() = 0;
};

// The tutorial's hooks that the equipment and vehicle pages call after their own actions.
class IArmamentPageGuide {
 public:
  virtual ~IArmamentPageGuide() = default;
  virtual void SwitchVehicleOver() = 0;
  virtual void FixVehicleOver() = 0;
  virtual void EnterArmorFightPageOver() = 0;
  virtual void EnterDevDetailPageOver() = 0;
  virtual void ClickDevelopBtnOver() = 0;
};

}  // namespace Vesmark
