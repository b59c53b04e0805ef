/*
 * Runs the real file system class against a temporary folder, first one operation at a time, then
 * with a whole save store on top. The operation tests share one folder within a test, so later
 * steps rely on the files that earlier steps left there. The last test writes two saves, opens the
 * folder again as a later launch would, and then removes the main file to read what the backup
 * holds.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/FileSystem.h"
#include "engine/store/SaveFileStore.h"
#include "tests/support/TempFolder.h"

namespace Ember {
namespace {

using Testing::ReadBytes;
using Testing::TempFolder;

class RealFileSystemOps : public ::testing::Test {
 protected:
  TempFolder folder_;
  RealFileSystem fs_;
};

TEST_F(RealFileSystemOps, ReadTellsMissingFromError) {
  EXPECT_EQ(fs_.ReadFile(folder_ / "absent").status, FileReadStatus::Missing);
  // A folder exists but cannot be read as a file, so it must give Error with the path in the
  // message, not Missing.
  FileReadResult dir = fs_.ReadFile(folder_.Path());
  EXPECT_EQ(dir.status, FileReadStatus::Error);
  EXPECT_NE(dir.error.find(folder_.Path().string()), std::string::npos) << dir.error;
}

TEST_F(RealFileSystemOps, WriteReadRenameLinkCopyRemove) {
  std::string bytes(100000, '\0');
  // 31 is odd, so the pattern runs through all 256 byte values every 256 bytes, zero and line ends
  // included; a text-mode write or a stop at a zero byte would show.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
  ASSERT_TRUE(fs_.WriteFile(folder_ / "a", bytes).Ok());
  ASSERT_TRUE(fs_.SyncFile(folder_ / "a").Ok());
  FileReadResult read = fs_.ReadFile(folder_ / "a");
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read.bytes, bytes);

  // Writing again truncates.
  ASSERT_TRUE(fs_.WriteFile(folder_ / "a", "short").Ok());
  EXPECT_EQ(ReadBytes(folder_ / "a"), "short");

  ASSERT_TRUE(fs_.WriteFile(folder_ / "b", "replaced").Ok());
  ASSERT_TRUE(fs_.Rename(folder_ / "a", folder_ / "b").Ok());
  EXPECT_FALSE(fs_.Exists(folder_ / "a"));
  EXPECT_EQ(ReadBytes(folder_ / "b"), "short");

  ASSERT_TRUE(fs_.Link(folder_ / "b", folder_ / "c").Ok());
  EXPECT_EQ(ReadBytes(folder_ / "c"), "short");
  // The name c is already taken. That is an ordinary failure and must not be reported as links
  // being unsupported.
  FsResult taken = fs_.Link(folder_ / "b", folder_ / "c");
  EXPECT_FALSE(taken.Ok());
  EXPECT_FALSE(taken.unsupported);

  ASSERT_TRUE(fs_.Copy(folder_ / "b", folder_ / "d").Ok());
  EXPECT_EQ(ReadBytes(folder_ / "d"), "short");
  EXPECT_FALSE(fs_.Copy(folder_ / "absent", folder_ / "e").Ok());

  ASSERT_TRUE(fs_.Remove(folder_ / "d").Ok());
  EXPECT_FALSE(fs_.Exists(folder_ / "d"));
  EXPECT_TRUE(fs_.Remove(folder_ / "d").Ok()) << "removing what is gone succeeds";
  EXPECT_FALSE(fs_.Rename(folder_ / "absent", folder_ / "f").Ok());
  EXPECT_TRUE(fs_.SyncDirectory(folder_.Path()).Ok());
}

TEST_F(RealFileSystemOps, CreateDirectoriesMakesNestedFoldersAndReportsAFileInTheWay) {
  ASSERT_TRUE(fs_.CreateDirectories(folder_ / "x/y/z").Ok());
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "x/y/z"));
  EXPECT_TRUE(fs_.CreateDirectories(folder_ / "x/y/z").Ok()) << "an existing folder is fine";
  ASSERT_TRUE(fs_.WriteFile(folder_ / "file", "").Ok());
  EXPECT_FALSE(fs_.CreateDirectories(folder_ / "file").Ok());
  // The parent x/missing does not exist, and WriteFile does not create it.
  EXPECT_FALSE(fs_.WriteFile(folder_ / "x/missing/a", "").Ok());
}

// The whole store on the real disk, no fault layer: a game's session and the next launch.
TEST(SaveFileStoreRealDisk, ProgressSurvivesRelaunchWithBackupOfThePreviousSave) {
  LogCapture log;
  TempFolder folder;
  RealFileSystem fs;
  std::filesystem::path data = folder / "vesmark-data";
  {
    // The inner scope destroys this store before the next one opens, so the values below can come
    // from the disk alone.
    SaveFileStore store(fs, data);
    ASSERT_EQ(store.Open(), SaveFileStore::Status::Fresh);
    ASSERT_TRUE(store.SaveMany({{"record", SaveValue::Json({{"chapter", 1}})}, {"gold", std::int64_t{1} << 50}}));
    ASSERT_TRUE(store.Save("gold", 42));
  }
  // The exact list also shows that no temporary file stays behind after a save.
  EXPECT_EQ(Testing::FolderNames(data), (std::vector<std::string>{"save.json", "save.json.bak"}));
  SaveFileStore store(fs, data);
  ASSERT_EQ(store.Open(), SaveFileStore::Status::Loaded);
  EXPECT_EQ(store.LoadInt("gold"), 42);
  EXPECT_EQ(store.LoadJson("record"), nlohmann::json({{"chapter", 1}}));

  // The backup alone holds the save before the last one.
  std::filesystem::remove(data / "save.json");
  SaveFileStore fromBackup(fs, data);
  ASSERT_EQ(fromBackup.Open(), SaveFileStore::Status::LoadedFromBackup);
  // Saving 42 turned the file from SaveMany into the backup, so gold is back at 2 to the power 50.
  EXPECT_EQ(fromBackup.LoadInt("gold"), std::int64_t{1} << 50);

  ASSERT_TRUE(fromBackup.DeleteFile());
  EXPECT_TRUE(Testing::FolderNames(data).empty());
}

}  // namespace
}  // namespace Ember
