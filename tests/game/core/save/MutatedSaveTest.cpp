// The worst of the mutated saves found by fuzzing a returning player's file, each committed under
// tests/data/save/mutated/ (made from returning-player-save.json by one edit each). For every one
// the game must open, load and save without losing the player: a file it can read is loaded with
// its damage repaired and stays whole as the backup of the next save; one it cannot is kept
// aside byte for byte, and the backup's progress is used when there is one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "game/core/save/PlayerData.h"
#include "tests/game/core/save/SaveTestSupport.h"

namespace Vesmark {
namespace {

using Outcome = SaveManager::OpenOutcome;

const std::filesystem::path kSaves = std::filesystem::path(VESMARK_TEST_DATA_DIR) / "save";
const Ember::DateTime kNow{.year = 2026, .month = 12, .day = 27, .hour = 10};

struct MutatedCase {
  const char* file;
  bool readable;       // loads (repaired); otherwise kept aside and the backup used
  const char* logged;  // a fragment of what the open or the load logs
  // What the load gives, checked when the file is readable.
  void (*check)(const PlayerData&) = nullptr;
};

const MutatedCase kCases[] = {
    {.file = "nested-75000.json", .readable = false, .logged = "nested deeper than 256 levels"},
    {.file = "truncated.json", .readable = false, .logged = "not valid JSON"},
    {.file = "no-record.json", .readable = false, .logged = "there is no 'GameData' record"},
    {.file = "currencies-only.json", .readable = false, .logged = "there is no 'GameData' record"},
    {.file = "gold-duplicate-key.json",
     .readable = false,
     .logged = "the key \"GoldCoin\" appears twice in one object"},
    // The version reset of the log-in keeps it aside first (the hub's tests); the save reads it.
    {.file = "other-version.json",
     .readable = true,
     .logged = nullptr,
     .check = [](const PlayerData& d) { EXPECT_EQ(d.versionId, "0.9"); }},
    {.file = "vehicle-index-7-no-vehicle.json",
     .readable = true,
     .logged = "currentVehicleIndex is 7",
     .check = [](const PlayerData& d) { EXPECT_EQ(d.currentVehicleIndex, 0); }},
    {.file = "gold-minus-5.json",
     .readable = true,
     .logged = "GoldCoin is -5",
     .check = [](const PlayerData& d) { EXPECT_EQ(d.goldCoin, 0); }},
    {.file = "day-8.json",
     .readable = true,
     .logged = "dayID is 8",
     .check = [](const PlayerData& d) { EXPECT_EQ(d.curDayID, 7); }},
    {.file = "level-index-int-min.json",
     .readable = true,
     .logged = "currentLevelIndex is -2147483648",
     .check = [](const PlayerData& d) { EXPECT_EQ(d.currentLevelID, 1); }},
    {.file = "upgrade-level-minus-1.json",
     .readable = true,
     .logged = "playerWeaponList[0].upgradeItemLvList[0].upgradeItemLv is -1",
     .check =
         [](const PlayerData& d) { EXPECT_EQ(d.playerWeaponList.at(0).upgradeItemLvList.at(0).upgradeItemLv, 1); }},
    {.file = "rarity-11.json",
     .readable = true,
     .logged = "playerEquipList[0].rarityUpgradeLv is 11",
     .check = [](const PlayerData& d) { EXPECT_EQ(d.playerEquipList.at(0).rarityUpgradeLv, 5); }},
    {.file = "stamp-year-32767.json",
     .readable = true,
     .logged = "lastLogInTime is 32767-",
     .check = [](const PlayerData& d) { EXPECT_EQ(d.lastLogInTime, TIME(2026, 12, 27, 10, 0, 0)); }},
    {.file = "stamp-month-13.json",
     .readable = true,
     .logged = "logInTime is 2026-13-",
     .check = [](const PlayerData& d) { EXPECT_EQ(d.logInTime, TIME(2026, 12, 27, 10, 0, 0)); }},
    {.file = "warehouse-id-0.json",
     .readable = true,
     .logged = "playerWeaponList[1]: weapon id 0 ends the list",
     .check = [](const PlayerData& d) { EXPECT_EQ(d.playerWeaponList.size(), 1u); }},
};

class MutatedSave : public Testing::SaveTest, public ::testing::WithParamInterface<MutatedCase> {
 protected:
  std::string Stored(const std::string& name) const { return Testing::ReadBytes(kSaves / name); }
};

TEST_P(MutatedSave, TheReturningPlayerSurvivesWithTheirBackup) {
  const MutatedCase& c = GetParam();
  const std::string mutated = Stored(std::string("mutated/") + c.file);
  const std::string good = Stored("returning-player-save.json");
  Testing::WriteBytes(MainFile(), mutated);
  Testing::WriteBytes(BackupFile(), good);

  Ember::LogCapture log;
  const SaveManager::OpenResult opened = Open();
  PlayerData d;
  d.Load(config, kNow);
  if (c.logged) {
    EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, c.logged) || log.Contains(Ember::LogLevel::Error, c.logged));
  } else {
    EXPECT_EQ(log.Count(Ember::LogLevel::Warning) + log.Count(Ember::LogLevel::Error), 0);
  }

  if (c.readable) {
    EXPECT_EQ(opened.outcome, Outcome::Loaded);
    c.check(d);
  } else {
    EXPECT_EQ(opened.outcome, Outcome::RecoveredFromBackup);
    ASSERT_TRUE(opened.keptAs);
    EXPECT_EQ(Testing::ReadBytes(*opened.keptAs), mutated) << "kept byte for byte";
    EXPECT_EQ(d.goldCoin, 4321) << "the backup's progress";
    EXPECT_EQ(d.playerWeaponList.size(), 3u);
  }

  // The next save writes what was loaded and keeps the file it replaces as the backup: the
  // damaged file itself when it was read, else the backup in use stays.
  ASSERT_TRUE(d.Save());
  EXPECT_TRUE(Testing::ReadBytes(BackupFile()) == (c.readable ? mutated : good));
  Close();
  Ember::LogCapture again;
  ASSERT_EQ(Open().outcome, Outcome::Loaded);
  PlayerData reloaded;
  reloaded.Load(config, kNow);
  EXPECT_EQ(again.Count(Ember::LogLevel::Warning) + again.Count(Ember::LogLevel::Error), 0)
      << "what the game writes after a repair needs none";
  EXPECT_EQ(reloaded.ToSaveData(), d.ToSaveData());
}

INSTANTIATE_TEST_SUITE_P(Corpus, MutatedSave, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.file;
  name = name.substr(0, name.find('.'));
  for (char& ch : name) {
    if (ch == '-') ch = '_';
  }
  return name;
});

class MutatedSaveAlone : public Testing::SaveTest {};

TEST_F(MutatedSaveAlone, WithoutABackupAnUnreadableFileIsKeptAndTheGameStartsOver) {
  for (const MutatedCase& c : kCases) {
    if (c.readable) continue;
    SCOPED_TRACE(c.file);
    Close();
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directories(dir.Path());
    const std::string mutated = Testing::ReadBytes(kSaves / "mutated" / c.file);
    Testing::WriteBytes(MainFile(), mutated);
    const SaveManager::OpenResult opened = Open();
    EXPECT_EQ(opened.outcome, Outcome::StartedOver);
    ASSERT_TRUE(opened.keptAs);
    EXPECT_TRUE(Testing::ReadBytes(*opened.keptAs) == mutated);
    EXPECT_TRUE(opened.writable);
    EXPECT_FALSE(SaveManager::LoadGameData());
  }
}

}  // namespace
}  // namespace Vesmark
