#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/AtomicFileWriter.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

namespace Ember {
namespace {

using Testing::FaultyFileSystem;
using Testing::FsCall;
using Testing::FsFault;
using Testing::FsOp;
using Testing::ReadBytes;
using Testing::TempFolder;
using Testing::WriteBytes;

// A folder holding "data.txt" (contents "old") and "data.txt.bak" ("older"), as after two
// earlier writes.
class AtomicFileWrite : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // Fresh files rather than rewrites: after a write the two names may share one file.
  void Reset() {
    std::filesystem::remove(MainPath());
    std::filesystem::remove(BackupPath());
    WriteBytes(MainPath(), "old");
    WriteBytes(BackupPath(), "older");
  }
  std::filesystem::path MainPath() const { return folder_ / "data.txt"; }
  std::filesystem::path BackupPath() const { return folder_ / "data.txt.bak"; }
  std::vector<std::string> Names() const { return Testing::FolderNames(folder_.Path()); }
  AtomicWriteResult Write(std::string_view bytes, bool keepBackup = true) {
    return WriteFileAtomically(faulty_, MainPath(), bytes, keepBackup);
  }

  TempFolder folder_;
  RealFileSystem real_;
  FaultyFileSystem faulty_{real_};
  LogCapture log_;
};

TEST_F(AtomicFileWrite, ReplacesMainAndKeepsPreviousAsBackup) {
  AtomicWriteResult result = Write("new");
  EXPECT_TRUE(result.Ok()) << result.error;
  EXPECT_TRUE(result.committed);
  EXPECT_EQ(ReadBytes(MainPath()), "new");
  EXPECT_EQ(ReadBytes(BackupPath()), "old");
  EXPECT_EQ(Names(), (std::vector<std::string>{"data.txt", "data.txt.bak"}));
  // The data reaches the disk before it takes the main name, and the name change afterwards.
  ASSERT_EQ(faulty_.CountCalls(FsOp::SyncFile), 1);
  ASSERT_EQ(faulty_.CountCalls(FsOp::SyncDirectory), 1);
  EXPECT_EQ(faulty_.Calls().back().op, FsOp::SyncDirectory);
}

TEST_F(AtomicFileWrite, WithoutBackupLeavesBackupAlone) {
  ASSERT_TRUE(Write("new", /*keepBackup=*/false).Ok());
  EXPECT_EQ(ReadBytes(MainPath()), "new");
  EXPECT_EQ(ReadBytes(BackupPath()), "older");
}

TEST_F(AtomicFileWrite, FirstWriteMakesNoBackup) {
  std::filesystem::remove(MainPath());
  std::filesystem::remove(BackupPath());
  ASSERT_TRUE(Write("first").Ok());
  EXPECT_EQ(Names(), (std::vector<std::string>{"data.txt"}));
}

// Stops the write at each step in turn. Before the final rename every failure must leave the
// old file and no temporary name; only the folder flush comes after the replacement, so it
// reports failure with the new bytes committed.
TEST_F(AtomicFileWrite, FailureAtAnyStepKeepsPreviousFile) {
  ASSERT_TRUE(Write("probe").Ok());
  std::vector<FsCall> steps = faulty_.Calls();
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].op == FsOp::Exists) continue;
    SCOPED_TRACE(fmt::format("step {}: {} {}", i, Testing::FsOpName(steps[i].op), steps[i].path.filename().string()));
    Reset();
    faulty_.ClearFaults();
    faulty_.ClearCalls();
    // Skip the earlier calls of the same kind so exactly step i fails.
    int earlier = 0;
    for (size_t j = 0; j < i; ++j) earlier += steps[j].op == steps[i].op ? 1 : 0;
    faulty_.Inject({.op = steps[i].op, .skip = earlier, .writeBytes = 2});

    AtomicWriteResult result = Write("new");
    ASSERT_EQ(faulty_.FaultsFired(), 1);
    if (steps[i].op == FsOp::SyncDirectory) {
      EXPECT_FALSE(result.Ok());
      EXPECT_TRUE(result.committed);
      EXPECT_EQ(ReadBytes(MainPath()), "new");
      EXPECT_EQ(ReadBytes(BackupPath()), "old");
    } else if (steps[i].op == FsOp::Read) {
      // A main file that cannot be read is not known to be good: it is replaced, and the
      // backup stays what it was.
      EXPECT_TRUE(result.Ok()) << result.error;
      EXPECT_EQ(ReadBytes(MainPath()), "new");
      EXPECT_EQ(ReadBytes(BackupPath()), "older");
    } else {
      EXPECT_FALSE(result.Ok());
      EXPECT_FALSE(result.error.empty());
      EXPECT_FALSE(result.committed);
      EXPECT_EQ(ReadBytes(MainPath()), "old");
      // The backup is either untouched or already the file that is still the main one.
      std::string backup = ReadBytes(BackupPath());
      EXPECT_TRUE(backup == "older" || backup == "old") << backup;
      EXPECT_EQ(Names(), (std::vector<std::string>{"data.txt", "data.txt.bak"}));
    }
  }
}

