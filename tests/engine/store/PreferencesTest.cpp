/*
 * Checks a typed key-value store that keeps its values in memory and writes them to prefs.json
 * only on Save. Tests tell the two apart by building a second Preferences on the same folder,
 * which loads what is on disk and knows nothing of the first one's unsaved changes. File access
 * goes through a file system that can be told to fail, and captured log lines show what was
 * refused or dropped.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/store/Preferences.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

namespace Ember {
namespace {

using Testing::FaultyFileSystem;
using Testing::FsOp;
using Testing::ReadBytes;
using Testing::TempFolder;
using Testing::WriteBytes;

class PreferencesFile : public ::testing::Test {
 protected:
  // Only WriteFile creates this subfolder, so in the other tests saving has to work without the
  // folder being there beforehand.
  std::filesystem::path Folder() const { return folder_ / "config"; }
  std::filesystem::path FilePath() const { return Folder() / "prefs.json"; }
  void WriteFile(const std::string& bytes) {
    std::filesystem::create_directories(Folder());
    WriteBytes(FilePath(), bytes);
  }

  TempFolder folder_;
  // Must be declared before faulty_, which is constructed from it and forwards to it.
  RealFileSystem real_;
  FaultyFileSystem faulty_{real_};
  LogCapture log_;
};

TEST_F(PreferencesFile, RoundTripsEachTypeAcrossSave) {
  {
    // The block ends this instance before the next one is made, so the values read below can only
    // come from the file.
    Preferences prefs(faulty_, Folder());
    prefs.SetInt("volume", 80);
    prefs.SetInt("min", std::numeric_limits<int>::min());
    prefs.SetFloat("sensitivity", 0.35f);
    prefs.SetFloat("whole", 2.0f);
    prefs.SetString("player", "指挥官·李");
    prefs.SetString("empty", "");
    ASSERT_TRUE(prefs.Save());
  }
  Preferences prefs(faulty_, Folder());
  EXPECT_EQ(prefs.GetInt("volume"), 80);
  EXPECT_EQ(prefs.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(prefs.GetFloat("sensitivity"), 0.35f);
  EXPECT_EQ(prefs.GetFloat("whole"), 2.0f);
  // Still a float after the trip through the file, not an int.
  EXPECT_EQ(prefs.GetInt("whole", -1), -1);
  EXPECT_EQ(prefs.GetString("player"), "指挥官·李");
  EXPECT_TRUE(prefs.HasKey("empty"));
  // A stored empty string counts as present, so the default is not used.
  EXPECT_EQ(prefs.GetString("empty", "default"), "");
  // This also covers the first instance, which started with no file at all: a missing file is
  // normal and not worth a warning.
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

TEST_F(PreferencesFile, OtherTypeOrAbsentKeyGivesTheDefault) {
  Preferences prefs(faulty_, Folder());
  prefs.SetInt("i", 3);
  prefs.SetFloat("f", 1.5f);
  prefs.SetString("s", "7");
  // One stored key and what each getter should return for it. The defaults differ from all the
  // stored values, so a result shows whether the getter found a value of its type or fell back.
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  };
  // Defaults asked for: int -9, float -9.5, string "d".
  const Case cases[] = {
      {.key = "i", .asInt = 3, .asFloat = -9.5f, .asString = "d"},      // an int is not a float
      {.key = "f", .asInt = -9, .asFloat = 1.5f, .asString = "d"},      // a float is not an int
      {.key = "s", .asInt = -9, .asFloat = -9.5f, .asString = "7"},     // a digit string is not a number
      {.key = "none", .asInt = -9, .asFloat = -9.5f, .asString = "d"},  // absent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(prefs.GetInt(c.key, -9), c.asInt);
    EXPECT_EQ(prefs.GetFloat(c.key, -9.5f), c.asFloat);
    EXPECT_EQ(prefs.GetString(c.key, "d"), c.asString);
  }
  // Setting a key with another type replaces its type.
  prefs.SetString("i", "now text");
  EXPECT_EQ(prefs.GetInt("i", -9), -9);
  EXPECT_EQ(prefs.GetString("i"), "now text");
}

TEST_F(PreferencesFile, ChangesReachTheFileOnlyOnSave) {
  Preferences prefs(faulty_, Folder());
  prefs.SetInt("volume", 10);
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
  ASSERT_TRUE(prefs.Save());
  prefs.SetInt("volume", 20);
  // The temporary instance sees the saved 10 while prefs holds 20 in memory; Reload then throws
  // the 20 away.
  EXPECT_EQ(Preferences(faulty_, Folder()).GetInt("volume"), 10);
  prefs.Reload();
  EXPECT_EQ(prefs.GetInt("volume"), 10);
}

TEST_F(PreferencesFile, DeleteKeyAndDeleteAll) {
  Preferences prefs(faulty_, Folder());
  prefs.SetInt("a", 1);
  prefs.SetString("b", "x");
  prefs.DeleteKey("a");
  // Deleting an absent key is harmless.
  prefs.DeleteKey("never-there");
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_TRUE(prefs.HasKey("b"));
  ASSERT_TRUE(prefs.Save());
  // A deletion has to survive the save as well, or the key would return at the next load.
  EXPECT_FALSE(Preferences(faulty_, Folder()).HasKey("a"));
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("b"));
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(Preferences(faulty_, Folder()).HasKey("b"));
}

TEST_F(PreferencesFile, UnreadableFileLogsOneLineAndStartsEmpty) {
  // The first is cut off in the middle; the second and third are valid JSON, but their top level
  // is not an object with keys.
  const char* broken[] = {"{\"volume\": 8", "[1]", "\"text\"", ""};
  for (const char* bytes : broken) {
    SCOPED_TRACE(bytes);
    WriteFile(bytes);
    // Cleared in each round so that the count of one belongs to this file's load alone.
    log_.Clear();
    Preferences prefs(faulty_, Folder());
    EXPECT_FALSE(prefs.HasKey("volume"));
    ASSERT_EQ(log_.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, FilePath().string()));
  }
  // Preferences are not precious: the next save simply replaces the broken file.
  Preferences prefs(faulty_, Folder());
  prefs.SetInt("volume", 5);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(faulty_, Folder()).GetInt("volume"), 5);
}

TEST_F(PreferencesFile, DropsEntriesOfUnsupportedTypesWithALineEach) {
  // 99999999999 is beyond the int maximum of 2147483647, and it is dropped, not clamped. With the
  // bool and the list that makes three warnings, while the entries around them still load.
  WriteFile(R"({"volume": 3, "flag": true, "list": [1], "huge": 99999999999, "name": "甲"})");
  Preferences prefs(faulty_, Folder());
  EXPECT_EQ(prefs.GetInt("volume"), 3);
  EXPECT_EQ(prefs.GetString("name"), "甲");
  EXPECT_FALSE(prefs.HasKey("flag"));
  EXPECT_FALSE(prefs.HasKey("list"));
  EXPECT_FALSE(prefs.HasKey("huge"));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 3);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "'huge'"));
}

TEST_F(PreferencesFile, RefusesValuesJsonCannotHold) {
  Preferences prefs(faulty_, Folder());
  prefs.SetFloat("f", 1.0f);
  // JSON has no number for NaN or infinity. A refused set leaves the key as it was: "f" keeps 1.0
  // and "g" never comes into being.
  prefs.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  prefs.SetFloat("g", std::numeric_limits<float>::infinity());
  // JSON text must be valid UTF-8. The byte ff never occurs in it, and c3 in the next call starts
  // a two-byte character that lacks its second byte. Values and keys are both checked, which gives
  // four warnings with the two floats.
  prefs.SetString("s", "\xff");
  prefs.SetInt("\xc3", 1);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 4);
  EXPECT_EQ(prefs.GetFloat("f"), 1.0f);
  EXPECT_FALSE(prefs.HasKey("g"));
  EXPECT_FALSE(prefs.HasKey("s"));
  EXPECT_TRUE(prefs.Save());
}

TEST_F(PreferencesFile, FailedSaveKeepsOldFileAndValuesInMemory) {
  Preferences prefs(faulty_, Folder());
  prefs.SetInt("volume", 1);
  ASSERT_TRUE(prefs.Save());
  std::string before = ReadBytes(FilePath());
  prefs.SetInt("volume", 2);
  // Fails the step that would put the new file in place, after its bytes were written under
  // another name. The old file must stay byte for byte the same and no temporary file may remain.
  faulty_.Inject({.op = FsOp::Rename});
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log_.Contains(LogLevel::Error, FilePath().string()));
  EXPECT_EQ(ReadBytes(FilePath()), before);
  EXPECT_EQ(Testing::FolderNames(Folder()), std::vector<std::string>{"prefs.json"});
  EXPECT_EQ(prefs.GetInt("volume"), 2);
  // The fault fires only once, so a plain retry writes the 2 still held in memory, without setting
  // it again.
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(Preferences(faulty_, Folder()).GetInt("volume"), 2);
}

}  // namespace
}  // namespace Ember
