/*
 * Gives the armament tests a running hub with recording doubles for its screens and its guide.
 * NewGame gives birth to the UI root first, then to the manager hierarchy, and returns the
 * manager. A test then drives that manager and compares its lists, the live save and the recorded
 * calls. The screens, guide, manager and hub pointers stay null until NewGame has run. Owned
 * records hold raw pointers to their definitions, so a definition has to outlive the records made
 * from it.
 */
#pragma once
// The armament tests' pieces: the start-up fixture's engine, save and clock, a hub whose
// "EquipmentManager" child carries the real manager, a UI root "UIGame" whose recording screens
// stand in for the pages and tips, and a recording guide beside the tutorial. Definitions a test
// makes itself live in the fixture, so the records that point at them stay valid.
#include <deque>
#include <string>
#include <vector>

#include "game/armament/ArmamentViews.h"
#include "game/armament/EquipmentManager.h"
#include "tests/game/core/hub/StartupTestSupport.h"

namespace Vesmark::Testing {

// One component implements all three interfaces, so page, popup and vehicle page calls share one
// journal and a test can check their order across interfaces.
class RecordingScreens : public Ember::Component, public IArmamentTips, public IEquipPageView, public IVehiclePageView {
  EMBER_COMPONENT(RecordingScreens)
 public:
  // Tips, item animations, detail and fix texts and tech tree branches go to their own fields, so
  // an exact comparison of this journal does not see them.
  Journal calls;
  std::vector<std::string> tips;
  // Input, not a record: the test fills this list and the next one, and the getters return them as
  // the slots ticked on the page.
  std::vector<int> selectedWeaponSlots;
  std::vector<int> selectedEquipSlots;
  std::vector<VehicleTechTreeBranch> branches;
  int itemAnims = 0;
  std::string fixText;
  std::string detailTitle, detailText;

  void PopInfoTip(const std::string& text) override { tips.push_back(text); }
  void PopNoMoneyTip() override { tips.push_back("<no money>"); }
  void ShowDetailPopup(const std::string& title, const std::string& text, Ember::Vec3) override {
    detailTitle = title;
    detailText = text;
  }
  void GetItemAnim(ShopItemType, const std::string&, Ember::Color) override { ++itemAnims; }

  void UpdatePageUI() override { calls.push_back("page"); }
  void UpdateVehicleUI() override { calls.push_back("vehicle"); }
  void UpdateWeaponWarehouseUI() override { calls.push_back("weapons"); }
  void UpdateEquipWarehouseUI() override { calls.push_back("equipment"); }
  void UpdateFragmentUI() override { calls.push_back("fragments"); }
  void OpenWeaponDetailPopup(const PlayerWeaponData&, InventoryType) override { calls.push_back("openWeapon"); }
  void UpdateWeaponDetailPopup(const PlayerWeaponData&, InventoryType) override { calls.push_back("updateWeapon"); }
  void CloseWeaponDetailPopup() override { calls.push_back("closeWeapon"); }
  void OpenEquipDetailPopup(const PlayerEquipData&, InventoryType) override { calls.push_back("openEquip"); }
  void UpdateEquipDetailPopup(const PlayerEquipData&, InventoryType) override { calls.push_back("updateEquip"); }
  void CloseEquipDetailPopup() override { calls.push_back("closeEquip"); }
  void SwitchSlotToggle(bool show) override { calls.push_back(show ? "toggles" : "noToggles"); }
  std::vector<int> GetSelectWeaponSlot() const override { return selectedWeaponSlots; }
  std::vector<int> GetSelectEquipSlot() const override { return selectedEquipSlots; }
  void SwitchDisassembleHighlight(bool on) override { calls.push_back(on ? "highlight" : "noHighlight"); }
  void UpdateFixDetailPopup(const std::string& text) override { fixText = text; }
  void HideFixDetailPopup() override { calls.push_back("hideFix"); }

