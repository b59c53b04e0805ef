#pragma once
// Shared pieces of the save tests: a temporary data folder, a file system that fails chosen
// operations, a small catalogue, and a fixture that opens the game's save file in a fresh
// folder and clears the live state around each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/FileSystem.h"
#include "game/core/config/GlobalData.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/SaveManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

namespace Vesmark::Testing {

using TempDataDir = Ember::Testing::TempFolder;
using Ember::Testing::ReadBytes;
using Ember::Testing::WriteBytes;

using Ember::Testing::FsOp;

struct RealFsHolder {
  Ember::RealFileSystem real;
};

// The real file system, with faults injected on purpose.
class FaultyFs final : private RealFsHolder, public Ember::Testing::FaultyFileSystem {
 public:
  FaultyFs() : FaultyFileSystem(real) {}
};

inline UpgradeWeaponItem Line(UpgradeType type, float percent, float value) {
  UpgradeWeaponItem line;
  line.upgradeItemType = type;
  line.upgradeEffectPercent = percent;
  line.upgradeEffectValue = value;
  return line;
}

// A saved weapon record with the given upgrade levels (none: the record has no list).
inline SaveManager::SavePlayerWeaponData SavedWeapon(int id,
                                                     std::optional<std::vector<int>> levels = std::vector<int>{}) {
  SaveManager::SavePlayerWeaponData w;
  w.weaponID = id;
  if (levels) {
    w.upgradeItemLvList.emplace();
    // Saved types are what the save had; the load takes the definition's types.
    for (int level : *levels) w.upgradeItemLvList->push_back({UpgradeType::弹丸数量, level});
  }
  w.weaponStarLv = 2;
  w.bulletDamageRandom = 1.5f;
  return w;
}

// Three weapons (the first with three upgrade lines), three pieces of equipment, two vehicles,
// six fragments, three daily-shop templates and three coin-shop templates.
inline GlobalData SmallCatalogue() {
  GlobalData g;
  g.versionId = "1.0";
  for (int i = 1; i <= 3; ++i) {
    WeaponData w;
    w.weaponId = i;
    w.weaponName = "W" + std::to_string(i);
    g.allWeaponList.push_back(w);
  }
  g.allWeaponList[0].upgradeWeaponItemList = {Line(UpgradeType::威力, 10, 2), Line(UpgradeType::射速, 10, 0.05f),
                                              Line(UpgradeType::精度, 5, 0.5f)};
  g.allWeaponList[1].upgradeWeaponItemList = {Line(UpgradeType::弹匣容量, 0, 5)};
  for (int i = 1; i <= 3; ++i) {
    EquipData e;
    e.equipId = i;
    g.allEquipList.push_back(e);
  }
  for (int i = 1; i <= 2; ++i) {
    VehicleData v;
    v.vehicleId = i;
    v.vehicleHp = 400;
    g.allVehicleList.push_back(v);
  }
  for (int i = 0; i < 6; ++i) {
    FragmentData f;
    f.fragmentId = i + 1;
    f.fragmentType = static_cast<FragmentType>(i);
    g.allFragmentList.push_back(f);
  }
  DailyShopItem weaponOffer;
  weaponOffer.itemType = ShopItemType::武器;
  weaponOffer.buyMode = BuyMode::金币;
  weaponOffer.everyRefreshCount = 1;
  weaponOffer.minDiscount = 10;
  weaponOffer.maxDiscount = 30;
  DailyShopItem equipOffer;
  equipOffer.itemType = ShopItemType::装备;
  equipOffer.buyMode = BuyMode::广告;
  equipOffer.everyRefreshCount = 2;
  equipOffer.equipType = EquipSlotType::火控;
  DailyShopItem fragmentOffer;
  fragmentOffer.itemType = ShopItemType::碎片;
  fragmentOffer.buyMode = BuyMode::广告;
  fragmentOffer.everyRefreshCount = 3;
  fragmentOffer.itemCount = 20;
  fragmentOffer.equipType = EquipSlotType::支援;  // not an equipment offer: dropped on a fresh copy
  g.initDailyShopItemList = {weaponOffer, equipOffer, fragmentOffer};

  DollarShopItem videoGold;
  videoGold.buyMode = BuyMode::广告;
  videoGold.giveCount = 500;
  videoGold.everyDayAdCount = 3;
  DollarShopItem goldPoints;
  goldPoints.buyMode = BuyMode::金币;
  goldPoints.giveType = CurrencyType::研发点;
  goldPoints.giveCount = 100;
  goldPoints.price = 1500;
  DollarShopItem videoPoints;
  videoPoints.buyMode = BuyMode::广告;
  videoPoints.giveType = CurrencyType::研发点;
  videoPoints.everyDayAdCount = 4;
  g.initDollarShopItemList = {videoGold, goldPoints, videoPoints};
  return g;
}

// Each test gets a fresh data folder in which it opens the game's save file, and a cleared live
// state; the save file is closed with the fixture so no test sees another's.
class SaveTest : public Ember::Testing::StateFixture {
 protected:
  SaveTest() {
    LivePlayerData() = PlayerData{};
    config = SmallCatalogue();
  }
  ~SaveTest() override {
    Close();
    LivePlayerData() = PlayerData{};
  }

  // Opens the folder's save file as a new run would, closing the one open before.
  SaveManager::OpenResult Open() {
    save.reset();
    return save.emplace(fs, dir.Path()).Opened();
  }
  void Close() { save.reset(); }
  std::filesystem::path MainFile() const { return dir / SaveManager::kFileName; }
  std::filesystem::path BackupFile() const { return dir / (std::string(SaveManager::kFileName) + ".bak"); }

  TempDataDir dir;
  FaultyFs fs;
  GlobalData config;
  std::optional<SaveManager> save;  // after the folder and the file system, which it uses
};

}  // namespace Vesmark::Testing
