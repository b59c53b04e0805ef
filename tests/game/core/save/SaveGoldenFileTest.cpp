// The save file's bytes are a promise to every player who already has one: a late-game state
// written today must give exactly the stored file, and the stored file must read back as that
// state. A change to the writer that alters a single byte (field order, number form, text
// escaping, compactness) fails here before it reaches a player.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/PlayerStateReport.h"
#include "tests/game/core/save/SaveTestSupport.h"

namespace Vesmark {
namespace {

// Serves both ways: the write test compares its output with this file, and the read tests take it
// as input. A change to LateGameState or to the catalogue values it copies therefore changes what
// this file must hold.
const std::filesystem::path kGolden = std::filesystem::path(VESMARK_TEST_DATA_DIR) / "save" / "late-game-save.json";
// The same state as written before the file carried its format version: a player's file of today.
const std::filesystem::path kFormatOne =
    std::filesystem::path(VESMARK_TEST_DATA_DIR) / "save" / "format-1-late-game-save.json";
const std::filesystem::path kGoldenReport =
    std::filesystem::path(VESMARK_TEST_DATA_DIR) / "save" / "late-game-report.json";

// The id counts from 1 and must name an entry of g.allWeaponList; nothing here checks it. The
// weapon keeps a pointer into g, so the catalogue has to outlive what this returns.
PlayerWeaponData Weapon(const GlobalData& g, int id, int level, float roll) {
  PlayerWeaponData w;
  w.weaponID = id;
  // Id 1 is entry 0. An id of 0 would turn into a huge index after the cast, so callers build ids
  // as 1 + n % 3, which stays within 1 to 3.
  w.weaponData = &g.allWeaponList[static_cast<std::size_t>(id - 1)];
  // One line per upgrade type of the catalogue weapon, in catalogue order, with the same level on
  // each.
  for (const auto& line : w.weaponData->upgradeWeaponItemList)
    w.upgradeItemLvList.push_back({line.upgradeItemType, level});
  w.weaponStarLv = id % 5;
  w.magazineCapacityRandom = -id;
  // Rolls a float cannot hold exactly, so the file pins how a number is written.
  w.shotOffsetRandom = roll;
  w.reloadTimeRandom = roll / 3;
  // The first warehouse weapon has a roll of 0, which makes this a negative zero, so the stored
  // bytes also cover how that is printed.
  w.fireIntervalRandom = -roll;
  w.bulletPerShotRandom = id % 3;
  // This factor and the next push the same roll to both ends of the exponent range: 0.3 becomes
  // about 3e-7 here and about 3e29 below, which still fits a float.
  w.crossHairSizeRandom = roll * 1e-6f;
  w.crossHairExpandAmountRandom = roll * 1e30f;
  w.bulletDamageRandom = 0.1f * static_cast<float>(id);
  return w;
}

// Ten vehicles with their weapons and equipment, full warehouses, a year of sign-ins, every shop
// list, texts with Chinese and characters JSON must escape, and values at the ends of their
// ranges.
PlayerData LateGameState(const GlobalData& g) {
  PlayerData d;
  // Reset comes first, so that the values set below are not overwritten by it.
  d.Reset(g);
  d.versionId = "1.0";
  d.isFirstEnterGame = false;
  d.firstLogInTime = TIME(2025, 1, 2, 3, 4, 5);
  d.lastLogInTime = TIME(2026, 12, 24, 23, 59, 58);
  d.logInTime = TIME(2026, 12, 26, 8, 0, 1);
  d.curWeekID = 52;
  d.curDayID = 7;
  // The two ends of int, in two neighbouring currencies; the read tests ask for exactly these
  // values again.
  d.goldCoin = INT_MAX;
  d.developPoint = INT_MIN;
  // Weeks are numbered from 1 while w counts from 0, so week 1 has seven true days, week 2 seven
  // false ones, and so on to week 52.
  for (int w = 0; w < 52; ++w) d.logDataStateList.push_back({w + 1, std::vector<bool>(7, w % 2 == 0)});
  d.curWeekBonusIndex = 6;
  d.curOffshoreCoin = 123456789;
  d.chapterBonusGetStateList = {true, false, true, true, false};
  // Below the range that a load into PlayerData allows. It stays -1 in these tests because they
  // compare the record from LoadGameData, which is not repaired.
  d.curHangUpCoin = -1;
  d.currentAreaID = 12;
  d.currentLevelID = 10;
  d.passAreaCount = 11;
  d.passLevelCount = 9;
  // Counts from 0 into the list built below: five copies of vehicle 1 come first, so 7 is vehicle
  // 2 with copy 2.
  d.currentVehicleIndex = 7;
  for (int v = 1; v <= 2; ++v) {
    for (int copy = 0; copy < 5; ++copy) {
      PlayerVehicleData vehicle;
      vehicle.vehicleDataId = v;
      vehicle.weaponSlotLv = copy;
      vehicle.weaponSlotList = {WeaponSlotType::轻型, WeaponSlotType::中型, WeaponSlotType::大型};
      vehicle.equipSlotLv = copy + 1;
      vehicle.attributeLv = 10 * v + copy;
      vehicle.curHp = 400 - 37 * copy;
      // The default weapon in the middle stands for an empty slot between two filled ones, so the
      // file also pins how a gap in the list is written.
      vehicle.equipWeaponList = {Weapon(g, 1 + (v + copy) % 3, copy + 1, 0.3f * static_cast<float>(copy + 1)),
                                 PlayerWeaponData{}, Weapon(g, 1 + copy % 3, 2, -1.7f)};
      vehicle.equipEquipmentList = {{1 + copy % 3, nullptr, copy}, {}, {1 + v, nullptr, 9}};
      d.playerVehicleList.push_back(vehicle);
    }
  }
  // Ids run 1, 2, 3 and levels 1 to 7, so their pairing repeats after 21 weapons, while the roll
  // differs for each of the sixty, from 0 to about 0.59.
  for (int i = 0; i < 60; ++i)
    d.playerWeaponList.push_back(Weapon(g, 1 + i % 3, 1 + i % 7, 0.01f * static_cast<float>(i)));
  for (int i = 0; i < 40; ++i) d.playerEquipList.push_back({1 + i % 3, nullptr, i % 4});
  for (int i = 0; i < 6; ++i) d.playerFragmentList.push_back({i + 1, nullptr, 1000 * i + 7});
  for (int a = 0; a < 12; ++a)
    d.challengeLevelAreaList.push_back({a, {true, a % 2 == 0, false}, {a % 3 == 0, false, true}});
  d.endlessKillNum = 987654;
  d.gotEndlessBonusNum = 31;
  // The bags get buy counts 0, 2, 4 and 6; emplace_back returns the new element, which is
  // otherwise left at its defaults.
  for (int b = 0; b < 4; ++b) d.giftBagList.emplace_back().buyCount = b * 2;

  // Copies of the catalogue's offers, edited by index below, so the catalogue must hold at least
  // three daily offers, and at least three for the dollar shop too.
  for (const DailyShopItem& t : g.initDailyShopItemList) d.dailyShopItemList.push_back(t);
  // A quote, a backslash, a newline and a tab each need a JSON escape, while the Chinese
  // characters may stand as they are or be escaped; the file fixes which.
  d.dailyShopItemList[0].currentName = "霸王 \"Mk.II\"\\\n\t";
  d.dailyShopItemList[0].itemDataId = 2;
  d.dailyShopItemList[0].currentDiscount = 0.15f;
  d.dailyShopItemList[0].currentPrice = 799;
  d.dailyShopItemList[0].restCount = 1;
  d.dailyShopItemList[1].currentName = "装甲 🛡";
  d.dailyShopItemList[1].itemDataId = 3;
  d.dailyShopItemList[1].equipType = EquipSlotType::支援;
  d.dailyShopItemList[1].restCount = 0;
  d.dailyShopItemList[2].itemDataId = 5;
  d.dailyShopItemList[2].restCount = 2;
  for (const DollarShopItem& t : g.initDollarShopItemList) d.dollarShopItemList.push_back(t);
  d.dollarShopItemList[0].restAdCount = 1;
  d.dollarShopItemList[2].restAdCount = 4;

  d.curDrawPoolID = 3;
  d.curTotalDrawCount = 777;
  d.curSmallDrawCount = 70;
  d.curBigDrawCount = 7;
  d.enableSound = false;
  d.enableHaptic = true;
  d.enabledGreenScreen = true;
  d.qualityLevel = QualityData::QualityLevelType::Ultra;
  d.noviceGuideState = NoviceGuideState::引导结束;
  d.newVehicleGuide = true;
  d.fixVehicleGuide = true;
  d.unlockOffshore = true;
  return d;
}

class SaveGoldenFile : public Testing::SaveTest {};

TEST_F(SaveGoldenFile, ALateGameStateIsWrittenAsTheStoredFileByteForByte) {
  // Save writes into the file that is open, and is refused when there is none.
  Open();
  ASSERT_TRUE(LateGameState(config).Save());

  const std::string written = Testing::ReadBytes(MainFile());
  if (written != Testing::ReadBytes(kGolden)) {
    // Kept for a diff against the stored file; the test still fails.
    const std::filesystem::path actual = std::filesystem::temp_directory_path() / "late-game-save.actual.json";
    Testing::WriteBytes(actual, written);
    ADD_FAILURE() << "the save differs from " << kGolden << "; this run wrote " << actual;
  }
}

TEST_F(SaveGoldenFile, TheStoredFileReadsBackAsTheSameState) {
  // The file has to be in place before Open, which is the step that reads and judges it.
  Testing::WriteBytes(MainFile(), Testing::ReadBytes(kGolden));
  Ember::LogCapture log;
  ASSERT_EQ(Open().outcome, SaveManager::OpenOutcome::Loaded);
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning) + log.Count(Ember::LogLevel::Error), 0);

