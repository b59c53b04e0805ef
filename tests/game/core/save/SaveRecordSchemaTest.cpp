// The fixed-schema reader's rejections, each with the line that names the field path and what is
// wrong: the player (or whoever reads the log of a lost save) is told exactly where the file broke.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "game/core/save/PlayerData.h"
#include "tests/game/core/save/SaveTestSupport.h"

namespace Vesmark {
namespace {

using json = nlohmann::json;

// Saves a valid file, breaks one spot of its JSON, reopens it and checks that the open starts over
// and logs an error naming the field path. WriteSave supplies the good file, and each table row
// carries the edit to make and the message it must cause. The file is saved once per case, so
// there is no backup to fall back on, and the logged line has to end with that fact.
class SaveRecordSchema : public Testing::SaveTest {
 protected:
  // A save with two vehicles and a warehouse weapon, written once (so there is no backup).
  void WriteSave() {
    Open();
    PlayerData d;
    d.Reset(config);
    d.isFirstEnterGame = false;
    PlayerVehicleData vehicle;
    vehicle.vehicleDataId = 1;
    PlayerWeaponData weapon;
    weapon.weaponID = 1;
    // Points into the fixture's config, so the catalogue's weapon list must not change while this
    // record is in use.
    weapon.weaponData = &config.allWeaponList[0];
    vehicle.equipWeaponList = {weapon};
    // Two vehicles let a case damage index 1, which shows that the path reports the real element
    // index and not just 0.
    d.playerVehicleList = {vehicle, vehicle};
    d.playerWeaponList = {weapon};
    ASSERT_TRUE(d.Save());
    Close();
  }
};

TEST_F(SaveRecordSchema, RejectsTheRecordNamingTheFieldAndTheProblem) {
  struct Case {
    const char* what;
    // Takes the record by reference so that a case can edit a field or replace the whole value, as
    // the last row does with an array.
    std::function<void(json& record)> damage;
    // Only the middle of the logged line; the loop adds the key before it and the backup's state
    // after it.
    const char* why;
  };
  // Declared before the table because one row's lambda captures it by reference.
  const std::string longText(100, 'a');
  // The top-level record is keyed by field name, but nested records are lists of fields by
  // position. So ["playerVehicleList"][1][6][0][0] is the second vehicle, its field 6
  // (equipWeaponList), the first weapon in it and that weapon's field 0 (weaponID), while the
  // expected message spells the names out.
  const Case cases[] = {
      {.what = "a text for an int",
       .damage = [](json& r) { r["weekID"] = "x"; },
       .why = R"(weekID: expected an integer from -2147483648 to 2147483647, found "x")"},
      {.what = "an int beyond 32 bits",
       .damage = [](json& r) { r["endlessKillNum"] = 1LL << 40; },
       .why = "endlessKillNum: expected an integer from -2147483648 to 2147483647, found 1099511627776"},
      {.what = "a field missing", .damage = [](json& r) { r.erase("curDrawPoolID"); }, .why = "curDrawPoolID: missing"},
      {.what = "a nested field of the wrong type",
       .damage = [](json& r) { r["playerVehicleList"][1][6][0][0] = "7"; },
       .why =
           R"(playerVehicleList[1].equipWeaponList[0].weaponID: expected an integer from -2147483648 to 2147483647, found "7")"},
      {.what = "a stamp field beyond 16 bits",
       .damage = [](json& r) { r["logInTime"][0] = 40000; },
       .why = "logInTime.year: expected an integer from -32768 to 32767, found 40000"},
      {.what = "a nested record with a field too many",
       .damage = [](json& r) { r["logInTime"].push_back(0); },
       .why = "logInTime: has 7 fields, expected 6"},
      {.what = "a nested record with a field too few",
       .damage = [](json& r) { r["logInTime"].erase(5); },
       .why = "logInTime.second: missing (the record has 5 fields)"},
      {.what = "a nested record written by name",
       .damage = [](json& r) { r["logDataStateList"] = json::parse(R"([{"weekId": 1, "oneWeekLogState": []}])"); },
       .why =
           R"(logDataStateList[0]: expected a list of the record's fields, found {"oneWeekLogState":[],"weekId":1})"},
      {.what = "an enumeration value it does not have",
       .damage = [](json& r) { r["qualityLevel"] = 4; },
       .why = "qualityLevel: expected a QualityData::QualityLevelType value from 0 to 3, found 4"},
      {.what = "a list that is not one",
       .damage = [](json& r) { r["dailyShopItemList"] = 3; },
       .why = "dailyShopItemList: expected a list, found 3"},
      {.what = "a float beyond its range",
       .damage = [](json& r) { r["playerWeaponList"][0][4] = 1e39; },
       .why = "playerWeaponList[0].shotOffsetRandom: expected a number within the float range, found 1e+39"},
      {.what = "a number for a flag",
       .damage = [](json& r) { r["enableSound"] = 1; },
       .why = "enableSound: expected true or false, found 1"},
      {.what = "a number for a text",
       .damage = [](json& r) { r["versionId"] = 5; },
       .why = "versionId: expected a text, found 5"},
      {.what = "a long value is shown cut",
       .damage = [&longText](json& r) { r["chapterBonusGetStateList"] = longText; },
       .why =
           R"(chapterBonusGetStateList: expected a list, found "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...)"},
      {.what = "a record that is not an object",
       .damage = [](json& r) { r = json::array({1}); },
       .why = "GameData: expected an object, found [1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Close();
    // Wiping the folder drops the file damaged by the previous case and whatever the reopening
    // left beside it, so "backup: missing" holds for each row.
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directories(dir.Path());
    WriteSave();
    json file = json::parse(Testing::ReadBytes(MainFile()));
    // The edit goes to the value stored under the GameData key, leaving the rest of the file as it
    // was saved.
    c.damage(file["GameData"]["value"]);
    Testing::WriteBytes(MainFile(), file.dump());

    Ember::LogCapture log;
    ASSERT_EQ(Open().outcome, SaveManager::OpenOutcome::StartedOver);
    // For the erased field the whole fragment reads "(key 'GameData': curDrawPoolID: missing;
    // backup: missing)".
    EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, std::string("(key 'GameData': ") + c.why + "; backup: missing)"))
        << (log.Lines().empty() ? std::string() : log.Lines().back().text);
  }
}

}  // namespace
}  // namespace Vesmark
