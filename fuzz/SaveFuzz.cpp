// Fuzzes the save loader with any bytes as a player's save file: opened (read within its limits,
// checked, kept aside when unreadable), loaded into the live state under the load repairs and
// the range checks, saved, then opened and loaded again, twice. Besides a crash, a sanitizer
// report or a hang, a finding is a save the game cannot take back as it wrote it: the second open
// must read the file and need no repair, and from then on a save and a load change nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/store/FileSystem.h"
#include "game/core/config/GlobalData.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/SaveManager.h"

namespace {

using namespace Vesmark;

// Files in memory: the store's steps without the disk's cost, so a run tries many inputs.
class MemoryFileSystem final : public Ember::FileSystem {
 public:
  Ember::FileReadResult ReadFile(const std::filesystem::path& path, std::size_t maxBytes) override {
    Ember::FileReadResult out;
    auto it = files_.find(path);
    if (it == files_.end()) {
      out.status = Ember::FileReadStatus::Missing;
    } else if (it->second.size() > maxBytes) {
      out.status = Ember::FileReadStatus::Error;
      out.tooLarge = true;
      out.error = "too large";
    } else {
      out.status = Ember::FileReadStatus::Ok;
      out.bytes = it->second;
    }
    return out;
  }
  Ember::FsResult WriteFile(const std::filesystem::path& path, std::string_view bytes) override {
    files_[path] = std::string(bytes);
    return {};
  }
  Ember::FsResult SyncFile(const std::filesystem::path&) override { return {}; }
  Ember::FsResult Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    auto it = files_.find(from);
    if (it == files_.end()) return Ember::FsResult::Failure("no such file");
    std::string bytes = std::move(it->second);
    files_.erase(it);
    files_[to] = std::move(bytes);
    return {};
  }
  Ember::FsResult Link(const std::filesystem::path& existing, const std::filesystem::path& to) override {
    if (files_.count(to)) return Ember::FsResult::Failure("exists");
    return Copy(existing, to);
  }
  Ember::FsResult Copy(const std::filesystem::path& from, const std::filesystem::path& to) override {
    auto it = files_.find(from);
    if (it == files_.end()) return Ember::FsResult::Failure("no such file");
    files_[to] = it->second;
    return {};
  }
  Ember::FsResult Remove(const std::filesystem::path& path) override {
    files_.erase(path);
    return {};
  }
  bool Exists(const std::filesystem::path& path) override { return path == kFolder || files_.count(path) > 0; }
  Ember::FsResult CreateDirectories(const std::filesystem::path&) override { return {}; }
  Ember::FsResult SyncDirectory(const std::filesystem::path&) override { return {}; }

  static inline const std::filesystem::path kFolder = "/save";

 private:
  std::map<std::filesystem::path, std::string> files_;
};

// A small catalogue with every list the checks bound against.
GlobalData Catalogue() {
  GlobalData g;
  g.versionId = "1.0";
  for (int i = 1; i <= 3; ++i) {
    WeaponData& w = g.allWeaponList.emplace_back();
    w.weaponId = i;
    for (int k = 0; k < i; ++k) w.upgradeWeaponItemList.emplace_back().upgradeItemType = static_cast<UpgradeType>(k);
  }
  for (int i = 1; i <= 3; ++i) g.allEquipList.emplace_back().equipId = i;
  for (int i = 1; i <= 2; ++i) g.allVehicleList.emplace_back().vehicleId = i;
  for (int i = 1; i <= 6; ++i) g.allFragmentList.emplace_back().fragmentId = i;
  for (int i = 0; i < 3; ++i) g.initDailyShopItemList.emplace_back().everyRefreshCount = 2;
  for (int i = 0; i < 3; ++i) g.initDollarShopItemList.emplace_back().everyDayAdCount = 3;
  g.FightAreaList.resize(4);
  for (FightAreaData& chapter : g.FightAreaList) chapter.levelDataList.resize(5);
  g.drawPoolList.resize(3);
  g.logWeekBonusList.resize(2);
  return g;
}

// Straight to stderr: the runs keep the log captured.
[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "save_fuzz finding: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const GlobalData catalogue = Catalogue();
  const Ember::DateTime now{.year = 2026, .month = 12, .day = 27, .hour = 10};
  MemoryFileSystem fs;
  const std::filesystem::path folder = MemoryFileSystem::kFolder;
  (void)fs.WriteFile(folder / SaveManager::kFileName, std::string_view(reinterpret_cast<const char*>(data), size));

  // The input as found: whatever it is, the game opens, loads and saves.
  {
    Ember::LogCapture quiet;
    SaveManager save(fs, folder);
    if (!save.Opened().writable) Finding("a file kept aside in memory left the save unwritable");
    PlayerData state;
    state.Load(catalogue, now);
    if (!state.Save()) Finding("the loaded state could not be saved");
  }
  // What the game wrote: read back whole with nothing to repair. (It may still differ from what
  // was written: a load fills the shop lists from the templates.)
  SaveManager::SaveData second;
  {
    Ember::LogCapture log;
    SaveManager save(fs, folder);
    if (save.Opened().outcome != SaveManager::OpenOutcome::Loaded) Finding("the written file did not read back");
    PlayerData state;
    state.Load(catalogue, now);
    if (log.Count(Ember::LogLevel::Warning) + log.Count(Ember::LogLevel::Error) != 0)
      Finding("the written file needed a repair");
    second = state.ToSaveData();
    if (!state.Save()) Finding("the reloaded state could not be saved");
  }
  // And from then on a save and a load change nothing.
  {
    Ember::LogCapture quiet;
    SaveManager save(fs, folder);
    PlayerData state;
    state.Load(catalogue, now);
    if (!(state.ToSaveData() == second)) Finding("a save and a load changed the state");
  }
  return 0;
}