  const PlayerData state = LateGameState(config);
  std::optional<SaveManager::SaveData> record = SaveManager::LoadGameData();
  ASSERT_TRUE(record);
  // Compared as saved records and not through PlayerData::Load, whose range repair would change
  // the negative currency and idle pot.
  EXPECT_EQ(*record, state.ToSaveData());
  EXPECT_EQ(SaveManager::LoadGoldCoin(), INT_MAX);
  EXPECT_EQ(SaveManager::LoadDevelopPoint(), INT_MIN);
}

// A file of an earlier build loads; one of a later build, or one that says no version, does not.
TEST_F(SaveGoldenFile, AFileOfFormatOneLoadsAndIsWrittenInTheCurrentFormatAtTheNextSave) {
  Testing::WriteBytes(MainFile(), Testing::ReadBytes(kFormatOne));
  Ember::LogCapture log;
  ASSERT_EQ(Open().outcome, SaveManager::OpenOutcome::Loaded);
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning) + log.Count(Ember::LogLevel::Error), 0);
  const PlayerData state = LateGameState(config);
  ASSERT_TRUE(SaveManager::LoadGameData());
  EXPECT_EQ(*SaveManager::LoadGameData(), state.ToSaveData());
  EXPECT_EQ(SaveManager::LoadGoldCoin(), INT_MAX);

  // One load and one save must turn the older file into exactly the golden bytes, so nothing may
  // be lost or reordered on the way.
  ASSERT_TRUE(state.Save());
  EXPECT_EQ(Testing::ReadBytes(MainFile()), Testing::ReadBytes(kGolden));
  EXPECT_EQ(Testing::ReadBytes(BackupFile()), Testing::ReadBytes(kFormatOne)) << "the earlier file is the backup";
}