TEST_F(AtomicFileWrite, WriteFailingMidwayLeavesNoPartialFile) {
  faulty_.Inject({.op = FsOp::Write, .pathEnding = "data.txt.tmp", .writeBytes = 5});
  AtomicWriteResult result = Write("a much longer replacement");
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.error.find("data.txt.tmp"), std::string::npos) << result.error;
  EXPECT_EQ(ReadBytes(MainPath()), "old");
  EXPECT_EQ(Names(), (std::vector<std::string>{"data.txt", "data.txt.bak"}));
}

// Observed before every operation: a crash at that instant would find a complete main file.
TEST_F(AtomicFileWrite, MainFileIsCompleteAtEveryStep) {
  int checks = 0;
  faulty_.SetObserver([&](const FsCall&) {
    std::string main = ReadBytes(MainPath());
    EXPECT_TRUE(main == "old" || main == "new") << main;
    ++checks;
  });
  ASSERT_TRUE(Write("new").Ok());
  EXPECT_GE(checks, 6);
}

TEST_F(AtomicFileWrite, CopiesBackupWhereLinksAreUnsupported) {
  faulty_.Inject({.op = FsOp::Link, .times = -1, .unsupported = true});
  ASSERT_TRUE(Write("new").Ok());
  EXPECT_EQ(ReadBytes(MainPath()), "new");
  EXPECT_EQ(ReadBytes(BackupPath()), "old");
  EXPECT_EQ(faulty_.CountCalls(FsOp::Copy), 1);
  // The copy is flushed before it replaces the old backup.
  EXPECT_EQ(faulty_.CountCalls(FsOp::SyncFile), 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"data.txt", "data.txt.bak"}));
}

TEST_F(AtomicFileWrite, LinkFailureThatIsNotUnsupportedFailsTheWrite) {
  faulty_.Inject({.op = FsOp::Link});
  EXPECT_FALSE(Write("new").Ok());
  EXPECT_EQ(faulty_.CountCalls(FsOp::Copy), 0);
  EXPECT_EQ(ReadBytes(MainPath()), "old");
  EXPECT_EQ(ReadBytes(BackupPath()), "older");
}

TEST_F(AtomicFileWrite, BrokenMainFileNeverReplacesGoodBackup) {
  WriteBytes(MainPath(), "garbage");
  AtomicWriteOptions options;
  options.keepBackup = true;
  options.isGoodBackup = [](std::string_view bytes) { return bytes.starts_with("old"); };
  ASSERT_TRUE(WriteFileAtomically(faulty_, MainPath(), "new", options).Ok());
  EXPECT_EQ(ReadBytes(MainPath()), "new");
  EXPECT_EQ(ReadBytes(BackupPath()), "older");
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "data.txt.bak"));
}

TEST_F(AtomicFileWrite, UnreadableMainFileIsNotCopiedOverBackup) {
  faulty_.Inject({.op = FsOp::Read, .pathEnding = "data.txt"});
  ASSERT_TRUE(Write("new").Ok());
  EXPECT_EQ(ReadBytes(BackupPath()), "older");
  EXPECT_EQ(faulty_.CountCalls(FsOp::Link), 0);
}

TEST_F(AtomicFileWrite, StaleTemporaryFilesFromACrashAreReplaced) {
  WriteBytes(folder_ / "data.txt.tmp", "half-writ");
  WriteBytes(folder_ / "data.txt.bak.tmp", "stale");
  ASSERT_TRUE(Write("new").Ok());
  EXPECT_EQ(ReadBytes(MainPath()), "new");
  EXPECT_EQ(ReadBytes(BackupPath()), "old");
  EXPECT_EQ(Names(), (std::vector<std::string>{"data.txt", "data.txt.bak"}));
}

}  // namespace
}  // namespace Ember
