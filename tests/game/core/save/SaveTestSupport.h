#pragma once
// Shared pieces of the save tests: a temporary data folder, a file system that fails chosen
// operations, a small catalogue, and a fixture that opens the game's save file in a fresh
// folder and clears the live state around each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/FileSystem.h"
#include "game/core/GlobalData.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/SaveManager.h"

namespace Vesmark::Testing {

class TempDataDir {
 public:
  TempDataDir() {
    std::random_device seed;
    path_ =
        std::filesystem::temp_directory_path() / ("vesmark-save-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // File names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The real file system, except that an operation whose path ends with a chosen text fails.
class FaultyFs final : public Ember::FileSystem {
 public:
  struct Fault {
    std::string op;  // "write", "rename", "link", "copy", "remove"
    std::string pathEnding;
    int times = -1;  // -1: always
  };

  void Fail(Fault fault) { faults_.push_back(std::move(fault)); }
  void Clear() { faults_.clear(); }
  int Writes() const { return writes_; }

  Ember::FileReadResult ReadFile(const std::filesystem::path& path) override { return real_.ReadFile(path); }
  Ember::FsResult WriteFile(const std::filesystem::path& path, std::string_view bytes) override {
    ++writes_;
    if (Fires("write", path)) return Ember::FsResult::Failure("injected write failure");
    return real_.WriteFile(path, bytes);
  }
  Ember::FsResult SyncFile(const std::filesystem::path& path) override { return real_.SyncFile(path); }
  Ember::FsResult Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (Fires("rename", from)) return Ember::FsResult::Failure("injected rename failure");
    return real_.Rename(from, to);
  }
  Ember::FsResult Link(const std::filesystem::path& existing, const std::filesystem::path& to) override {
    if (Fires("link", existing)) return Ember::FsResult::Failure("injected link failure");
    return real_.Link(existing, to);
  }
  Ember::FsResult Copy(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (Fires("copy", from)) return Ember::FsResult::Failure("injected copy failure");
    return real_.Copy(from, to);
  }
  Ember::FsResult Remove(const std::filesystem::path& path) override {
    if (Fires("remove", path)) return Ember::FsResult::Failure("injected remove failure");
    return real_.Remove(path);
  }
  bool Exists(const std::filesystem::path& path) override { return real_.Exists(path); }
  Ember::FsResult CreateDirectories(const std::filesystem::path& path) override {
    return real_.CreateDirectories(path);
  }
  Ember::FsResult SyncDirectory(const std::filesystem::path& path) override { return real_.SyncDirectory(path); }

 private:
  bool Fires(std::string_view op, const std::filesystem::path& path) {
    const std::string text = path.string();
    for (Fault& f : faults_) {
      if (f.op != op || f.times == 0) continue;
      if (!f.pathEnding.empty() && !text.ends_with(f.pathEnding)) continue;
      if (f.times > 0) --f.times;
      return true;
    }
    return false;
  }

  Ember::RealFileSystem real_;
  std::vector<Fault> faults_;
  int writes_ = 0;
};

inline UpgradeWeaponItem Line(UpgradeType type, float percent, float value) {
  UpgradeWeaponItem line;
  line.upgradeItemType = type;
  line.upgradeEffectPercent = percent;
  line.upgradeEffectValue = value;
  return line;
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

// Each test gets a fresh data folder with the game's save file open in it and a cleared live
// state; the save file is closed afterwards so no test sees another's.
class SaveTest : public ::testing::Test {
 protected:
  SaveTest() {
    LivePlayerData() = PlayerData{};
    config = SmallCatalogue();
  }
  ~SaveTest() override {
    SaveManager::Close();
    LivePlayerData() = PlayerData{};
  }

  SaveManager::OpenResult Open() { return SaveManager::Open(fs, dir.Path()); }
  std::filesystem::path MainFile() const { return dir / SaveManager::kFileName; }
  std::filesystem::path BackupFile() const { return dir / (std::string(SaveManager::kFileName) + ".bak"); }

  TempDataDir dir;
  FaultyFs fs;
  GlobalData config;
};

}  // namespace Vesmark::Testing
