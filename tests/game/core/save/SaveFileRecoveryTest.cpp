// An unreadable save is never lost silently: the backup takes over when it reads, otherwise the
// game starts as a new player, and either way the unreadable file is kept beside the save. The
// record is read with a fixed schema, and one save writes the record and both currencies in one
// replacement of the file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/core/save/PlayerData.h"
#include "tests/game/core/save/SaveTestSupport.h"

namespace Vesmark {
namespace {

using Outcome = SaveManager::OpenOutcome;

// Takes the save through cycles of open, save, close and reopen on files in the fixture's
// directory, damaging the main file or its backup in between. WriteSaves builds the healthy pair,
// EditMainRecord or raw bytes break it, and Open then tells the outcome, whether writing is
// allowed and where the bad file went. Loading a PlayerData afterwards shows which copy's progress
// reached the game. Damage is done while the save is closed, so the next Open is what meets it.
class SaveFileRecovery : public Testing::SaveTest {
 protected:
  // Writes a save of `gold` gold twice, so both the file and its backup exist (the backup
  // holding `backupGold`), then closes it.
  void WriteSaves(int backupGold, int gold) {
    // Fresh requires a directory without a save, so a test that calls this in a loop must empty
    // the directory first. A failed ASSERT here leaves only this helper, not the calling test.
    ASSERT_EQ(Open().outcome, Outcome::Fresh);
    PlayerData d;
    d.Reset(config);
    d.isFirstEnterGame = false;
    d.goldCoin = backupGold;
    // Gold is stored under its own key and the draw count inside the record, so giving both the
    // same number lets a test see that the two came from the same copy.
    d.curTotalDrawCount = backupGold;
    ASSERT_TRUE(d.Save());
    d.goldCoin = gold;
    d.curTotalDrawCount = gold;
    // The second save turns the first into the backup: WriteSaves(100, 200) leaves 200 in the main
    // file and 100 in the backup.
    ASSERT_TRUE(d.Save());
    Close();
  }

  // The main file's JSON with the record changed by `edit`.
  void EditMainRecord(const std::function<void(nlohmann::json& record)>& edit) {
    // The main file must still be valid JSON here, because parse throws otherwise. The edit works
    // on a reference into the parsed file, so the currencies beside the record are written back
    // unchanged.
    nlohmann::json file = nlohmann::json::parse(Testing::ReadBytes(MainFile()));
    edit(file["GameData"]["value"]);
    Testing::WriteBytes(MainFile(), file.dump());
  }

  std::filesystem::path Kept(const std::string& suffix = "unreadable") const {
    return dir / (std::string(SaveManager::kFileName) + "." + suffix);
  }

