/*
 * Checks the save store's promises when files are damaged or disk operations fail. Most tests
 * write two saves, so that main and backup differ, then damage a file or inject a fault, and
 * compare three things: what the store reports, what it holds in memory, and what a newly opened
 * store reads from disk. The log is checked too, since a failure has to name the file and the
 * reason. Later tests cover the unreadable state, moving bad files aside, the reader's limits, and
 * how many reads a save costs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/SaveFileStore.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

namespace Ember {
namespace {

using Testing::FaultyFileSystem;
using Testing::FsFault;
using Testing::FsOp;
using Testing::ReadBytes;
using Testing::TempFolder;
using Testing::WriteBytes;
using Status = SaveFileStore::Status;

// A store over the real disk in a temporary folder, reached through a file system that can be
// told to fail.
class SaveStoreFixture : public ::testing::Test {
 protected:
  // TempFolder makes the parent, not this subfolder. Tests that write files by hand before a store
  // has opened must create it first.
  std::filesystem::path Folder() const { return folder_ / "user"; }
  std::filesystem::path MainPath() const { return Folder() / "save.json"; }
  std::filesystem::path BackupPath() const { return Folder() / "save.json.bak"; }
  std::vector<std::string> Names() const { return Testing::FolderNames(Folder()); }
  // Drops the result of Open, so a test that cares about the outcome asks GetStatus afterwards.
  SaveFileStore OpenStore() {
    SaveFileStore store(faulty_, Folder());
    store.Open();
    return store;
  }
  // Leaves main holding gold=2 and the backup gold=1.
  void WriteTwoGenerations() {
    // The first save creates main with gold=1; the second turns that file into the backup and
    // writes gold=2 with a name. The key name therefore exists in main alone, and tests use it to
    // tell which file was read. A failed ASSERT here leaves this helper but not the calling test.
    SaveFileStore store = OpenStore();
    ASSERT_TRUE(store.Save("gold", 1));
    ASSERT_TRUE(store.SaveMany({{"gold", 2}, {"name", "老兵"}}));
    ASSERT_EQ(ReadBytes(BackupPath()).find("\"name\""), std::string::npos);
  }

  // Members are built in the order they are declared, so real_ has to stay above faulty_, which is
  // built from it.
  TempFolder folder_;
  RealFileSystem real_;
  FaultyFileSystem faulty_{real_};
  LogCapture log_;
};

// The three empty classes add no behaviour; they group the tests under separate suite names.
class SaveFileStoreOpen : public SaveStoreFixture {};
class SaveFileStoreWrite : public SaveStoreFixture {};
class SaveFileStoreUnreadable : public SaveStoreFixture {};

TEST_F(SaveFileStoreOpen, StartsFreshAndCreatesFolder) {
  SaveFileStore store(faulty_, Folder());
  EXPECT_EQ(store.GetStatus(), Status::NotOpened);
  EXPECT_EQ(store.Open(), Status::Fresh);
  EXPECT_TRUE(std::filesystem::is_directory(Folder()));
  EXPECT_FALSE(store.Exists("gold"));
  EXPECT_TRUE(store.Keys().empty());
  // A first launch with no files is normal and must log neither a warning nor an error.
  EXPECT_EQ(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 0);
}

TEST_F(SaveFileStoreOpen, RoundTripsEveryTypeThroughTheFile) {
  nlohmann::json record = {{"level", 7}, {"vehicle", "猛虎"}, {"stars", {3, 2, 0}}};
  // The values sit at the edges of each type: both ends of the 64-bit range, a number that 32 bits
  // would cut, 0.1 which has no exact binary form, and the smallest positive double. The quoted
  // text needs escaping, and one key is itself not ASCII.
  const std::vector<SaveEntry> entries = {
      {.key = "int.max", .value = std::numeric_limits<std::int64_t>::max()},
      {.key = "int.min", .value = std::numeric_limits<std::int64_t>::min()},
      {.key = "int.beyond32", .value = std::int64_t{1} << 40},
      {.key = "int.zero", .value = 0},
      {.key = "float", .value = 0.1},
      {.key = "float.tiny", .value = 5e-324},
      {.key = "float.whole", .value = 3.0},  // must not come back as an int
      {.key = "bool.true", .value = true},
      {.key = "bool.false", .value = false},
      {.key = "text.chinese", .value = "装甲战车：第一章「黎明」"},
      {.key = "text.empty", .value = ""},
      {.key = "text.quotes", .value = "line\n\"quoted\"\t\\"},
      {.key = "record", .value = SaveValue::Json(record)},
      {.key = "record.null", .value = SaveValue::Json(nullptr)},
      {.key = "钥匙", .value = "中文的键"},
  };
  {
    SaveFileStore store = OpenStore();
    ASSERT_TRUE(store.SaveMany(entries));
  }
  SaveFileStore reopened = OpenStore();
  ASSERT_EQ(reopened.GetStatus(), Status::Loaded);
  // Equal counts together with the loop over the entries show that no key was lost and none was
  // added.
  ASSERT_EQ(reopened.Keys().size(), entries.size());
  for (const SaveEntry& entry : entries) {
    SCOPED_TRACE(entry.key);
    ASSERT_EQ(reopened.TypeOf(entry.key), entry.value.Type());
    // Branches on the type of the entry that was written, so the accessor dereferenced in a case
    // matches what that entry holds. Floats are compared exactly, which requires the file to keep
    // every bit.
    switch (entry.value.Type()) {
      case SaveValueType::Int:
        EXPECT_EQ(reopened.LoadInt(entry.key), *entry.value.AsInt());
        break;
      case SaveValueType::Float:
        EXPECT_EQ(reopened.LoadFloat(entry.key), *entry.value.AsFloat());
        break;
      case SaveValueType::Bool:
        EXPECT_EQ(reopened.LoadBool(entry.key), *entry.value.AsBool());
        break;
      case SaveValueType::String:
        EXPECT_EQ(reopened.LoadString(entry.key), *entry.value.AsString());
        break;
      case SaveValueType::Json:
        EXPECT_EQ(reopened.LoadJson(entry.key), *entry.value.AsJson());
        break;
    }
  }
  // The text is stored as UTF-8, readable in the file itself.
  EXPECT_NE(ReadBytes(MainPath()).find("装甲战车"), std::string::npos);
}

TEST_F(SaveFileStoreOpen, WrongTypeGivesNothingAndNamesFileKeyAndTypes) {
  SaveFileStore store = OpenStore();
  ASSERT_TRUE(store.Save("gold", 5));
  // An int is not converted to a float, even though 5 would fit. Each mismatched load logs one
  // warning, which makes two here.
  EXPECT_EQ(store.LoadFloat("gold"), std::nullopt);
  EXPECT_EQ(store.LoadString("gold"), std::nullopt);
  ASSERT_EQ(log_.Count(LogLevel::Warning), 2);
  // The first warning comes from LoadFloat, which is why the line must name float as the wanted
  // type.
  std::string line = log_.Texts(LogLevel::Warning)[0];
  for (const std::string& part :
       {MainPath().string(), std::string("'gold'"), std::string("int"), std::string("float")}) {
    EXPECT_NE(line.find(part), std::string::npos) << line << " lacks " << part;
  }
  log_.Clear();
  // A missing key also gives nothing but is no mistake, so it stays silent, unlike a wrong type.
  EXPECT_EQ(store.LoadInt("absent"), std::nullopt);
  EXPECT_EQ(store.LoadInt("gold"), 5);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

// Each row damages the main file after two good writes; the backup must give the older values.
TEST_F(SaveFileStoreOpen, FallsBackToBackupWhenMainIsBroken) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;
  };
  // The rows go from files that are not JSON, through JSON of the wrong shape, to a file that is
  // gone. The garbage row passes its length, 3 raw bytes plus 7 letters, because the leading zero
  // byte would otherwise end the string at once. The number in the row beyond 64 bits is 2 to the
  // power 63, one more than the largest signed value.
  const Case cases[] = {
      {.what = "truncated mid-file",
       .damage = [](const auto& p) { WriteBytes(p, ReadBytes(p).substr(0, ReadBytes(p).size() / 2)); }},
      {.what = "empty", .damage = [](const auto& p) { WriteBytes(p, ""); }},
      {.what = "garbage bytes", .damage = [](const auto& p) { WriteBytes(p, std::string("\x00\xff\x13garbage", 10)); }},
      {.what = "not an object", .damage = [](const auto& p) { WriteBytes(p, "[1, 2, 3]"); }},
      {.what = "bare value instead of {type, value}", .damage = [](const auto& p) { WriteBytes(p, R"({"gold": 5})"); }},
      {.what = "unknown type",
       .damage = [](const auto& p) { WriteBytes(p, R"({"gold": {"type": "integer", "value": 5}})"); }},
      {.what = "value of the wrong type",
       .damage = [](const auto& p) { WriteBytes(p, R"({"gold": {"type": "int", "value": "5"}})"); }},
      {.what = "int beyond 64 bits",
       .damage = [](const auto& p) { WriteBytes(p, R"({"gold": {"type": "int", "value": 9223372036854775808}})"); }},
      {.what = "missing while the backup exists", .damage = [](const auto& p) { std::filesystem::remove(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each row from nothing, so that files left by the row before cannot supply the values.
    std::filesystem::remove_all(Folder());
    WriteTwoGenerations();
    c.damage(MainPath());
    log_.Clear();

    SaveFileStore store = OpenStore();
    EXPECT_EQ(store.GetStatus(), Status::LoadedFromBackup);
    EXPECT_EQ(store.LoadInt("gold"), 1);
    // The key name was in the damaged main file alone. Its absence shows that the backup is used
    // as a whole and not mixed with parts of main.
    EXPECT_FALSE(store.Exists("name"));
    // One fallback gives one warning, and that line names both the broken file and the one used
    // instead.
    ASSERT_EQ(log_.Count(LogLevel::Warning), 1);
    std::string line = log_.Texts(LogLevel::Warning)[0];
    EXPECT_NE(line.find(MainPath().string()), std::string::npos) << line;
    EXPECT_NE(line.find(BackupPath().string()), std::string::npos) << line;
  }
}

TEST_F(SaveFileStoreOpen, FallsBackToBackupWhenMainCannotBeRead) {
  WriteTwoGenerations();
  // The fault matches by the end of the path: save.json.bak ends differently, so the backup can
  // still be read.
  faulty_.Inject({.op = FsOp::Read, .pathEnding = "save.json"});
  SaveFileStore store = OpenStore();
  EXPECT_EQ(store.GetStatus(), Status::LoadedFromBackup);
  EXPECT_EQ(store.LoadInt("gold"), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "injected read fault"));
}

TEST_F(SaveFileStoreOpen, SaveAfterFallbackKeepsTheGoodBackup) {
  WriteTwoGenerations();
  // A normal save turns the current main file into the backup. Here main is broken, and doing so
  // would destroy the one good copy.
  WriteBytes(MainPath(), "{ broken");
  SaveFileStore store = OpenStore();
  ASSERT_EQ(store.GetStatus(), Status::LoadedFromBackup);
  ASSERT_TRUE(store.Save("gold", 3));
  // The save has put a good main file in place, so the store no longer counts as running from the
  // backup.
  EXPECT_EQ(store.GetStatus(), Status::Loaded);
  // The broken file was not made the backup: the backup still reads as gold=1.
  EXPECT_NE(ReadBytes(BackupPath()).find("\"value\":1"), std::string::npos) << ReadBytes(BackupPath());
  EXPECT_EQ(OpenStore().LoadInt("gold"), 3);
}

// Every way a single write can fail must leave the previous save on disk, whole, and the store
// holding what the disk holds.
TEST_F(SaveFileStoreWrite, KeepsPreviousFileWhenAStepFails) {
  struct Case {
    const char* what;
    FsFault fault;
  };
  // The rows cover the steps of one save: the new contents are written to save.json.tmp, flushed
  // and renamed over save.json, while the old file becomes the backup by a link and a rename from
  // save.json.bak.tmp. The first row lets 17 bytes through before it fails, which leaves a partial
  // temporary file to deal with.
  const Case cases[] = {
      {.what = "write fails midway", .fault = {.op = FsOp::Write, .pathEnding = "save.json.tmp", .writeBytes = 17}},
      {.what = "write fails at once", .fault = {.op = FsOp::Write, .pathEnding = "save.json.tmp"}},
      {.what = "flush of the new file fails", .fault = {.op = FsOp::SyncFile, .pathEnding = "save.json.tmp"}},
      {.what = "linking the backup fails", .fault = {.op = FsOp::Link}},
      {.what = "renaming the backup fails", .fault = {.op = FsOp::Rename, .pathEnding = "save.json.bak.tmp"}},
      {.what = "renaming over the main file fails", .fault = {.op = FsOp::Rename, .pathEnding = "save.json.tmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Folder());
    WriteTwoGenerations();
    // The store opens before the fault is set, so the fault meets the save and not the opening.
    SaveFileStore store = OpenStore();
    faulty_.ClearFaults();
    faulty_.Inject(c.fault);
    log_.Clear();

    EXPECT_FALSE(store.Save("gold", 999));
    // One fired fault shows that the save really reached the step in this row and did not fail for
    // another reason.
    EXPECT_EQ(faulty_.FaultsFired(), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, MainPath().string()));
    EXPECT_EQ(store.LoadInt("gold"), 2) << "memory must match the file";
    // The exact list proves that a failed save cleans up its temporary files and leaves both names
    // in place.
    EXPECT_EQ(Names(), (std::vector<std::string>{"save.json", "save.json.bak"}));
    // The fault is lifted so that the second store shows the true state of the disk.
    faulty_.ClearFaults();
    SaveFileStore reopened = OpenStore();
    EXPECT_EQ(reopened.GetStatus(), Status::Loaded);
    EXPECT_EQ(reopened.LoadInt("gold"), 2);
    EXPECT_EQ(reopened.LoadString("name"), "老兵");
  }
}

TEST_F(SaveFileStoreWrite, ReportsFailureWhenOnlyTheFolderFlushFails) {
  WriteTwoGenerations();
  SaveFileStore store = OpenStore();
  // The folder flush makes the renames durable and comes after them. When it fails, the new
  // contents are already under the main name, but a power loss could still undo that.
  faulty_.Inject({.op = FsOp::SyncDirectory});
  // A false result therefore does not always mean that the old value is still there: here Save
  // returns false and yet gold is 7.
  EXPECT_FALSE(store.Save("gold", 7));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "not confirmed"));
  // The file was replaced, so memory follows it.
  EXPECT_EQ(store.LoadInt("gold"), 7);
  EXPECT_EQ(OpenStore().LoadInt("gold"), 7);
}

TEST_F(SaveFileStoreWrite, SaveManyWritesAllKeysInOneReplacementOrNone) {
  WriteTwoGenerations();
  SaveFileStore store = OpenStore();
  nlohmann::json record = {{"chapter", 2}};
  // This ending matches the temporary main file but not save.json.bak.tmp, so the save fails at
  // its last rename, after the new contents were written.
  faulty_.Inject({.op = FsOp::Rename, .pathEnding = "save.json.tmp"});
  EXPECT_FALSE(store.SaveMany({{"record", SaveValue::Json(record)}, {"gold", 50}, {"gems", 3}}));
  SaveFileStore onDisk = OpenStore();
  // Checks the store that failed and a newly opened one, because neither memory nor disk may hold
  // some of the three keys without the others.
  for (const SaveFileStore* view : {&store, &onDisk}) {
    EXPECT_EQ(view->LoadInt("gold"), 2);
    EXPECT_FALSE(view->Exists("record"));
    EXPECT_FALSE(view->Exists("gems"));
  }

  faulty_.ClearFaults();
  // The failed attempt above also made calls, so the record is emptied before counting.
  faulty_.ClearCalls();
  ASSERT_TRUE(store.SaveMany({{"record", SaveValue::Json(record)}, {"gold", 50}, {"gems", 3}, {"gold", 60}}));
  // The one write is the new file with all its keys; the backup is not written out a second time.
  EXPECT_EQ(faulty_.CountCalls(FsOp::Write), 1);
  EXPECT_EQ(faulty_.CountCalls(FsOp::Rename), 2);  // the backup, then the main file
  SaveFileStore reopened = OpenStore();
  EXPECT_EQ(reopened.LoadJson("record"), record);
  EXPECT_EQ(reopened.LoadInt("gold"), 60);  // listed twice: the last wins
  EXPECT_EQ(reopened.LoadInt("gems"), 3);
  // SaveMany changes the keys it is given and keeps the rest, so the name from the earlier save is
  // still there.
  EXPECT_EQ(reopened.LoadString("name"), "老兵");
}

TEST_F(SaveFileStoreWrite, RefusesValuesTheFileCannotHold) {
  WriteTwoGenerations();
  std::string before = ReadBytes(MainPath());
  SaveFileStore store = OpenStore();
  // JSON has no form for NaN or infinity, so these values could not be read back as they were.
  EXPECT_FALSE(store.Save("speed", std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(store.Save("speed", std::numeric_limits<double>::infinity()));
  // The bytes FF and FE cannot occur in UTF-8. The key below is a lead byte with no byte after it,
  // so keys are checked as well as values.
  EXPECT_FALSE(store.Save("name", std::string("\xff\xfe broken")));
  EXPECT_FALSE(store.Save(std::string("\xc3"), 1));
  EXPECT_EQ(log_.Count(LogLevel::Error), 4);
  EXPECT_FALSE(store.Exists("speed"));
  // The refusal comes before memory changes, so the old name is kept and the file stays the same
  // byte for byte.
  EXPECT_EQ(store.LoadString("name"), "老兵");
  EXPECT_EQ(ReadBytes(MainPath()), before);
}

TEST_F(SaveFileStoreWrite, RefusesToWriteBeforeOpen) {
  WriteTwoGenerations();
  std::string before = ReadBytes(MainPath());
  SaveFileStore store(faulty_, Folder());
  // A store that has not been opened does not know what the file holds. Writing now would replace
  // it with gold alone and lose the name.
  EXPECT_FALSE(store.Save("gold", 0));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "not opened"));
  EXPECT_EQ(ReadBytes(MainPath()), before);
}

TEST_F(SaveFileStoreWrite, DeleteKeyAndDeleteFile) {
  WriteTwoGenerations();
  SaveFileStore store = OpenStore();
  ASSERT_TRUE(store.DeleteKey("name"));
  // Deleting a key that is not there succeeds, because the wanted result already holds.
  EXPECT_TRUE(store.DeleteKey("never-there"));
  EXPECT_FALSE(OpenStore().Exists("name"));
  EXPECT_EQ(OpenStore().LoadInt("gold"), 2);

  ASSERT_TRUE(store.DeleteFile());
  EXPECT_EQ(store.GetStatus(), Status::Fresh);
  EXPECT_FALSE(store.Exists("gold"));
  // Both files have to go. If the backup stayed, the next Open would load it and bring the deleted
  // progress back.
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(OpenStore().GetStatus(), Status::Fresh);
}

TEST_F(SaveFileStoreWrite, FailedDeleteKeepsTheMainFile) {
  WriteTwoGenerations();
  SaveFileStore store = OpenStore();
  // The ending matches the main file but not the backup, so the delete fails exactly at save.json.
  faulty_.Inject({.op = FsOp::Remove, .pathEnding = "save.json"});
  EXPECT_FALSE(store.DeleteFile());
  // While the main file is still on disk, the store keeps its values in memory, in step with a new
  // launch.
  EXPECT_EQ(store.LoadInt("gold"), 2);
  faulty_.ClearFaults();
  EXPECT_EQ(OpenStore().LoadInt("gold"), 2);
}

// Both files broken: nothing may be touched until the caller decides.
class SaveFileStoreBothBroken : public SaveFileStoreUnreadable {
 protected:
  // Writes a save cut off in the middle of a key, and a backup that is not JSON. The folder is
  // created here because no store has opened yet. FailedPreserveStaysUnreadable calls this again
  // for each row to restore both files.
  void SetUp() override {
    std::filesystem::create_directories(Folder());
    WriteBytes(MainPath(), "{\"gold\": {\"type\": \"int\", \"val");
    WriteBytes(BackupPath(), "not json at all");
  }
  void ExpectUntouched() {
    EXPECT_EQ(ReadBytes(MainPath()), "{\"gold\": {\"type\": \"int\", \"val");
    EXPECT_EQ(ReadBytes(BackupPath()), "not json at all");
    // Comparing the names as well catches stray temporary files or copies moved aside.
    EXPECT_EQ(Names(), (std::vector<std::string>{"save.json", "save.json.bak"}));
  }
};

TEST_F(SaveFileStoreBothBroken, ReportsUnreadableAndTouchesNothing) {
  SaveFileStore store = OpenStore();
  EXPECT_EQ(store.GetStatus(), Status::Unreadable);
  // With a usable backup this would be a warning. Nothing can be loaded here, so it is an error,
  // and one line names both files.
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  std::string line = log_.Texts(LogLevel::Error)[0];
  EXPECT_NE(line.find(MainPath().string()), std::string::npos) << line;
  EXPECT_NE(line.find(BackupPath().string()), std::string::npos) << line;
  EXPECT_EQ(store.LoadInt("gold"), std::nullopt);
  ExpectUntouched();
}

TEST_F(SaveFileStoreBothBroken, RefusesEveryWriteUntilPreserved) {
  SaveFileStore store = OpenStore();
  // Opening has already logged an error, so it is cleared and the three refusals can be counted
  // alone.
  log_.Clear();
  EXPECT_FALSE(store.Save("gold", 1));
  EXPECT_FALSE(store.SaveMany({{"gold", 1}}));
  // On a healthy store, deleting an absent key succeeds. The refusal here shows that the
  // unreadable state is checked first.
  EXPECT_FALSE(store.DeleteKey("gold"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 3);
  // The message names the call that leads out of this state, so the log tells the caller what to
  // do.
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "PreserveUnreadable"));
  ExpectUntouched();
}

TEST_F(SaveFileStoreBothBroken, PreserveMovesBothAsideThenWritesWork) {
  SaveFileStore store = OpenStore();
  Result<std::filesystem::path> moved = store.PreserveUnreadable("unreadable-20261226");
  ASSERT_TRUE(moved.ok());
  // The suffix is added to both names, and the returned path is the one for the main file.
  EXPECT_EQ(moved.value(), Folder() / "save.json.unreadable-20261226");
  EXPECT_EQ(ReadBytes(moved.value()), "{\"gold\": {\"type\": \"int\", \"val");
  EXPECT_EQ(ReadBytes(Folder() / "save.json.bak.unreadable-20261226"), "not json at all");
  // Once both names are free the store counts as new, and saving is allowed again.
  EXPECT_EQ(store.GetStatus(), Status::Fresh);

  ASSERT_TRUE(store.Save("gold", 10));
  SaveFileStore reopened = OpenStore();
  EXPECT_EQ(reopened.GetStatus(), Status::Loaded);
  EXPECT_EQ(reopened.LoadInt("gold"), 10);
}

TEST_F(SaveFileStoreBothBroken, PreserveNeverReplacesAnEarlierPreservedFile) {
  // Takes the suffix for the main file alone, before the store opens.
  WriteBytes(Folder() / "save.json.aside", "first casualty");
  SaveFileStore store = OpenStore();
  Result<std::filesystem::path> moved = store.PreserveUnreadable("aside");
  ASSERT_TRUE(moved.ok());
  EXPECT_EQ(moved.value(), Folder() / "save.json.aside-2");
  EXPECT_EQ(ReadBytes(Folder() / "save.json.aside"), "first casualty");
  // The name save.json.bak.aside was free, yet the backup also gets aside-2, so the two files of
  // one save keep the same suffix.
  EXPECT_EQ(ReadBytes(Folder() / "save.json.bak.aside-2"), "not json at all");
}

TEST_F(SaveFileStoreBothBroken, FailedPreserveStaysUnreadable) {
  struct Case {
    const char* what;
    const char* failingRename;  // the name being moved aside
    bool backupMoved;
  };
  // The backup moves first, so a failure never leaves the main name empty with the backup
  // still in place.
  const Case cases[] = {
      {.what = "the backup cannot move", .failingRename = "save.json.bak", .backupMoved = false},
      {.what = "the main file cannot move", .failingRename = "save.json", .backupMoved = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // A row that moved the backup leaves this file behind. If it stayed, a following row would
    // find the suffix taken and go on to aside-2. Removing a file that does not exist is no error.
    std::filesystem::remove(Folder() / "save.json.bak.aside");
    SaveFileStore store = OpenStore();
    faulty_.ClearFaults();
    faulty_.Inject({.op = FsOp::Rename, .pathEnding = c.failingRename});
    EXPECT_FALSE(store.PreserveUnreadable("aside").ok());
    // Even with the backup gone from its name, the broken main file is still in place, so the
    // store stays unreadable and refuses to write.
    EXPECT_EQ(store.GetStatus(), Status::Unreadable);
    EXPECT_FALSE(store.Save("gold", 1));
    EXPECT_EQ(ReadBytes(MainPath()), "{\"gold\": {\"type\": \"int\", \"val");
    // ReadBytes gives the text <missing> for a file that is not there, which lets one comparison
    // cover both rows.
    EXPECT_EQ(ReadBytes(BackupPath()), c.backupMoved ? "<missing>" : "not json at all");
  }
}

TEST_F(SaveFileStoreBothBroken, PreserveRejectsSuffixesThatAreNotPlainNames) {
  SaveFileStore store = OpenStore();
  // The suffix becomes part of a file name. With tmp, bak or bak.tmp the result would be a name
  // the store itself uses, such as save.json.bak, and a path with a slash would lead out of the
  // folder.
  for (const char* suffix : {"", "../elsewhere", "tmp", "bak", "bak.tmp"}) {
    SCOPED_TRACE(suffix);
    EXPECT_FALSE(store.PreserveUnreadable(suffix).ok());
  }
  ExpectUntouched();
}

TEST_F(SaveFileStoreBothBroken, DeleteFileIsAllowed) {
  SaveFileStore store = OpenStore();
  // Deleting is an explicit decision to give the files up, so it works without PreserveUnreadable,
  // and saving is possible right after it.
  ASSERT_TRUE(store.DeleteFile());
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(store.Save("gold", 1));
}

TEST_F(SaveFileStoreUnreadable, MissingMainWithBrokenBackupIsUnreadable) {
  std::filesystem::create_directories(Folder());
  WriteBytes(BackupPath(), "{");
  SaveFileStore store = OpenStore();
  // A missing main file alone would look like a first launch. The backup shows that a save once
  // existed, so the store must not start as Fresh and write over it.
  EXPECT_EQ(store.GetStatus(), Status::Unreadable);
  EXPECT_FALSE(store.Save("gold", 1));
  EXPECT_EQ(ReadBytes(BackupPath()), "{");
  // Preserving also works when there is just a backup to move.
  ASSERT_TRUE(store.PreserveUnreadable("aside").ok());
  EXPECT_EQ(ReadBytes(Folder() / "save.json.bak.aside"), "{");
}

TEST_F(SaveFileStoreUnreadable, PreserveOnAHealthyStoreDoesNothing) {
  WriteTwoGenerations();
  SaveFileStore store = OpenStore();
  // Moving files aside is meant for the unreadable state. On a loaded store it fails and leaves
  // both good files where they are.
  EXPECT_FALSE(store.PreserveUnreadable("aside").ok());
  EXPECT_EQ(Names(), (std::vector<std::string>{"save.json", "save.json.bak"}));
  EXPECT_EQ(store.GetStatus(), Status::Loaded);
}

// The one keeper of unusable saves, for the store and the game alike: which files move, under
// which name, and that the renames are flushed.
TEST_F(SaveFileStoreUnreadable, MoveSaveFilesAsideKeepsAPairUnderOneFreeName) {
  struct Case {
    const char* what;
    std::vector<std::string> before;  // each file holds its own name
    AsideFiles which;
    const char* returned;
    std::vector<std::pair<std::string, std::string>> after;  // name, contents
  };
  // The after lists are in name order because their names are compared whole with the folder
  // listing. In the last row save.json.kept is free, but save.json.bak.kept is taken by an older
  // file, so main goes to kept-2 and is not mistaken for its partner.
  const Case cases[] = {
      {.what = "both move under one suffix",
       .before = {"save.json", "save.json.bak"},
       .which = AsideFiles::MainAndBackup,
       .returned = "save.json.kept",
       .after = {{"save.json.bak.kept", "save.json.bak"}, {"save.json.kept", "save.json"}}},
      {.what = "the backup stays where it is, in use",
       .before = {"save.json", "save.json.bak"},
       .which = AsideFiles::MainOnly,
       .returned = "save.json.kept",
       .after = {{"save.json.bak", "save.json.bak"}, {"save.json.kept", "save.json"}}},
      {.what = "only a backup: where it went is returned",
       .before = {"save.json.bak"},
       .which = AsideFiles::MainAndBackup,
       .returned = "save.json.bak.kept",
       .after = {{"save.json.bak.kept", "save.json.bak"}}},
      {.what = "a suffix taken by an earlier kept backup is skipped for the main file too",
       .before = {"save.json", "save.json.bak.kept"},
       .which = AsideFiles::MainOnly,
       .returned = "save.json.kept-2",
       .after = {{"save.json.bak.kept", "save.json.bak.kept"}, {"save.json.kept-2", "save.json"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    // Writing each file's name into it shows after the move which file ended up under which name.
    for (const std::string& name : c.before) WriteBytes(Folder() / name, name);
    faulty_.ClearCalls();

    // Called without a store: the function needs just a file system and the main path, and works
    // out the backup's name itself.
    Result<std::filesystem::path> moved = MoveSaveFilesAside(faulty_, MainPath(), "kept", c.which);
    ASSERT_TRUE(moved.ok()) << moved.error();
    EXPECT_EQ(moved.value(), Folder() / c.returned);
    std::vector<std::string> names;
    for (const auto& [name, contents] : c.after) {
      names.push_back(name);
      EXPECT_EQ(ReadBytes(Folder() / name), contents) << name;
    }
    EXPECT_EQ(Names(), names);
    // One folder flush covers both renames, so it comes once for a pair as well as for a single
    // file.
    EXPECT_EQ(faulty_.CountCalls(FsOp::SyncDirectory), 1) << "the new names are flushed";
  }
}

TEST_F(SaveFileStoreUnreadable, MoveSaveFilesAsideSaysWhyItMovedNothing) {
  std::filesystem::create_directories(Folder());
  WriteBytes(MainPath(), "main");
  // With this suffix the main file would be moved to save.json.bak, the name of the backup.
  Result<std::filesystem::path> badName = MoveSaveFilesAside(faulty_, MainPath(), "bak", AsideFiles::MainOnly);
  ASSERT_FALSE(badName.ok());
  EXPECT_NE(badName.error().find("'bak' is not a plain name"), std::string::npos) << badName.error();

  faulty_.Inject({.op = FsOp::Rename, .pathEnding = "save.json"});
  Result<std::filesystem::path> failed = MoveSaveFilesAside(faulty_, MainPath(), "kept", AsideFiles::MainOnly);
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.error().find("cannot move " + MainPath().string()), std::string::npos) << failed.error();
  // After the failed rename the file is still under its old name, and nothing else has appeared.
  EXPECT_EQ(Names(), std::vector<std::string>{"save.json"});
}

}  // namespace
}  // namespace Ember

namespace Ember {
namespace {

// Groups the tests on the reader's limits and on what a save reads and writes.
class SaveFileStoreLimits : public SaveStoreFixture {};

// Files no save of ours looks like, each past one of the reader's limits: every one is broken
// (the backup is used), with one short line saying why.
TEST_F(SaveFileStoreLimits, AFilePastALimitIsBrokenAndTheLineSaysWhichShortly) {
  // This is 150,000 brackets, far less than 4 MB, so the depth limit refuses the file and not the
  // size limit.
  const std::string deep = std::string(75'000, '[') + std::string(75'000, ']');
  // The large row holds 5 times 1,048,576, or 5,242,880 characters, which is past 4 MB. In the
  // last row the repeated key sits inside the entry, so the check has to cover nested objects as
  // well as the outermost one.
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {.name = "nested 75,000 levels",
       .bytes = R"({"gold":{"type":"json","value":)" + deep + "}}",
       .reason = "nested deeper than 256 levels"},
      {.name = "larger than the size limit",
       .bytes = R"({"gold":{"type":"string","value":")" + std::string(5u << 20, 'x') + "\"}}",
       .reason = "larger than 4 MB"},
      {.name = "a key twice: the second would win silently",
       .bytes = R"({"gold":{"type":"int","value":5},"gold":{"type":"int","value":-5}})",
       .reason = "the key \"gold\" appears twice in one object"},
      {.name = "a key twice inside a value",
       .bytes = R"({"gold":{"type":"int","value":5,"value":-5}})",
       .reason = "the key \"value\" appears twice in one object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    WriteBytes(BackupPath(), R"({"gold":{"type":"int","value":1}})");
    WriteBytes(MainPath(), c.bytes);
    // A new capture for each row, so the single warning counted below belongs to this row.
    LogCapture log;
    SaveFileStore store = OpenStore();
    EXPECT_EQ(store.GetStatus(), Status::LoadedFromBackup);
    EXPECT_EQ(store.LoadInt("gold"), 1);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    const std::string line = log.Lines().at(0).text;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    // The broken values run to megabytes, so a message that quoted them whole would flood the log.
    EXPECT_LT(line.size(), 400u) << "no value is dumped whole";
  }
}

TEST_F(SaveFileStoreLimits, ATypeMismatchShowsOnlyAnExcerptOfTheValue) {
  std::filesystem::create_directories(Folder());
  // The text stands where an int is declared. There is no backup, so the store ends up unreadable
  // and logs an error, not a warning.
  WriteBytes(MainPath(), R"({"gold":{"type":"int","value":")" + std::string(100'000, 'y') + "\"}}");
  LogCapture log;
  SaveFileStore store = OpenStore();
  EXPECT_EQ(store.GetStatus(), Status::Unreadable);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_LT(log.Lines().at(0).text.size(), 400u);
}

// A save replaces the file it read or wrote itself without reading it back; a file it has not
// read whole (the main file was broken and the backup is in use) is still checked first.
TEST_F(SaveFileStoreLimits, ASaveReadsNoFileItAlreadyKnows) {
  {
    SaveFileStore store = OpenStore();
    ASSERT_TRUE(store.Save("gold", 1));
    // The first save is left out of the count. From here on the store replaces a file it wrote
    // itself.
    faulty_.ClearCalls();
    ASSERT_TRUE(store.Save("gold", 2));
    ASSERT_TRUE(store.Save("gold", 3));
    EXPECT_EQ(faulty_.CountCalls(FsOp::Read), 0);
    // After saving 1, 2 and 3 the main file holds 3 and the backup holds 2.
    EXPECT_NE(ReadBytes(BackupPath()).find("2"), std::string::npos) << "the previous file is still the backup";
  }
  SaveFileStore reopened = OpenStore();
  // Opening has to read the file, so the calls are cleared afterwards to count the save alone.
  faulty_.ClearCalls();
  ASSERT_TRUE(reopened.Save("gold", 4));
  EXPECT_EQ(faulty_.CountCalls(FsOp::Read), 0) << "the file Open read whole";
  EXPECT_NE(ReadBytes(BackupPath()).find("3"), std::string::npos);

  // Main held 4 and is now broken, while the backup holds 3, so the next store starts from 3.
  WriteBytes(MainPath(), "{broken");
  SaveFileStore fallback = OpenStore();
  ASSERT_EQ(fallback.GetStatus(), Status::LoadedFromBackup);
  faulty_.ClearCalls();
  ASSERT_TRUE(fallback.Save("gold", 5));
  // The read finds main broken, so the save writes 5 as the new main and leaves the backup at 3.
  EXPECT_EQ(faulty_.CountCalls(FsOp::Read), 1) << "the broken main file is checked before it could be the backup";
  EXPECT_EQ(fallback.LoadInt("gold"), 5);
  EXPECT_NE(ReadBytes(BackupPath()).find("3"), std::string::npos) << "the broken file did not become the backup";
}

TEST_F(SaveFileStoreLimits, JsonGivenAsTextIsWrittenAsItIsAndReadBackAsJson) {
  SaveFileStore store = OpenStore();
  const std::string text = R"({"a":[1,2.5,"装甲"],"b":null})";
  // The text goes into the file character for character, as the search below checks, but its type
  // is Json and LoadJson gives the parsed document.
  ASSERT_TRUE(store.Save("record", SaveValue::JsonText(text)));
  EXPECT_EQ(store.TypeOf("record"), SaveValueType::Json);
  EXPECT_EQ(store.LoadJson("record"), nlohmann::json::parse(text));
  EXPECT_NE(ReadBytes(MainPath()).find(R"("record":{"type":"json","value":)" + text + "}"), std::string::npos);

  SaveFileStore reopened = OpenStore();
  // A null pointer stands for a missing key, as the last check shows, so this must hold before the
  // pointer is used below.
  ASSERT_NE(reopened.Value("record"), nullptr);
  ASSERT_NE(reopened.Value("record")->AsJson(), nullptr) << "read from the file as a document";
  EXPECT_EQ(*reopened.Value("record")->AsJson(), nlohmann::json::parse(text));
  EXPECT_EQ(reopened.Value("missing"), nullptr);
}

}  // namespace
}  // namespace Ember
