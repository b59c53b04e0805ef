#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Scenario.h"
#include "tests/support/TempFolder.h"

namespace Vesmark::App {
namespace {

TEST(ParseScenario, RejectsMalformedScenariosNamingFileStepAndProblem) {
  struct Case {
    std::string text;
    const char* fragment;  // after "play.json: "
  };
  const Case cases[] = {
      {R"("wait")", "a scenario must be a list of steps, got string"},
      {R"({"wait": 1})", "unknown key \"wait\" (a scenario object holds options, expectQuit and steps)"},
      {R"({"options": {}})", "a scenario object needs \"steps\", a list of steps"},
      {R"({"steps": {"wait": 1}})", "a scenario must be a list of steps, got object"},
      {R"({"steps": [{"wait": -1}]})", "step 1: wait must be a number of seconds >= 0"},
      {R"({"expectQuit": "yes", "steps": []})", "expectQuit must be true or false, got \"yes\""},
      {R"({"expectQuit": true, "steps": []})", "a scenario that expects the game to quit needs a step to quit in"},
      {R"({"options": [], "steps": []})",
       "options must be an object (scene, contentDir, ads, login, clock, seed, "
       "preferences, save), got array"},
      {R"({"options": {"frames": 3}, "steps": []})", "unknown option \"frames\" (known: scene, contentDir"},
      {R"({"options": {"scene": ""}, "steps": []})", "options.scene must be a non-empty text, got \"\""},
      {R"({"options": {"contentDir": 4}, "steps": []})", "options.contentDir must be a non-empty text, got 4"},
      {R"({"options": {"ads": "sometimes"}, "steps": []})", "options.ads \"sometimes\": expected ok, not-loaded"},
      {R"({"options": {"login": "fail=x"}, "steps": []})", "options.login \"fail=x\": fail needs a whole-number code"},
      {R"({"options": {"clock": "2026-13-01T09:00"}, "steps": []})",
       "options.clock must be a local date and time such as \"2026-01-05T09:00\", got \"2026-13-01T09:00\""},
      {R"({"options": {"clock": 20260105}, "steps": []})", "options.clock must be a local date and time"},
      {R"({"options": {"seed": -1}, "steps": []})", "options.seed must be a whole number >= 0, got -1"},
      {R"({"options": {"seed": 1.5}, "steps": []})", "options.seed must be a whole number >= 0, got 1.5"},
      {R"({"options": {"preferences": "IsUserAgreed=1"}, "steps": []})",
       "options.preferences must be a JSON object, got string"},
      {R"({"options": {"save": [1]}, "steps": []})", "options.save must be a JSON object, got array"},
      {R"([{"wait": 1})", "not valid JSON"},  // truncated
      {R"([1])", "step 1: a step must be an object, got number"},
      {R"([{}])", "step 1: empty step"},
      {R"([{"waitFrames": 1}, {"tapp": 1}])",
       "step 2: unknown step \"tapp\" (known steps: drag, expect, key, longPress, press, release, tap, wait, "
       "waitFrames, waitUntil)"},
      {R"([{"timeout": 2}])", "step 1: unknown step \"timeout\""},  // an option alone is no step
      {R"([{"wait": 1, "expect": {"scene": "A"}}])", "step 1: one step per object"},
      {R"([{"wait": 1, "timeout": 2}])", "step 1: unknown key \"timeout\" in a wait step"},
      {R"([{"wait": "1"}])", "step 1: wait must be a number of seconds >= 0, got \"1\""},
      {R"([{"wait": true}])", "step 1: wait must be a number of seconds >= 0, got true"},
      {R"([{"wait": -0.5}])", "step 1: wait must be a number of seconds >= 0, got -0.5"},
      {R"([{"waitFrames": 1.5}])", "step 1: waitFrames must be a whole number >= 0, got 1.5"},
      {R"([{"waitFrames": -2}])", "step 1: waitFrames must be a whole number >= 0, got -2"},
      {R"([{"waitUntil": "SC Start"}])",
       "step 1: waitUntil: expected an object of expectations (active, scene, state, text), got \"SC Start\""},
      {R"([{"waitUntil": {"scene": 3}}])", "step 1: waitUntil: scene must be a scene name, got 3"},
      {R"([{"waitUntil": {"scene": "A"}, "timeout": "5"}])",
       "step 1: timeout must be a number of seconds >= 0, got \"5\""},
      {R"([{"waitUntil": {"scene": "A"}, "timeout": -1}])", "step 1: timeout must be a number of seconds >= 0"},
      {R"([{"expect": {}}])", "step 1: expect: expected an object of expectations"},
      {R"([{"expect": {"colour": "red"}}])",
       "step 1: expect: unknown expectation \"colour\" (known: active, scene, state, text)"},
      {R"([{"expect": {"scene": ""}}])", "step 1: expect: scene must be a scene name, got \"\""},
      // Counts and times within a day: 2^63 frames would wrap to a negative count and end at once.
      {R"([{"waitFrames": 9223372036854775808}])",
       "step 1: waitFrames must be at most 5184000 (a day of frames), got 9223372036854775808"},
      {R"([{"waitFrames": 5184001}])", "step 1: waitFrames must be at most 5184000"},
      {R"([{"wait": 86401}])", "step 1: wait must be at most 86400 seconds (a day), got 86401"},
      {R"([{"waitUntil": {"scene": "A"}, "timeout": 1e9}])", "step 1: timeout must be at most 86400 seconds"},
      {R"([{"wait": 1e400}])", "not valid JSON: number overflow parsing '1e400'"},
      // Past the reader's limits, and values too long to show whole.
      {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 256 levels"},
      {"[" + std::string(1u << 20, ' ') + "]", "larger than 1 MB"},
      {R"([{"wait": ")" + std::string(500000, 'x') + "\"}]",
       "step 1: wait must be a number of seconds >= 0, got \"xxx"},
  };
  ScenarioKinds kinds = BuiltInScenarioKinds();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    ScenarioParseResult r = ParseScenarioText(c.text, "play.json", kinds);
    EXPECT_FALSE(r.scenario);
    EXPECT_EQ(r.error.rfind("play.json: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    EXPECT_LE(r.error.size(), 200u) << r.error.substr(0, 300);
  }
}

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
  EXPECT_EQ(r.scenario->steps[2].Describe(), R"(waitUntil {"scene":"SC Start"})");
  EXPECT_EQ(r.scenario->steps[3].key, "expect");
  EXPECT_EQ(r.scenario->source, "play.json");

  ScenarioParseResult empty = ParseScenarioText("[]", "empty.json", kinds);
  ASSERT_TRUE(empty.scenario) << empty.error;
  EXPECT_TRUE(empty.scenario->steps.empty());
}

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
  EXPECT_EQ(o.contentDir, std::filesystem::path("content"));
  EXPECT_EQ(o.ads, "delay=2");
  EXPECT_EQ(o.login, "fail=1001");
  EXPECT_EQ(o.clock, (Ember::DateTime{2026, 1, 5, 9, 0, 0, 0}));
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.preferences, nlohmann::json({{"IsUserAgreed", 1}}));
  EXPECT_EQ((*o.save)["GoldCoin"]["value"], 5);
  EXPECT_TRUE(r.scenario->expectQuit);
  ASSERT_EQ(r.scenario->steps.size(), 1u);

