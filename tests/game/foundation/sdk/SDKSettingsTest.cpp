// The platform settings file is read once per engine, in one place, with one line per problem and
// the documented fallback for each field.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/sdk/SDKSettings.h"
#include "tests/support/TempContent.h"

namespace Vesmark {
namespace {

using json = nlohmann::json;

// The shipped shape of the file, for a case to break.
json GoodSettings() {
  // The text is parsed anew on each call, so a case can erase or overwrite fields in its own copy
  // without touching the next case. Each slot has a different short value, so a slot read into the
  // wrong place shows: OffshoreAccount must come back as "s5".
  return json::parse(R"({
    "localServices": {"ads": "delay=2", "login": "no-user"},
    "adMediation": {
      "appId": "app", "appName": "Name",
      "slots": {"CoinX3": "s0", "Revive": "s1", "GiftBag": "s2", "BuyGold": "s3", "DailyShop": "s4",
                "OffshoreAccount": "s5"},
      "request": {"userId": "u", "scenarioId": "sc", "customDataNetworks": ["a", "b"], "customData": {"k": "v"}}
    },
    "storeLogin": {"gameId": "g"}
  })");
}

// Each row takes the good settings, breaks one part, writes the result to a temporary content
// folder and reads it through a new engine. The row then checks the values that were read and the
// error lines that reading them logged.
TEST(SDKSettings, ReadsEveryFieldOrLogsItAndFallsBack) {
  // Only the beginning and the end of an error line are compared. What stands between them, such
  // as the text after "localServices.login: ", can be reworded without breaking a row.
  struct Line {
    std::string starts;
    std::string ends;
  };
  // One row of the table: edit changes the good settings in place before they are written, and
  // check sees the settings read back from them.
  struct Case {
    const char* what;
    std::function<void(json& settings)> edit;
    std::function<void(const SDKSettings& s)> check;
    std::vector<Line> errors;  // the error lines, in order
  };
  const Case cases[] = {
      {.what = "the shipped shape",
       .edit = [](json&) {},
       .check =
           [](const SDKSettings& s) {
             EXPECT_EQ(s.localAds, "delay=2");
             EXPECT_EQ(s.localLogin, "no-user");
             EXPECT_EQ(s.adAppId, "app");
             EXPECT_EQ(s.slotIds[static_cast<int>(BaseSDK::Placement::OffshoreAccount)], "s5");
             EXPECT_EQ(s.storeGameId, "g");
             // Both networks get the same custom data object: the names ["a", "b"] and the data
             // {"k": "v"} give one key per network, each holding {"k":"v"}. The comparison is on
             // the exact text, so spacing and key order count too.
             EXPECT_EQ(s.CustomData(), R"({"a":{"k":"v"},"b":{"k":"v"}})");
           },
       .errors = {}},
      {.what = "no local services: they answer ok, quietly",
       .edit = [](json& j) { j.erase("localServices"); },
       .check =
           [](const SDKSettings& s) {
             // A missing section is a valid choice and logs nothing, unlike the next row, where a
             // value of the wrong type gives the same "ok" but with an error line.
             EXPECT_EQ(s.localAds, "ok");
             EXPECT_EQ(s.localLogin, "ok");
           },
       .errors = {}},
      {.what = "a local service that is not a text",
       .edit = [](json& j) { j["localServices"]["login"] = 3; },
       .check = [](const SDKSettings& s) { EXPECT_EQ(s.localLogin, "ok"); },
       .errors = {{"settings/platform.json: localServices.login: ", "; using \"ok\""}}},
      {.what = "an account value missing",
       .edit = [](json& j) { j["adMediation"]["slots"].erase("Revive"); },
       .check = [](const SDKSettings& s) { EXPECT_EQ(s.slotIds[static_cast<int>(BaseSDK::Placement::Revive)], ""); },
       .errors = {{"settings/platform.json: adMediation.slots.Revive is missing; left empty", ""}}},
      {.what = "an account value that is not a text",
       .edit = [](json& j) { j["storeLogin"]["gameId"] = json::array(); },
       .check = [](const SDKSettings& s) { EXPECT_EQ(s.storeGameId, ""); },
       .errors = {{"settings/platform.json: storeLogin.gameId: ", "; left empty"}}},
      {.what = "custom data of the wrong shape",
       .edit =
           [](json& j) {
             // Two faults in one file: one network name where two are expected, and a number where
             // an object is expected. Each must get its own line, in this order, and the custom
             // data falls back to an empty object.
             j["adMediation"]["request"]["customDataNetworks"] = json::array({"a"});
             j["adMediation"]["request"]["customData"] = 5;
           },
       .check = [](const SDKSettings& s) { EXPECT_EQ(s.CustomData(), "{}"); },
       .errors = {{"settings/platform.json: adMediation.request.customDataNetworks = [\"a\"]: expected two texts",
                   "; no custom data keys"},
                  {"settings/platform.json: adMediation.request.customData = 5: expected an object", "; using {}"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder and a new engine for every row, because an engine keeps the settings it has
    // read and would hand the first row's values to the second.
    Ember::Testing::TempContent content;
    json settings = GoodSettings();
    c.edit(settings);
    content.Write(SDKSettings::kFile, settings.dump());
    Ember::Engine engine(Ember::EngineOptions{.seed = 1, .contentDir = content.Path()});

    // The capture starts after the engine is made and before the settings are first asked for, so
    // the count below holds the lines of the reading and none from the engine's start.
    Ember::LogCapture log;
    const SDKSettings& read = SDKSettings::Of(engine);
    c.check(read);
    const std::vector<std::string> lines = log.Texts(Ember::LogLevel::Error);
    // This has to be an assertion that stops the test: the loop below indexes the expected errors
    // by the position of the logged lines and would run past their end if there were more lines
    // than expected.
    ASSERT_EQ(lines.size(), c.errors.size()) << (lines.empty() ? std::string() : lines[0]);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(lines[i].starts_with(c.errors[i].starts)) << lines[i];
      EXPECT_TRUE(lines[i].ends_with(c.errors[i].ends)) << lines[i];
    }

    // Read once: a second user of the file gets the same values and no second round of lines.
    EXPECT_EQ(&SDKSettings::Of(engine), &read);
    EXPECT_EQ(log.Texts(Ember::LogLevel::Error).size(), lines.size());
  }
}

}  // namespace
}  // namespace Vesmark
