// Save and load of a large late-game state: 10 vehicles with three weapons and three pieces of
// equipment each, 200 warehouse weapons, 100 pieces of equipment, every fragment, full shop
// lists. Goals: a save at most 1.5 ms of CPU (its wall time adds the flushed atomic write, which
// is the disk's), a load from the file at most 5 ms. Each reports its heap allocations.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>

#include "bench/AllocationCounter.h"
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

// Allocations per iteration, counted inside the loop only.
class AllocationsPerIteration {
 public:
  void Start() { start_ = Ember::Bench::AllocationCount(); }
  void Stop() { total_ += Ember::Bench::AllocationCount() - start_; }
  void Report(benchmark::State& state) const {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(total_), benchmark::Counter::kAvgIterations);
  }

 private:
  std::uint64_t start_ = 0;
  std::uint64_t total_ = 0;
};

// What a save point costs: the live state to its record, the record to text, the atomic
// replacement with its backup and flushes.
void BM_SaveLateGameState(benchmark::State& state) {
  const GlobalData g = LateGameCatalogue();
  const PlayerData d = LateGameState(g);
  Folder folder;
  Ember::RealFileSystem fs;
  SaveManager save(fs, folder.path);
  AllocationsPerIteration allocations;
  for (auto _ : state) {
    allocations.Start();
    benchmark::DoNotOptimize(d.Save());
    allocations.Stop();
  }
  allocations.Report(state);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(SaveManager::FilePath()));
}
BENCHMARK(BM_SaveLateGameState)->Unit(benchmark::kMillisecond);

// What a log-in's load costs: the file opened, read, parsed and checked (the save file of a run
// is opened once), then the live state rebuilt from its record.
void BM_LoadLateGameState(benchmark::State& state) {
  const GlobalData g = LateGameCatalogue();
  Folder folder;
  Ember::RealFileSystem fs;
  std::optional<SaveManager> save(std::in_place, fs, folder.path);
  LateGameState(g).Save();
  save.reset();
  PlayerData loaded;
  AllocationsPerIteration allocations;
  for (auto _ : state) {
    allocations.Start();
    save.emplace(fs, folder.path);
    loaded.Load(g);
    benchmark::DoNotOptimize(loaded.playerWeaponList.data());
    save.reset();
    allocations.Stop();
  }
  allocations.Report(state);
}
BENCHMARK(BM_LoadLateGameState)->Unit(benchmark::kMillisecond);

// The parts of the two: the record to text, and the text's document to the record.
void BM_RecordToText(benchmark::State& state) {
  const GlobalData g = LateGameCatalogue();
  const SaveManager::SaveData record = LateGameState(g).ToSaveData();
  for (auto _ : state) benchmark::DoNotOptimize(SaveDataToJsonText(record));
}
BENCHMARK(BM_RecordToText)->Unit(benchmark::kMillisecond);

void BM_RecordFromJson(benchmark::State& state) {
  const GlobalData g = LateGameCatalogue();
  const nlohmann::json j = nlohmann::json::parse(SaveDataToJsonText(LateGameState(g).ToSaveData()).value());
  for (auto _ : state) benchmark::DoNotOptimize(SaveDataFromJson(j));
}
BENCHMARK(BM_RecordFromJson)->Unit(benchmark::kMillisecond);

}  // namespace