  // A plain list is a scenario with no options that expects no quit.
  ScenarioParseResult list = ParseScenarioText(R"([{"waitFrames": 1}])", "play.json", kinds);
  ASSERT_TRUE(list.scenario) << list.error;
  EXPECT_FALSE(list.scenario->expectQuit);
  EXPECT_FALSE(list.scenario->options.scene);
  EXPECT_FALSE(list.scenario->options.PreparesData());
}

TEST(LoadScenarioFile, TakesARelativeContentFolderFromTheFilesFolder) {
  ScenarioKinds kinds = BuiltInScenarioKinds();
  Ember::Testing::TempFolder folder;
  const std::filesystem::path& dir = folder.Path();
  struct Case {
    std::string contentDir;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {.contentDir = "../data/ui", .expected = dir / "../data/ui"},
      {.contentDir = "/opt/content", .expected = "/opt/content"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contentDir);
    Ember::Testing::WriteBytes(
        dir / "s.json",
        nlohmann::json{{"options", {{"contentDir", c.contentDir}}}, {"steps", nlohmann::json::array()}}.dump());
    ScenarioParseResult r = LoadScenarioFile(dir / "s.json", kinds);
    ASSERT_TRUE(r.scenario) << r.error;
    EXPECT_EQ(r.scenario->options.contentDir, c.expected);
  }
}

