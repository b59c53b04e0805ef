/*
 * Checks how scenario text becomes a list of steps with options, or one line of error.
 * ScenarioKinds holds the known steps and expectations with their option keys and checks, and
 * ParseScenarioText looks up each step there, so kinds have to be registered before parsing.
 * LoadScenarioFile reads a file first and resolves its content folder against the file's own
 * folder. A result has either a scenario or an error text. Steps are only parsed here, not run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Scenario.h"
#include "tests/support/TempFolder.h"

namespace Vesmark::App {
namespace {

// Every row must give no scenario and one short line made of the source name, the step number
// where a step is at fault, and the problem.
TEST(ParseScenario, RejectsMalformedScenariosNamingFileStepAndProblem) {
  // The text is a std::string because the rows about size and depth are put together at run time.
  struct Case {
    std::string text;
    const char* fragment;  // after "play.json: "
  };
  // Steps count from 1, so a bad second step is reported as "step 2". The longest wait is a day:
  // 86400 seconds, or 86400 * 60 = 5184000 frames. Amounts end at 2147483647, the largest 32-bit
  // signed number, and the row with one more is refused. The row of blanks is 2^20 + 2 bytes, just
  // over the size limit. "timeout" and "equals" are options of a kind: "timeout" alone is no step,
  // and a wait step refuses it because it does not own that key.
  const Case cases[] = {
      {.text = R"("wait")", .fragment = "a scenario must be a list of steps, got string"},
      {.text = R"({"wait": 1})",
       .fragment = "unknown key \"wait\" (a scenario object holds options, expectQuit and steps)"},
      {.text = R"({"options": {}})", .fragment = "a scenario object needs \"steps\", a list of steps"},
      {.text = R"({"steps": {"wait": 1}})", .fragment = "a scenario must be a list of steps, got object"},
      {.text = R"({"steps": [{"wait": -1}]})", .fragment = "step 1: wait must be a number of seconds >= 0"},
      {.text = R"({"expectQuit": "yes", "steps": []})", .fragment = "expectQuit must be true or false, got \"yes\""},
      {.text = R"({"expectQuit": true, "steps": []})",
       .fragment = "a scenario that expects the game to quit needs a step to quit in"},
      {.text = R"({"options": [], "steps": []})",
       .fragment = "options must be an object (scene, contentDir, ads, login, clock, seed, "
                   "preferences, save), got array"},
      {.text = R"({"options": {"frames": 3}, "steps": []})",
       .fragment = "unknown option \"frames\" (known: scene, contentDir"},
      {.text = R"({"options": {"scene": ""}, "steps": []})",
       .fragment = "options.scene must be a non-empty text, got \"\""},
      {.text = R"({"options": {"contentDir": 4}, "steps": []})",
       .fragment = "options.contentDir must be a non-empty text, got 4"},
      {.text = R"({"options": {"ads": "sometimes"}, "steps": []})",
       .fragment = "options.ads \"sometimes\": expected ok, not-loaded"},
      {.text = R"({"options": {"login": "fail=x"}, "steps": []})",
       .fragment = "options.login \"fail=x\": fail needs a whole-number code"},
      {.text = R"({"options": {"clock": "2026-13-01T09:00"}, "steps": []})",
       .fragment =
           "options.clock must be a local date and time such as \"2026-01-05T09:00\", got \"2026-13-01T09:00\""},
      {.text = R"({"options": {"clock": 20260105}, "steps": []})",
       .fragment = "options.clock must be a local date and time"},
      {.text = R"({"options": {"seed": -1}, "steps": []})",
       .fragment = "options.seed must be a whole number >= 0, got -1"},
      {.text = R"({"options": {"seed": 1.5}, "steps": []})",
       .fragment = "options.seed must be a whole number >= 0, got 1.5"},
      {.text = R"({"options": {"preferences": "IsUserAgreed=1"}, "steps": []})",
       .fragment = "options.preferences must be a JSON object, got string"},
      {.text = R"({"options": {"save": [1]}, "steps": []})",
       .fragment = "options.save must be a JSON object, got array"},
      {.text = R"([{"wait": 1})", .fragment = "not valid JSON"},  // truncated
      {.text = R"([1])", .fragment = "step 1: a step must be an object, got number"},
      {.text = R"([{}])", .fragment = "step 1: empty step"},
      {.text = R"([{"waitFrames": 1}, {"tapp": 1}])",
       .fragment =
           "step 2: unknown step \"tapp\" (known steps: drag, expect, grant, key, longPress, press, release, tap, "
           "wait, waitFrames, waitUntil)"},
      {.text = R"([{"timeout": 2}])", .fragment = "step 1: unknown step \"timeout\""},  // an option alone is no step
      {.text = R"([{"wait": 1, "expect": {"scene": "A"}}])", .fragment = "step 1: one step per object"},
      {.text = R"([{"wait": 1, "timeout": 2}])", .fragment = "step 1: unknown key \"timeout\" in a wait step"},
      {.text = R"([{"wait": "1"}])", .fragment = "step 1: wait must be a number of seconds >= 0, got \"1\""},
      {.text = R"([{"wait": true}])", .fragment = "step 1: wait must be a number of seconds >= 0, got true"},
      {.text = R"([{"wait": -0.5}])", .fragment = "step 1: wait must be a number of seconds >= 0, got -0.5"},
      {.text = R"([{"waitFrames": 1.5}])", .fragment = "step 1: waitFrames must be a whole number >= 0, got 1.5"},
      {.text = R"([{"waitFrames": -2}])", .fragment = "step 1: waitFrames must be a whole number >= 0, got -2"},
      {.text = R"([{"waitUntil": "SC Start"}])",
       .fragment = "step 1: waitUntil: expected an object of expectations (active, battle, scene, state, text), got "
                   "\"SC Start\""},
      {.text = R"([{"waitUntil": {"scene": 3}}])", .fragment = "step 1: waitUntil: scene must be a scene name, got 3"},
      {.text = R"([{"waitUntil": {"scene": "A"}, "timeout": "5"}])",
       .fragment = "step 1: timeout must be a number of seconds >= 0, got \"5\""},
      {.text = R"([{"waitUntil": {"scene": "A"}, "timeout": -1}])",
       .fragment = "step 1: timeout must be a number of seconds >= 0"},
      {.text = R"([{"expect": {}}])", .fragment = "step 1: expect: expected an object of expectations"},
      {.text = R"([{"expect": {"colour": "red"}}])",
       .fragment = "step 1: expect: unknown expectation \"colour\" (known: active, battle, scene, state, text)"},
      {.text = R"([{"expect": {"scene": ""}}])", .fragment = "step 1: expect: scene must be a scene name, got \"\""},
      // Counts and times within a day: 2^63 frames would wrap to a negative count and end at once.
      {.text = R"([{"waitFrames": 9223372036854775808}])",
       .fragment = "step 1: waitFrames must be at most 5184000 (a day of frames), got 9223372036854775808"},
      {.text = R"([{"waitFrames": 5184001}])", .fragment = "step 1: waitFrames must be at most 5184000"},
      {.text = R"([{"wait": 86401}])", .fragment = "step 1: wait must be at most 86400 seconds (a day), got 86401"},
      {.text = R"([{"waitUntil": {"scene": "A"}, "timeout": 1e9}])",
       .fragment = "step 1: timeout must be at most 86400 seconds"},
      {.text = R"([{"wait": 1e400}])", .fragment = "not valid JSON: number overflow parsing '1e400'"},
      // A reward names a currency and a whole amount the counters can hold.
      {.text = R"([{"grant": "钻石", "amount": 5}])",
       .fragment = "step 1: grant must name a currency (金币 or 研发点), got \"钻石\""},
      {.text = R"([{"grant": "金币"}])", .fragment = "step 1: grant needs an amount"},
      {.text = R"([{"grant": "金币", "amount": -5}])",
       .fragment = "step 1: amount must be a whole number from 0 to 2147483647, got -5"},
      {.text = R"([{"grant": "研发点", "amount": 2147483648}])",
       .fragment = "step 1: amount must be a whole number from 0 to 2147483647, got 2147483648"},
      {.text = R"([{"grant": "金币", "amount": 1.5}])", .fragment = "step 1: amount must be a whole number"},
      {.text = R"([{"expect": {"battle": "hp", "equals": 3}}])",
       .fragment = "step 1: expect: battle must name a field of the battle (level, alert, enemyCount"},
      {.text = R"([{"expect": {"battle": "vehicleHp"}}])", .fragment = "step 1: expect: battle needs \"equals\""},
      // Past the reader's limits, and values too long to show whole.
      {.text = std::string(100000, '[') + std::string(100000, ']'), .fragment = "nested deeper than 256 levels"},
      {.text = "[" + std::string(1u << 20, ' ') + "]", .fragment = "larger than 1 MB"},
      {.text = R"([{"wait": ")" + std::string(500000, 'x') + "\"}]",
       .fragment = "step 1: wait must be a number of seconds >= 0, got \"xxx"},
  };
  // One set of kinds serves all rows, as parsing reads it without changing it between them.
  ScenarioKinds kinds = BuiltInScenarioKinds();
  for (const auto& c : cases) {
    // Some texts run to a megabyte, so the trace shows just the start.
    SCOPED_TRACE(c.text.substr(0, 80));
    ScenarioParseResult r = ParseScenarioText(c.text, "play.json", kinds);
    EXPECT_FALSE(r.scenario);
    // rfind from position 0 matches at the very start or not at all, so this tests a prefix.
    EXPECT_EQ(r.error.rfind("play.json: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    // Holds for quoted values and for messages that come from the JSON library as well.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    // The value of 500000 letters would fill the message if it were not cut; the failure text is
    // cut here for the same reason.
    EXPECT_LE(r.error.size(), 200u) << r.error.substr(0, 300);
  }
}

// The order of the list is the order in which the steps are kept, and the key of each tells its
// kind.
TEST(ParseScenario, KeepsStepsInOrderWithTheirKinds) {
  ScenarioKinds kinds = BuiltInScenarioKinds();
  ScenarioParseResult r = ParseScenarioText(
      R"([{"wait": 1.5}, {"waitFrames": 10}, {"waitUntil": {"scene": "SC Start"}, "timeout": 3},
          {"expect": {"scene": "SC Start"}}])",
      "play.json", kinds);
  ASSERT_TRUE(r.scenario) << r.error;
  ASSERT_EQ(r.scenario->steps.size(), 4u);
  EXPECT_EQ(r.scenario->steps[0].key, "wait");
  EXPECT_EQ(r.scenario->steps[1].key, "waitFrames");
  EXPECT_EQ(r.scenario->steps[2].key, "waitUntil");
  // The description has the step's key and its value as compact JSON. The timeout of 3 is left
  // out, as it is an option beside that value.
  EXPECT_EQ(r.scenario->steps[2].Describe(), R"(waitUntil {"scene":"SC Start"})");
  EXPECT_EQ(r.scenario->steps[3].key, "expect");
  // The source is the name passed in, which need not be a file that exists.
  EXPECT_EQ(r.scenario->source, "play.json");

  // A list without steps is valid, as long as the scenario does not expect the game to quit.
  ScenarioParseResult empty = ParseScenarioText("[]", "empty.json", kinds);
  ASSERT_TRUE(empty.scenario) << empty.error;
  EXPECT_TRUE(empty.scenario->steps.empty());
}

// Uses the object form with every option set at once. The clock is turned into a date here, while
// ads and login are checked and kept as text.
TEST(ParseScenario, ReadsTheOptionsAndTheQuitOfAScenarioObject) {
  ScenarioKinds kinds = BuiltInScenarioKinds();
  ScenarioParseResult r = ParseScenarioText(R"({
      "options": {"scene": "SC Opening", "contentDir": "content", "ads": "delay=2", "login": "fail=1001",
                  "clock": "2026-01-05T09:00", "seed": 7, "preferences": {"IsUserAgreed": 1},
                  "save": {"GoldCoin": {"type": "int", "value": 5}}},
      "expectQuit": true,
      "steps": [{"waitFrames": 1}]})",
                                            "play.json", kinds);
  ASSERT_TRUE(r.scenario) << r.error;
  const ScenarioRunOptions& o = r.scenario->options;
  EXPECT_EQ(o.scene, "SC Opening");
  // The folder stays relative, because parsing from text has only a name to go by.
  // LoadScenarioFile does the resolving.
  EXPECT_EQ(o.contentDir, std::filesystem::path("content"));
  EXPECT_EQ(o.ads, "delay=2");
  EXPECT_EQ(o.login, "fail=1001");
  EXPECT_EQ(o.clock, (Ember::DateTime{2026, 1, 5, 9, 0, 0, 0}));
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.preferences, nlohmann::json({{"IsUserAgreed", 1}}));
  // The save is kept as free JSON; the check in the error test asks only that it is an object.
  EXPECT_EQ((*o.save)["GoldCoin"]["value"], 5);
  EXPECT_TRUE(r.scenario->expectQuit);
  ASSERT_EQ(r.scenario->steps.size(), 1u);

  // A plain list is a scenario with no options that expects no quit.
  ScenarioParseResult list = ParseScenarioText(R"([{"waitFrames": 1}])", "play.json", kinds);
  ASSERT_TRUE(list.scenario) << list.error;
  EXPECT_FALSE(list.scenario->expectQuit);
  EXPECT_FALSE(list.scenario->options.scene);
  // PreparesData is false here because the plain list brings neither preferences nor a save.
  EXPECT_FALSE(list.scenario->options.PreparesData());
}

// A relative folder is taken from where the scenario lies, so the result does not depend on the
// folder the program was started in. An absolute one is kept as it is.
TEST(LoadScenarioFile, TakesARelativeContentFolderFromTheFilesFolder) {
  ScenarioKinds kinds = BuiltInScenarioKinds();
  Ember::Testing::TempFolder folder;
  const std::filesystem::path& dir = folder.Path();
  struct Case {
    std::string contentDir;
    std::filesystem::path expected;
  };
  // Paths compare by their parts and not by the folder they lead to, so ".." must still be there
  // in the result; tidying the path up would fail the first case.
  const Case cases[] = {
      {.contentDir = "../data/ui", .expected = dir / "../data/ui"},
      {.contentDir = "/opt/content", .expected = "/opt/content"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contentDir);
    // The same file is written anew for each case, and its steps are an empty list because only
    // the options matter.
    Ember::Testing::WriteBytes(
        dir / "s.json",
        nlohmann::json{{"options", {{"contentDir", c.contentDir}}}, {"steps", nlohmann::json::array()}}.dump());
    ScenarioParseResult r = LoadScenarioFile(dir / "s.json", kinds);
    ASSERT_TRUE(r.scenario) << r.error;
    EXPECT_EQ(r.scenario->options.contentDir, c.expected);
  }
}

// New kinds go through the same route as the built-in ones. Parsing uses the key, the option keys
// and the check; the functions that run the step or test the expectation are registered but not
// called here.
TEST(ParseScenario, AcceptsKindsRegisteredLater) {
  ScenarioKinds kinds = BuiltInScenarioKinds();
  // The parts are the step's key, the options it allows beside it, its check and its action.
  kinds.AddStep({"poke",
                 {"finger"},
                 [](const nlohmann::json& step, const ScenarioKinds&) {
                   // A check gets the whole step object and returns an empty text when it is fine,
                   // or the problem without file name and step number.
                   return step.at("poke").is_string() ? std::string() : std::string("poke needs an object path");
                 },
                 [](const nlohmann::json&, StepContext&) { return StepResult::Done(); }});
  // The null check means that parsing accepts whatever value "lit" has. "brightness" is allowed
  // only because it is listed here.
  kinds.AddExpectation(
      {"lit", {"brightness"}, nullptr, [](const nlohmann::json&, Ember::Engine&, const ScenarioKinds&) {
         return std::string();
       }});

  ScenarioParseResult r = ParseScenarioText(
      R"([{"poke": "Canvas/Play", "finger": 0}, {"expect": {"lit": "Canvas", "brightness": 2, "scene": "A"}}])",
      "play.json", kinds);
  // Passes with "lit" and "scene" in one object, so an expect step may hold several expectations,
  // each with its own options.
  ASSERT_TRUE(r.scenario) << r.error;
  EXPECT_EQ(r.scenario->steps[0].key, "poke");

  ScenarioParseResult bad = ParseScenarioText(R"([{"poke": 3}])", "play.json", kinds);
  // The whole text is compared, to show that the parser puts the source and step number in front
  // of the check's own words.
  EXPECT_EQ(bad.error, "play.json: step 1: poke needs an object path");
  // An option belongs to the kind it is registered with; alone it is no expectation.
  ScenarioParseResult orphan =
      ParseScenarioText(R"([{"expect": {"brightness": 2, "scene": "A"}}])", "play.json", kinds);
  EXPECT_NE(orphan.error.find("unknown expectation \"brightness\""), std::string::npos) << orphan.error;
}

// The limits themselves are allowed; one frame or one second more is refused in
// RejectsMalformedScenarios above.
TEST(ParseScenario, AcceptsWaitsOfUpToADay) {
  ScenarioKinds kinds = BuiltInScenarioKinds();
  ScenarioParseResult r = ParseScenarioText(
      R"([{"waitFrames": 5184000}, {"wait": 86400}, {"waitUntil": {"scene": "A"}, "timeout": 86400}])", "play.json",
      kinds);
  ASSERT_TRUE(r.scenario) << r.error;
  EXPECT_EQ(r.scenario->steps.size(), 3u);
}

// /dev/zero has no end and reports no useful size, so the limit must hold while reading. A loader
// that looked only at the reported size, or read to the end first, would hang or run out of memory
// here.
TEST(LoadScenarioFile, RefusesAnEndlessFileAtOnce) {
  ScenarioKinds kinds = BuiltInScenarioKinds();
  ScenarioParseResult r = LoadScenarioFile("/dev/zero", kinds);
  EXPECT_FALSE(r.scenario);
  // The size is refused before any parsing, so there is no step number and no JSON error.
  EXPECT_EQ(r.error, "/dev/zero: the file is larger than 1 MB");
}

// A file that cannot be read gives an error with its full path in front, so it is told apart from
// a file with bad content.
TEST(LoadScenarioFile, NamesAMissingFile) {
  ScenarioKinds kinds = BuiltInScenarioKinds();
  auto path = std::filesystem::path(testing::TempDir()) / "no-such-scenario.json";
  ScenarioParseResult r = LoadScenarioFile(path, kinds);
  EXPECT_FALSE(r.scenario);
  EXPECT_EQ(r.error, path.string() + ": cannot read the scenario file");
}

}  // namespace
}  // namespace Vesmark::App