// For an older format a missing field is expected and is filled in. The same gap in a file of the
// current version makes the file unreadable, as the next test shows.
TEST_F(SaveGoldenFile, FieldsAFormatOneFileLacksTakeTheirDefaultsWithOneLine) {
  nlohmann::json file = nlohmann::json::parse(Testing::ReadBytes(kFormatOne));
  file["GameData"]["value"].erase("unlockOffshore");
  file["GameData"]["value"].erase("dayID");
  Testing::WriteBytes(MainFile(), file.dump());
  Ember::LogCapture log;
  ASSERT_EQ(Open().outcome, SaveManager::OpenOutcome::Loaded);
  // Two fields are gone but one warning names both, so a file that lacks many does not flood the
  // log.
  ASSERT_EQ(log.Count(Ember::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, "format version 1 has no dayID, unlockOffshore; they take"));

  SaveManager::SaveData expected = LateGameState(config).ToSaveData();
  // Taken from a default record and not written as a number, so the test follows a change of the
  // default.
  expected.dayID = SaveManager::SaveData{}.dayID;
  expected.unlockOffshore = SaveManager::SaveData{}.unlockOffshore;
  ASSERT_TRUE(SaveManager::LoadGameData());
  EXPECT_EQ(*SaveManager::LoadGameData(), expected);
}