  // Counts matching lines instead of only finding one, so a message logged twice fails the test
  // too.
  static int LinesWith(const Ember::LogCapture& log, std::string_view fragment) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }
};

// Each kind of damage, with a good backup beside it: the backup's progress is loaded and the
// damaged file is kept byte for byte.
TEST_F(SaveFileRecovery, TheBackupTakesOverFromADamagedFileWhichIsKept) {
  // The damages run later, one per pass of the loop. The first two break the JSON itself; the rest
  // parse but do not fit the schema, such as 40000 against a 16-bit limit of 32767. The garbage
  // row passes its length of 10 because its first byte is a NUL, which would otherwise end the
  // string.
  const std::vector<std::pair<const char*, std::function<void()>>> damages = {
      {"truncated",
       [this] {
         std::string bytes = Testing::ReadBytes(MainFile());
         Testing::WriteBytes(MainFile(), bytes.substr(0, bytes.size() / 2));
       }},
      {"garbage", [this] { Testing::WriteBytes(MainFile(), std::string("\x00\xff\x13garbage", 10)); }},
      {"GameData of another type",
       [this] { Testing::WriteBytes(MainFile(), R"({"GameData": {"type": "int", "value": 3}})"); }},
      {"GoldCoin of another type",
       [this] {
         nlohmann::json file = nlohmann::json::parse(Testing::ReadBytes(MainFile()));
         // The record stays intact here, so one bad currency entry is enough to reject the whole
         // main file.
         file["GoldCoin"] = {{"type", "string"}, {"value", "lots"}};
         Testing::WriteBytes(MainFile(), file.dump());
       }},
      {"a record field of the wrong type",
       [this] {
         // Nested records are stored by position, as in [[3, [true]]]; here the week number is a
         // string instead of a number.
         EditMainRecord([](nlohmann::json& r) { r["logDataStateList"] = nlohmann::json::parse(R"([["1", [true]]])"); });
       }},
      {"a nested record with an extra field",
       [this] { EditMainRecord([](nlohmann::json& r) { r["logInTime"].push_back(0); }); }},
      {"a nested record written by name",
       [this] {
         EditMainRecord([](nlohmann::json& r) {
           r["logDataStateList"] = nlohmann::json::parse(R"([{"weekId": 1, "oneWeekLogState": []}])");
         });
       }},
      {"a record field missing", [this] { EditMainRecord([](nlohmann::json& r) { r.erase("curDrawPoolID"); }); }},
      {"an int beyond 32 bits", [this] { EditMainRecord([](nlohmann::json& r) { r["endlessKillNum"] = 1LL << 40; }); }},
      {"an enumeration value it does not have",
       [this] { EditMainRecord([](nlohmann::json& r) { r["qualityLevel"] = 4; }); }},
      {"a time stamp beyond 16 bits", [this] { EditMainRecord([](nlohmann::json& r) { r["logInTime"][0] = 40000; }); }},
  };
  for (const auto& [what, damage] : damages) {
    SCOPED_TRACE(what);
    // A kept file from the previous row would push this row's to the next free name, and
    // WriteSaves needs an empty directory.
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directories(dir.Path());
    WriteSaves(100, 200);
    damage();
    const std::string damaged = Testing::ReadBytes(MainFile());

    Ember::LogCapture log;
    SaveManager::OpenResult opened = Open();
    EXPECT_EQ(opened.outcome, Outcome::RecoveredFromBackup);
    // Stops the test before the next line dereferences an empty optional.
    ASSERT_TRUE(opened.keptAs);
    EXPECT_EQ(*opened.keptAs, Kept());
    EXPECT_EQ(Testing::ReadBytes(Kept()), damaged);
    EXPECT_EQ(LinesWith(log, "its backup is used; the unreadable file is kept as"), 1);

    PlayerData d;
    d.Load(config);
    // 100 is the backup's number; 200 would mean that something of the damaged main file was used.
    EXPECT_EQ(d.goldCoin, 100);
    EXPECT_EQ(d.curTotalDrawCount, 100);
    EXPECT_FALSE(d.isFirstEnterGame);

    // The next save writes a good file and leaves the kept one alone.
    d.goldCoin = 300;
    ASSERT_TRUE(d.Save());
    EXPECT_EQ(Testing::ReadBytes(Kept()), damaged);
    Close();
    // Loaded shows that the recovery is over: the save of 300 put a readable main file back in
    // place.
    EXPECT_EQ(Open().outcome, Outcome::Loaded);
    EXPECT_EQ(SaveManager::LoadGoldCoin(), 300);
    Close();
  }
}

TEST_F(SaveFileRecovery, WithoutAReadableBackupANewPlayerStartsAndBothFilesAreKept) {
  const std::vector<std::pair<const char*, std::function<void()>>> damages = {
      {"both truncated",
       [this] {
         Testing::WriteBytes(MainFile(), "{\"GameData\": {\"ty");
         Testing::WriteBytes(BackupFile(), "{");
       }},
      {"main with a broken record, backup garbage",
       [this] {
         // The version is a string in a good record, so a number makes the record unreadable while
         // the file still parses.
         EditMainRecord([](nlohmann::json& r) { r["versionId"] = 5; });
         Testing::WriteBytes(BackupFile(), "garbage");
       }},
      {"both with broken records",
       [this] {
         EditMainRecord([](nlohmann::json& r) { r["isBuy"] = true, r["dailyShopItemList"] = 3; });
         // WriteSaves has already made a backup, so without overwrite_existing this copy would
         // fail.
         std::filesystem::copy_file(MainFile(), BackupFile(), std::filesystem::copy_options::overwrite_existing);
       }},
  };
  for (const auto& [what, damage] : damages) {
    SCOPED_TRACE(what);
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directories(dir.Path());
    WriteSaves(100, 200);
    damage();
    const std::string main = Testing::ReadBytes(MainFile());
    const std::string backup = Testing::ReadBytes(BackupFile());

    Ember::LogCapture log;
    SaveManager::OpenResult opened = Open();
    EXPECT_EQ(opened.outcome, Outcome::StartedOver);
    // Writing is allowed although nothing could be read, because both bad files were moved out of
    // the way first.
    EXPECT_TRUE(opened.writable);
    EXPECT_EQ(Testing::ReadBytes(Kept()), main);
    EXPECT_EQ(Testing::ReadBytes(dir / "save.json.bak.unreadable"), backup);
    EXPECT_EQ(LinesWith(log, "starting as a new player; the unreadable file is kept as"), 1);

    PlayerData d;
    d.Load(config);
    // WriteSaves stored false, so true can only come from a fresh start.
    EXPECT_TRUE(d.isFirstEnterGame);
    EXPECT_EQ(d.goldCoin, 0);

    d.goldCoin = 5;
    ASSERT_TRUE(d.Save());
    EXPECT_EQ(Testing::ReadBytes(Kept()), main) << "never overwritten";
    Close();
  }
}

TEST_F(SaveFileRecovery, AnotherUnreadableFileIsKeptUnderTheNextFreeName) {
  Testing::WriteBytes(MainFile(), "first broken");
  // This open moves the first file aside, which takes the plain name and leaves the main path free
  // for the second one.
  ASSERT_EQ(Open().outcome, Outcome::StartedOver);
  Close();
  Testing::WriteBytes(MainFile(), "second broken");
  SaveManager::OpenResult second = Open();
  ASSERT_EQ(second.outcome, Outcome::StartedOver);
  EXPECT_EQ(second.keptAs, Kept("unreadable-2"));
  EXPECT_EQ(Testing::ReadBytes(Kept()), "first broken");
  EXPECT_EQ(Testing::ReadBytes(Kept("unreadable-2")), "second broken");
}

TEST_F(SaveFileRecovery, AFileThatCannotBeMovedAsideIsNeverWrittenOver) {
  WriteSaves(100, 200);
  EditMainRecord([](nlohmann::json& r) { r["curHp"] = "x", r["weekID"] = "x"; });
  std::filesystem::remove(BackupFile());
  const std::string damaged = Testing::ReadBytes(MainFile());
  // Set only after WriteSaves, so the setup saves do not run into the fault.
  fs.Inject({.op = Testing::FsOp::Rename, .pathEnding = SaveManager::kFileName, .times = -1});

  Ember::LogCapture log;
  SaveManager::OpenResult opened = Open();
  EXPECT_EQ(opened.outcome, Outcome::StartedOver);
  EXPECT_FALSE(opened.writable);
  PlayerData d;
  d.Load(config);
  EXPECT_TRUE(d.isFirstEnterGame) << "nothing of the unreadable file is used";
  EXPECT_EQ(d.goldCoin, 0);

  // With the fault gone, a rename could succeed again, so the refusals below come from the state
  // that Open left behind and not from a failing file operation.
  fs.ClearFaults();
  EXPECT_FALSE(d.Save());
  EXPECT_FALSE(SaveManager::SaveCurrency(1, 2));
  EXPECT_EQ(Testing::ReadBytes(MainFile()), damaged);
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, "refused"));
}