  void OpenToggle(VehicleType type) override { calls.push_back("toggle:" + std::string(EnumName(type))); }
  // Keeps only the latest branches and journals nothing, unlike the overload without parameters,
  // which adds "page".
  void UpdatePageUI(const std::vector<VehicleTechTreeBranch>& b, bool, int) override { branches = b; }
  // Of the eight arguments only cost and detail are kept: cost 50 with detail "x" gives
  // "develop:50:x".
  void OpenDevelopDetailPage(const std::string&, const std::string& detail, const std::string&, const std::string&,
                             const std::string&, int cost, bool, bool) override {
    calls.push_back("develop:" + std::to_string(cost) + ":" + detail);
  }
  void OpenGoToShopPage() override { calls.push_back("goToShop"); }
};

// Each hook journals its own name, so an empty journal shows that no hook fired.
class RecordingGuide : public Ember::Component, public IArmamentGuide {
  EMBER_COMPONENT(RecordingGuide)
 public:
  Journal hooks;
  void EquipWeaponOver() override { hooks.push_back("EquipWeaponOver"); }
  void EquipEquipmentOver() override { hooks.push_back("EquipEquipmentOver"); }
  void DisassembleOver() override { hooks.push_back("DisassembleOver"); }
  void OpenDetailPageOver() override { hooks.push_back("OpenDetailPageOver"); }
  void StartIntroSwitchVehicle() override { hooks.push_back("StartIntroSwitchVehicle"); }
};

class ArmamentTest : public StartupTest {
 protected:
  ArmamentTest() {
    Ember::ComponentRegistry::Global().Register<RecordingScreens>();
    Ember::ComponentRegistry::Global().Register<RecordingGuide>();
    // Every save gate open: these tests are about the armament, not the tutorial's holds.
    DataManager::GlobalData().isCloseGuide = true;
  }

  // The hub as the start scene builds it, logged in as a new player.
  EquipmentManager& NewGame() {
    // Objects are assembled unborn and given their components before Birth, so start-up meets the
    // complete tree. The UI root is born before the hub, which puts the screens in the scene
    // first.
    Ember::Scene* scene = &engine.ActiveScene();
    Ember::GameObject* ui = engine.CreateUnbornObject(kUIRootObjectName, nullptr, scene);
    screens = ui->AddComponent<RecordingScreens>();
    engine.Birth(*ui);
    Ember::GameObject* root = engine.CreateUnbornObject("GameManager", nullptr, scene);
    for (const char* name : {"ShopManager", "LevelManager", "SundryManager"})
      engine.CreateUnbornObject(name, root, scene);
    manager = engine.CreateUnbornObject("EquipmentManager", root, scene)->AddComponent<EquipmentManager>();
    Ember::GameObject* novice = engine.CreateUnbornObject(kGuideObjectName, root, scene);
    novice->AddComponent<NoviceManager>();
    guide = novice->AddComponent<RecordingGuide>();
    hub = root->AddComponent<GameManager>();
    engine.Birth(*root);
    return *manager;
  }

  // Definitions owned by the test; each keeps its address while the test runs.
  WeaponData& Weapon(WeaponSlotType size, ItemRarity rarity = ItemRarity::普通, int id = 1) {
    WeaponData& w = weapons.emplace_back(DataManager::GlobalData().allWeaponList.front());
    w.weaponId = id;
    w.weaponSlotType = size;
    w.weaponRarity = rarity;
    return w;
  }
  // Starts from a default record rather than a shipped one, so a test sets the bonuses it needs.
  EquipData& Equip(EquipSlotType type, ItemRarity rarity = ItemRarity::普通, int id = 1) {
    EquipData& e = equips.emplace_back();
    e.equipId = id;
    e.equipType = type;
    e.equipRarity = rarity;
    return e;
  }
  // Makes no random rolls, unlike GetNewWeapon, and starts each upgrade line at level 1. It stores
  // the address of its argument, so a temporary must not be passed.
  static PlayerWeaponData Owned(const WeaponData& d) {
    PlayerWeaponData w;
    w.weaponID = d.weaponId;
    w.weaponData = &d;
    for (const UpgradeWeaponItem& line : d.upgradeWeaponItemList)
      w.upgradeItemLvList.push_back({line.upgradeItemType, 1});
    return w;
  }
  static PlayerEquipData Owned(const EquipData& d) {
    return {.equipmentID = d.equipId, .equipmentData = &d, .rarityUpgradeLv = ToInt(d.equipRarity) + 1};
  }
  // Looks the record up on each call, so it follows a changed index or list. The index is not
  // checked, so there must be a vehicle in use.
  PlayerVehicleData& Current() {
    return manager->playerVehicleList[static_cast<std::size_t>(manager->currentVehicleIndex)];
  }

  RecordingScreens* screens = nullptr;
  RecordingGuide* guide = nullptr;
  EquipmentManager* manager = nullptr;
  GameManager* hub = nullptr;
  // Appending to a deque leaves references to its elements valid. A vector could move them and
  // leave earlier weaponData pointers dangling.
  std::deque<WeaponData> weapons;
  std::deque<EquipData> equips;
};

}  // namespace Vesmark::Testing
