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
      {.text = R"({"wait": 1})", .fragment = "a scenario must be a list of steps, got object"},
      {.text = R"([{"wait": 1})", .fragment = "not valid JSON"},  // truncated
      {.text = R"([1])", .fragment = "step 1: a step must be an object, got number"},
      {.text = R"([{}])", .fragment = "step 1: empty step"},
      {.text = R"([{"waitFrames": 1}, {"tapp": 1}])",
       .fragment =
           "step 2: unknown step \"tapp\" (known steps: drag, expect, key, longPress, press, release, tap, wait, "
           "waitFrames, waitUntil)"},
      {.text = R"([{"timeout": 2}])", .fragment = "step 1: unknown step \"timeout\""},  // an option alone is no step
      {.text = R"([{"wait": 1, "expect": {"scene": "A"}}])", .fragment = "step 1: one step per object"},
      {.text = R"([{"wait": 1, "timeout": 2}])", .fragment = "step 1: unknown key \"timeout\" in a wait step"},
      {.text = R"([{"wait": "1"}])", .fragment = "step 1: wait must be a number of seconds >= 0, got \"1\""},
      {.text = R"([{"wait": true}])", .fragment = "step 1: wait must be a number of seconds >= 0, got true"},
      {.text = R"([{"wait": -0.5}])", .fragment = "step 1: wait must be a number of seconds >= 0, got -0.5"},
      {.text = R"([{"waitFrames": 1.5}])", .fragment = "step 1: waitFrames must be a whole number >= 0, got 1.5"},
      {.text = R"([{"waitFrames": -2}])", .fragment = "step 1: waitFrames must be a whole number >= 0, got -2"},
      {.text = R"([{"waitUntil": "SC Start"}])",
       .fragment =
           "step 1: waitUntil: expected an object of expectations (active, scene, state, text), got \"SC Start\""},
      {.text = R"([{"waitUntil": {"scene": 3}}])", .fragment = "step 1: waitUntil: scene must be a scene name, got 3"},
      {.text = R"([{"waitUntil": {"scene": "A"}, "timeout": "5"}])",
       .fragment = "step 1: timeout must be a number of seconds >= 0, got \"5\""},
      {.text = R"([{"waitUntil": {"scene": "A"}, "timeout": -1}])",
       .fragment = "step 1: timeout must be a number of seconds >= 0"},
      {.text = R"([{"expect": {}}])", .fragment = "step 1: expect: expected an object of expectations"},
      {.text = R"([{"expect": {"colour": "red"}}])",
       .fragment = "step 1: expect: unknown expectation \"colour\" (known: active, scene, state, text)"},
      {.text = R"([{"expect": {"scene": ""}}])", .fragment = "step 1: expect: scene must be a scene name, got \"\""},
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