TEST_F(SaveGoldenFile, AFileThisBuildCannotReadWhollyIsKeptAsideAndItsBackupUsed) {
  // Each row damages the golden file in one way. The first reason spells out both version numbers,
  // so raising kFormatVersion means editing that text as well.
  const struct {
    const char* name;
    void (*edit)(nlohmann::json&);
    const char* reason;
  } cases[] = {
      {.name = "a later build's file",
       .edit = [](nlohmann::json& f) { f["FormatVersion"]["value"] = SaveManager::kFormatVersion + 1; },
       .reason = "format version 3 is newer than this build's 2"},
      {.name = "a version that is not one",
       .edit = [](nlohmann::json& f) { f["FormatVersion"]["value"] = 0; },
       .reason = "key 'FormatVersion' is not a format version"},
      {.name = "a version of the wrong type",
       .edit =
           [](nlohmann::json& f) {
             // The digits are right but the type is not: a version given as text is refused, not
             // converted.
             f["FormatVersion"] = {{"type", "string"}, {"value", "2"}};
           },
       .reason = "key 'FormatVersion' is not a format version"},
      {.name = "a field missing from a file of this build's version",
       .edit = [](nlohmann::json& f) { f["GameData"]["value"].erase("dayID"); },
       .reason = "dayID: missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Closed before the folder is emptied, because the previous row left its file open and a
    // second open is an error.
    Close();
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directories(dir.Path());
    nlohmann::json file = nlohmann::json::parse(Testing::ReadBytes(kGolden));
    c.edit(file);
    Testing::WriteBytes(MainFile(), file.dump());
    // The backup is in the older format, so recovery has to accept that too, and it holds the same
    // state as the golden file.
    Testing::WriteBytes(BackupFile(), Testing::ReadBytes(kFormatOne));
    Ember::LogCapture log;
    const SaveManager::OpenResult opened = Open();
    EXPECT_EQ(opened.outcome, SaveManager::OpenOutcome::RecoveredFromBackup);
    EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, c.reason));
    ASSERT_TRUE(opened.keptAs);
    // Compared with the edited text that was written as the main file, since parsing and dumping
    // may already have changed the golden file's key order.
    EXPECT_EQ(Testing::ReadBytes(*opened.keptAs), file.dump()) << "kept as it was";
    // An empty optional compares unequal to a record, so a failed load fails here without a check
    // of its own.
    EXPECT_EQ(SaveManager::LoadGameData(), LateGameState(config).ToSaveData());
  }
}

// The run report's "state" section is read by scenario checks and compared across runs: the same
// state must give the same section.
TEST_F(SaveGoldenFile, TheReportOfALateGameStateIsTheStoredOne) {
  // The two-space indent and the final newline are part of the comparison. No save file is opened,
  // as the report is built from the state in memory.
  const std::string report = PlayerStateReport(LateGameState(config)).dump(2) + "\n";
  if (report != Testing::ReadBytes(kGoldenReport)) {
    const std::filesystem::path actual = std::filesystem::temp_directory_path() / "late-game-report.actual.json";
    Testing::WriteBytes(actual, report);
    ADD_FAILURE() << "the report differs from " << kGoldenReport << "; this run wrote " << actual;
  }
}

}  // namespace
}  // namespace Vesmark
