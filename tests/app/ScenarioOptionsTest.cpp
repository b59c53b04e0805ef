/*
 * Checks the two ways a scenario file shapes a run before it starts. ApplyScenarioOptions merges
 * the file's options into those of the command line, with typed options winning. PlaceScenarioData
 * writes the file's preferences and save into a data folder, and here works on temporary folders.
 * Both take a ScenarioRunOptions in which unset fields mean "leave alone".
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/ScenarioOptions.h"
#include "tests/support/TempFolder.h"

namespace Vesmark::App {
namespace {

using Ember::Testing::ReadBytes;
using Ember::Testing::TempFolder;
using Ember::Testing::WriteBytes;

// The seed is 7 because the command line's default is 1; an equal value would hide a merge that
// did nothing.
ScenarioRunOptions EveryOption() {
  ScenarioRunOptions file;
  file.scene = "SC Opening";
  file.contentDir = "/scenario/content";
  file.ads = "not-loaded";
  file.login = "fail=1001";
  file.clock = Ember::DateTime{2026, 1, 5, 9, 0, 0, 0};
  file.seed = 7;
  return file;
}

// The same file options meet two command lines, one with nothing typed and one with everything
// typed, so both directions are checked for each field.
TEST(ApplyScenarioOptions, FillsDefaultsAndGivesWayToWhatWasTyped) {
  CommandLineOptions defaults;
  defaults.contentDir = "/built-in/content";
  ApplyScenarioOptions(EveryOption(), defaults);
  EXPECT_EQ(defaults.scene, "SC Opening");
  EXPECT_EQ(defaults.contentDir, "/scenario/content");
  EXPECT_EQ(defaults.ads, "not-loaded");
  EXPECT_EQ(defaults.login, "fail=1001");
  EXPECT_EQ(defaults.clock, EveryOption().clock);
  EXPECT_EQ(defaults.seed, 7u);

  CommandLineOptions typed;
  typed.scene = "Sample";
  typed.contentDir = "/typed/content";
  typed.ads = "ok";
  typed.login = "ok";
  typed.clock = Ember::DateTime{2030, 6, 1, 12, 0, 0, 0};
  typed.seed = 1;  // the default's value, but typed: it still wins
  // This list alone marks the values as typed. The names need their dashes, and a value whose name
  // is missing here would be replaced by the file's.
  typed.given = {"--scene", "--content-dir", "--ads", "--login", "--clock", "--seed"};
  // A copy from before the merge gives the comparisons below their expected values.
  const CommandLineOptions before = typed;
  ApplyScenarioOptions(EveryOption(), typed);
  EXPECT_EQ(typed.scene, before.scene);
  EXPECT_EQ(typed.contentDir, before.contentDir);
  EXPECT_EQ(typed.ads, before.ads);
  EXPECT_EQ(typed.login, before.login);
  EXPECT_EQ(typed.clock, before.clock);
  EXPECT_EQ(typed.seed, 1u);

  // A file without options changes nothing.
  CommandLineOptions untouched;
  untouched.contentDir = "/built-in/content";
  ApplyScenarioOptions(ScenarioRunOptions{}, untouched);
  EXPECT_FALSE(untouched.scene);
  EXPECT_EQ(untouched.contentDir, "/built-in/content");
  EXPECT_EQ(untouched.seed, 1u);
}

TEST(PlaceScenarioData, WritesThePreferencesAndTheSaveAndDropsTheOldBackup) {
  TempFolder data;
  WriteBytes(data / "save.json.bak", R"({"GoldCoin": {"type": "int", "value": 999999}})");
  WriteBytes(data / "other.json", "kept");
  ScenarioRunOptions file;
  file.preferences = nlohmann::json{{"IsUserAgreed", 1}};
  file.save = nlohmann::json{{"GoldCoin", {{"type", "int"}, {"value", 4321}}}};
  ASSERT_EQ(PlaceScenarioData(file, data.Path()), "");
  // Compares parsed JSON, so the layout of the written file may change freely.
  EXPECT_EQ(nlohmann::json::parse(ReadBytes(data / "prefs.json")), *file.preferences);
  EXPECT_EQ(nlohmann::json::parse(ReadBytes(data / "save.json")), *file.save);
  // A stale backup would stand in for the placed save if the game found it broken.
  EXPECT_EQ(ReadBytes(data / "save.json.bak"), "<missing>");
  // Only the save's backup goes; files the scenario says nothing about stay.
  EXPECT_EQ(ReadBytes(data / "other.json"), "kept");
}

// With neither preferences nor a save, the player's own file is left as it was, and the call still
// succeeds.
TEST(PlaceScenarioData, LeavesTheFolderAloneWithoutDataAndSaysWhyAWriteFailed) {
  TempFolder data;
  WriteBytes(data / "save.json", "the player's");
  ASSERT_EQ(PlaceScenarioData(ScenarioRunOptions{}, data.Path()), "");
  EXPECT_EQ(ReadBytes(data / "save.json"), "the player's");

  ScenarioRunOptions file;
  // An empty object is set all the same, so a write is tried, unlike with unset preferences. The
  // target folder does not exist and is not created, which gives the failure.
  file.preferences = nlohmann::json::object();
  std::string error = PlaceScenarioData(file, data / "no-such-folder");
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace Vesmark::App
