#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Scenario.h"

namespace Vesmark::App {
namespace {

TEST(ParseScenario, RejectsMalformedScenariosNamingFileStepAndProblem) {
  struct Case {
    const char* text;
    const char* fragment;  // after "play.json: "
  };
  const Case cases[] = {
      {R"({"wait": 1})", "a scenario must be a list of steps, got object"},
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
  };
  ScenarioKinds kinds = BuiltInScenarioKinds();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ScenarioParseResult r = ParseScenarioText(c.text, "play.json", kinds);
    EXPECT_FALSE(r.scenario);
    EXPECT_EQ(r.error.rfind("play.json: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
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

TEST(LoadScenarioFile, NamesAMissingFile) {
  ScenarioKinds kinds = BuiltInScenarioKinds();
  auto path = std::filesystem::path(testing::TempDir()) / "no-such-scenario.json";
  ScenarioParseResult r = LoadScenarioFile(path, kinds);
  EXPECT_FALSE(r.scenario);
  EXPECT_EQ(r.error, path.string() + ": cannot read the scenario file");
}

}  // namespace
}  // namespace Vesmark::App