TEST_F(SaveFileRecovery, WithAGoodBackupButAMainFileThatCannotBeMovedNothingIsWritten) {
  struct Row {
    const char* what;
    bool storeCanParse;  // a broken record (the store reads it) or a broken file (it does not)
    Outcome outcome;
    bool usesBackup;
  };
  // A broken file makes the store fall back to the backup by itself, giving 100 gold. A broken
  // record is found only after the store has read the main file, and since that file cannot be
  // moved aside the backup is not used, giving 0.
  const Row rows[] = {
      {"broken file: the store reads the backup", false, Outcome::RecoveredFromBackup, true},
      {"broken record: nothing read is trusted", true, Outcome::StartedOver, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directories(dir.Path());
    WriteSaves(100, 200);
    if (row.storeCanParse) {
      EditMainRecord([](nlohmann::json& r) { r["weekID"] = "x"; });
    } else {
      Testing::WriteBytes(MainFile(), "{\"GameData\"");
    }
    const std::string main = Testing::ReadBytes(MainFile());
    const std::string backup = Testing::ReadBytes(BackupFile());
    fs.Inject({.op = Testing::FsOp::Rename, .pathEnding = SaveManager::kFileName, .times = -1});

    Ember::LogCapture log;
    SaveManager::OpenResult opened = Open();
    EXPECT_EQ(opened.outcome, row.outcome);
    EXPECT_FALSE(opened.writable);
    EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, "nor moved aside"));
    PlayerData d;
    d.Load(config);
    EXPECT_EQ(d.goldCoin, row.usesBackup ? 100 : 0);

    // Also needed for the next row, whose WriteSaves must be able to save.
    fs.ClearFaults();
    EXPECT_FALSE(d.Save());
    EXPECT_EQ(Testing::ReadBytes(MainFile()), main);
    EXPECT_EQ(Testing::ReadBytes(BackupFile()), backup);
    Close();
  }
}