TEST(ParseScenario, AcceptsKindsRegisteredLater) {
  ScenarioKinds kinds = BuiltInScenarioKinds();
  kinds.AddStep({"poke",
                 {"finger"},
                 [](const nlohmann::json& step, const ScenarioKinds&) {
                   return step.at("poke").is_string() ? std::string() : std::string("poke needs an object path");
                 },
                 [](const nlohmann::json&, StepContext&) { return StepResult::Done(); }});
  kinds.AddExpectation(
      {"lit", {"brightness"}, nullptr, [](const nlohmann::json&, Ember::Engine&, const ScenarioKinds&) {
         return std::string();
       }});

  ScenarioParseResult r = ParseScenarioText(
      R"([{"poke": "Canvas/Play", "finger": 0}, {"expect": {"lit": "Canvas", "brightness": 2, "scene": "A"}}])",
      "play.json", kinds);
  ASSERT_TRUE(r.scenario) << r.error;
  EXPECT_EQ(r.scenario->steps[0].key, "poke");

  ScenarioParseResult bad = ParseScenarioText(R"([{"poke": 3}])", "play.json", kinds);
  EXPECT_EQ(bad.error, "play.json: step 1: poke needs an object path");
  // An option belongs to the kind it is registered with; alone it is no expectation.
  ScenarioParseResult orphan =
      ParseScenarioText(R"([{"expect": {"brightness": 2, "scene": "A"}}])", "play.json", kinds);
  EXPECT_NE(orphan.error.find("unknown expectation \"brightness\""), std::string::npos) << orphan.error;
}

TEST(ParseScenario, AcceptsWaitsOfUpToADay) {
  ScenarioKinds kinds = BuiltInScenarioKinds();
  ScenarioParseResult r = ParseScenarioText(
      R"([{"waitFrames": 5184000}, {"wait": 86400}, {"waitUntil": {"scene": "A"}, "timeout": 86400}])", "play.json",
      kinds);
  ASSERT_TRUE(r.scenario) << r.error;
  EXPECT_EQ(r.scenario->steps.size(), 3u);
}

TEST(LoadScenarioFile, RefusesAnEndlessFileAtOnce) {
  ScenarioKinds kinds = BuiltInScenarioKinds();
  ScenarioParseResult r = LoadScenarioFile("/dev/zero", kinds);
  EXPECT_FALSE(r.scenario);
  EXPECT_EQ(r.error, "/dev/zero: the file is larger than 1 MB");
}

TEST(LoadScenarioFile, NamesAMissingFile) {
  ScenarioKinds kinds = BuiltInScenarioKinds();
  auto path = std::filesystem::path(testing::TempDir()) / "no-such-scenario.json";
  ScenarioParseResult r = LoadScenarioFile(path, kinds);
  EXPECT_FALSE(r.scenario);
  EXPECT_EQ(r.error, path.string() + ": cannot read the scenario file");
}

}  // namespace
}  // namespace Vesmark::App
