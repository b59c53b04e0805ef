// Save and load of a large late-game state: 10 vehicles with three weapons and three pieces of
// equipment each, 200 warehouse weapons, 100 pieces of equipment, every fragment, full shop
// lists. Goal: under 5 ms per save and per load (the save includes the fsync'd atomic write).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <random>

#include "engine/core/Log.h"
#include "engine/store/FileSystem.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/SaveManager.h"
#include "game/core/save/SaveRecordCodec.h"

namespace {

using namespace Vesmark;

GlobalData LateGameCatalogue() {
  GlobalData g;
  g.versionId = "1.0";
  for (int i = 1; i <= 30; ++i) {
    WeaponData w;
    w.weaponId = i;
    for (int k = 0; k < 6; ++k) w.upgradeWeaponItemList.push_back({static_cast<UpgradeType>(k), 10, 1});
    g.allWeaponList.push_back(w);
  }
  for (int i = 1; i <= 25; ++i) g.allEquipList.emplace_back().equipId = i;
  for (int i = 1; i <= 10; ++i) g.allVehicleList.emplace_back().vehicleId = i;
  for (int i = 0; i < 6; ++i) g.allFragmentList.emplace_back().fragmentId = i + 1;
  for (int i = 0; i < 6; ++i) g.initDailyShopItemList.emplace_back().everyRefreshCount = 2;
  for (int i = 0; i < 7; ++i) g.initDollarShopItemList.emplace_back().everyDayAdCount = 3;
  return g;
}

PlayerWeaponData Weapon(const GlobalData& g, int id) {
  PlayerWeaponData w;
  w.weaponID = id;
  w.weaponData = &g.allWeaponList[static_cast<std::size_t>(id - 1)];
  for (const auto& line : w.weaponData->upgradeWeaponItemList) w.upgradeItemLvList.push_back({line.upgradeItemType, 5});
  w.shotOffsetRandom = 0.123f;
  w.bulletDamageRandom = 1.75f;
  return w;
}

PlayerData LateGameState(const GlobalData& g) {
  PlayerData d;
  d.Reset(g);
  d.isFirstEnterGame = false;
  for (int v = 1; v <= 10; ++v) {
    PlayerVehicleData vehicle;
    vehicle.vehicleDataId = v;
    vehicle.weaponSlotList = {WeaponSlotType::轻型, WeaponSlotType::中型, WeaponSlotType::大型};
    for (int k = 0; k < 3; ++k) vehicle.equipWeaponList.push_back(Weapon(g, 1 + (v + k) % 30));
    for (int k = 0; k < 3; ++k) vehicle.equipEquipmentList.push_back({1 + (v + k) % 25, nullptr, 2});
    d.playerVehicleList.push_back(vehicle);
  }
  for (int i = 0; i < 200; ++i) d.playerWeaponList.push_back(Weapon(g, 1 + i % 30));
  for (int i = 0; i < 100; ++i) d.playerEquipList.push_back({1 + i % 25, nullptr, i % 4});
  for (int i = 0; i < 6; ++i) d.playerFragmentList.push_back({i + 1, nullptr, 100 * i});
  for (int w = 0; w < 52; ++w) d.logDataStateList.push_back({w + 1, std::vector<bool>(7, true)});
  d.chapterBonusGetStateList.assign(30, true);
  for (int a = 0; a < 10; ++a) d.challengeLevelAreaList.push_back({a, {true, true, false}, {true, false, false}});
  d.dailyShopItemList = g.initDailyShopItemList;
  d.dollarShopItemList = g.initDollarShopItemList;
  return d;
}

struct Folder {
  Folder() {
    std::random_device seed;
    path = std::filesystem::temp_directory_path() / ("vesmark-save-bench-" + std::to_string(seed()));
    std::filesystem::create_directories(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

void BM_SaveLateGameState(benchmark::State& state) {
  const GlobalData g = LateGameCatalogue();
  const PlayerData d = LateGameState(g);
  Folder folder;
  Ember::RealFileSystem fs;
  SaveManager save(fs, folder.path);
  for (auto _ : state) benchmark::DoNotOptimize(d.Save());
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(SaveManager::FilePath()));
}
BENCHMARK(BM_SaveLateGameState)->Unit(benchmark::kMillisecond);

void BM_LoadLateGameState(benchmark::State& state) {
  const GlobalData g = LateGameCatalogue();
  Folder folder;
  Ember::RealFileSystem fs;
  SaveManager save(fs, folder.path);
  LateGameState(g).Save();
  PlayerData loaded;
  for (auto _ : state) {
    loaded.Load(g);
    benchmark::DoNotOptimize(loaded.playerWeaponList.data());
  }
}
BENCHMARK(BM_LoadLateGameState)->Unit(benchmark::kMillisecond);

// A load at start-up also opens the file: read, parse, check the record.
void BM_OpenAndLoadLateGameState(benchmark::State& state) {
  const GlobalData g = LateGameCatalogue();
  Folder folder;
  Ember::RealFileSystem fs;
  std::optional<SaveManager> save(std::in_place, fs, folder.path);
  LateGameState(g).Save();
  PlayerData loaded;
  for (auto _ : state) {
    save.reset();
    save.emplace(fs, folder.path);
    loaded.Load(g);
    benchmark::DoNotOptimize(loaded.playerWeaponList.data());
  }
}
BENCHMARK(BM_OpenAndLoadLateGameState)->Unit(benchmark::kMillisecond);

}  // namespace
namespace {
void BM_RecordToJson(benchmark::State& state) {
  const Vesmark::GlobalData g = LateGameCatalogue();
  const Vesmark::PlayerData d = LateGameState(g);
  for (auto _ : state) benchmark::DoNotOptimize(Vesmark::SaveDataToJson(d.ToSaveData()));
}
BENCHMARK(BM_RecordToJson)->Unit(benchmark::kMillisecond);
void BM_JsonDumpParse(benchmark::State& state) {
  const Vesmark::GlobalData g = LateGameCatalogue();
  const nlohmann::json j = Vesmark::SaveDataToJson(LateGameState(g).ToSaveData());
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(j.dump(2)));
}
BENCHMARK(BM_JsonDumpParse)->Unit(benchmark::kMillisecond);
void BM_RecordFromJson(benchmark::State& state) {
  const Vesmark::GlobalData g = LateGameCatalogue();
  const nlohmann::json j = Vesmark::SaveDataToJson(LateGameState(g).ToSaveData());
  for (auto _ : state) benchmark::DoNotOptimize(Vesmark::SaveDataFromJson(j));
}
BENCHMARK(BM_RecordFromJson)->Unit(benchmark::kMillisecond);
}  // namespace
namespace {
void BM_JsonCompactDumpParse(benchmark::State& state) {
  const Vesmark::GlobalData g = LateGameCatalogue();
  const nlohmann::json j = Vesmark::SaveDataToJson(LateGameState(g).ToSaveData());
  state.counters["bytes"] = static_cast<double>(j.dump().size());
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(j.dump()));
}
BENCHMARK(BM_JsonCompactDumpParse)->Unit(benchmark::kMillisecond);
void BM_JsonDumpOnly(benchmark::State& state) {
  const Vesmark::GlobalData g = LateGameCatalogue();
  const nlohmann::json j = Vesmark::SaveDataToJson(LateGameState(g).ToSaveData());
  for (auto _ : state) benchmark::DoNotOptimize(j.dump(2));
}
BENCHMARK(BM_JsonDumpOnly)->Unit(benchmark::kMillisecond);
void BM_JsonCopy(benchmark::State& state) {
  const Vesmark::GlobalData g = LateGameCatalogue();
  const nlohmann::json j = Vesmark::SaveDataToJson(LateGameState(g).ToSaveData());
  for (auto _ : state) {
    nlohmann::json c = j;
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_JsonCopy)->Unit(benchmark::kMillisecond);
}  // namespace
namespace {
nlohmann::json Positional(const nlohmann::json& j, bool top) {
  if (j.is_object()) {
    nlohmann::json out = top ? nlohmann::json::object() : nlohmann::json::array();
    for (auto& [k, v] : j.items()) {
      if (top)
        out[k] = Positional(v, false);
      else
        out.push_back(Positional(v, false));
    }
    return out;
  }
  if (j.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& v : j) out.push_back(Positional(v, false));
    return out;
  }
  return j;
}
void BM_PositionalDumpParse(benchmark::State& state) {
  const Vesmark::GlobalData g = LateGameCatalogue();
  const nlohmann::json j = Positional(Vesmark::SaveDataToJson(LateGameState(g).ToSaveData()), true);
  state.counters["bytes"] = static_cast<double>(j.dump(2).size());
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(j.dump(2)));
}
BENCHMARK(BM_PositionalDumpParse)->Unit(benchmark::kMillisecond);
void BM_PositionalCopy(benchmark::State& state) {
  const Vesmark::GlobalData g = LateGameCatalogue();
  const nlohmann::json j = Positional(Vesmark::SaveDataToJson(LateGameState(g).ToSaveData()), true);
  for (auto _ : state) {
    nlohmann::json c = j;
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_PositionalCopy)->Unit(benchmark::kMillisecond);
}  // namespace