TEST_F(SaveFileRecovery, TypeInformationInTheFileDoesNotChooseWhatIsBuilt) {
  WriteSaves(100, 200);
  // A field that would name a type to build is ignored; the fixed schema builds the same record.
  EditMainRecord([](nlohmann::json& r) {
    // An unknown key in the record is tolerated, unlike an extra element in a nested record, which
    // is stored by position.
    r["$type"] = "Vesmark.SomethingElse, Other";
    r["logDataStateList"] = nlohmann::json::parse("[[3, [true]]]");
  });
  ASSERT_EQ(Open().outcome, Outcome::Loaded);
  std::optional<SaveManager::SaveData> record = SaveManager::LoadGameData();
  ASSERT_TRUE(record);
  ASSERT_EQ(record->logDataStateList.size(), 1u);
  EXPECT_EQ(record->logDataStateList[0].weekId, 3);
  // 200 is the main file's number, so the edited record was read and not the backup's 100.
  EXPECT_EQ(record->curTotalDrawCount, 200);
}

TEST_F(SaveFileRecovery, OneSaveWritesTheRecordAndBothCurrenciesInOneReplacement) {
  ASSERT_EQ(Open().outcome, Outcome::Fresh);
  PlayerData d;
  d.Reset(config);
  d.goldCoin = 10;
  d.developPoint = 20;
  d.curTotalDrawCount = 1;
  ASSERT_TRUE(d.Save());

  // The counter also includes the first save's write, so only the difference is compared.
  const int writesBefore = fs.CountCalls(Testing::FsOp::Write);
  d.goldCoin = 11;
  d.developPoint = 21;
  d.curTotalDrawCount = 2;
  ASSERT_TRUE(d.Save());
  EXPECT_EQ(fs.CountCalls(Testing::FsOp::Write) - writesBefore, 1)
      << "one file written for the record and both currencies";

  // A save that fails at its write leaves the previous moment whole: record and currencies.
  fs.Inject({.op = Testing::FsOp::Write, .pathEnding = ".tmp", .times = -1});
  // The fault hits the temporary file, so the save fails before the main file is replaced.
  d.goldCoin = 12;
  d.developPoint = 22;
  d.curTotalDrawCount = 3;
  {
    Ember::LogCapture log;
    EXPECT_FALSE(d.Save());
  }
  fs.ClearFaults();
  // d already holds 3, but the store still answers with 2, the last count that was really written.
  EXPECT_EQ(SaveManager::LoadGameData()->curTotalDrawCount, 2) << "what the run reads agrees with the disk";
  Close();
  ASSERT_EQ(Open().outcome, Outcome::Loaded);
  // Reopening reads from disk: 11, 21 and 2 all belong to the second save, with nothing mixed in
  // from the failed third one.
  EXPECT_EQ(SaveManager::LoadGoldCoin(), 11);
  EXPECT_EQ(SaveManager::LoadDevelopPoint(), 21);
  EXPECT_EQ(SaveManager::LoadGameData()->curTotalDrawCount, 2);
}

TEST_F(SaveFileRecovery, WithoutAnOpenFileWritesAreRefusedAndReadsFindNothing) {
  Ember::LogCapture log;
  PlayerData d;
  d.Reset(config);
  EXPECT_FALSE(d.Save());
  EXPECT_FALSE(SaveManager::LoadGameData());
  // A missing record shows as an empty optional, but a currency reads as plain 0, which looks the
  // same as having no gold.
  EXPECT_EQ(SaveManager::LoadGoldCoin(), 0);
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, "no save file is open"));
}

}  // namespace
}  // namespace Vesmark
