// The save file is open exactly while the object that opened it lives, and a write that does not
// reach the disk says why.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "game/core/save/SaveManager.h"
#include "tests/game/core/save/SaveTestSupport.h"

namespace Vesmark {
namespace {

class SaveManagerTest : public Testing::SaveTest {};

TEST_F(SaveManagerTest, TheFileIsOpenWhileItsOwnerLivesAndNoLonger) {
  EXPECT_FALSE(SaveManager::IsOpen());
  {
    // The constructor opens the file and the end of this block closes it; there is no explicit
    // close call.
    SaveManager owner(fs, dir.Path());
    EXPECT_TRUE(SaveManager::IsOpen());
    EXPECT_EQ(SaveManager::FilePath(), MainFile());
    ASSERT_TRUE(SaveManager::SaveAll(SaveManager::SaveData{}, 5, 6).ok());
  }
  EXPECT_FALSE(SaveManager::IsOpen());
  EXPECT_TRUE(SaveManager::FilePath().empty());
  Ember::LogCapture log;
  EXPECT_FALSE(SaveManager::SaveCurrency(7, 8).ok());
  EXPECT_EQ(SaveManager::LoadGoldCoin(), 0) << "nothing of the closed file is served";

  // The next owner finds what the first one wrote.
  Open();
  // Finding 5 and 6, not 7 and 8, also shows that the refused SaveCurrency above left the file
  // alone.
  EXPECT_EQ(SaveManager::LoadGoldCoin(), 5);
  EXPECT_EQ(SaveManager::LoadDevelopPoint(), 6);
}

TEST_F(SaveManagerTest, ARefusedOrFailedWriteSaysWhy) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* reason;  // part of the error, which is also the logged line
  };
  const Case cases[] = {
      {.what = "no file open", .arrange = [] {}, .reason = "refused: no save file is open"},
      {.what = "an unreadable file that could not be moved aside",
       .arrange =
           [this] {
             Testing::WriteBytes(MainFile(), "not a save");
             // Open wants to move the unreadable file aside, and this fault makes that rename
             // fail.
             fs.Inject({.op = Testing::FsOp::Rename, .pathEnding = SaveManager::kFileName, .times = -1});
             const SaveManager::OpenResult opened = Open();
             ASSERT_FALSE(opened.writable.ok());
             EXPECT_NE(opened.writable.error().find("cannot move"), std::string::npos) << opened.writable.error();
             // Cleared so that the later SaveAll is refused for what Open found, not for a fault
             // still in force.
             fs.ClearFaults();
           },
       .reason = "refused, the unreadable save could not be moved aside"},
      {.what = "the disk failing the write",
       .arrange =
           [this] {
             Open();
             // Injected after Open, so that opening succeeds and the write of the temporary file
             // is what fails.
             fs.Inject({.op = Testing::FsOp::Write, .pathEnding = ".tmp", .times = -1});
           },
       .reason = "failed, the previous file is kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first row arranges nothing and relies on this to have no file open.
    Close();
    fs.ClearFaults();
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directories(dir.Path());
    Ember::LogCapture log;
    c.arrange();

    const Ember::Result<void> saved = SaveManager::SaveAll(SaveManager::SaveData{}, 1, 2);
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find(c.reason), std::string::npos) << saved.error();
    // The caller and the log must get the same text, so the full error is looked up here, not just
    // the fragment.
    EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, saved.error()));
  }
}

#ifndef NDEBUG
// GoogleTest runs suites whose name ends in DeathTest before the others.
class SaveManagerDeathTest : public Testing::SaveTest {};

TEST_F(SaveManagerDeathTest, ASecondOpenWhileOneLivesIsABugOfOurs) {
  Open();
  // The statement runs in a child process, so the file opened above stays open in this one.
  EXPECT_DEATH(SaveManager second(fs, dir.Path()), "a save file is already open");
}
#endif

}  // namespace
}  // namespace Vesmark
