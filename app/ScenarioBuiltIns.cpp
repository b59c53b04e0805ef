// The step and expectation kinds every scenario can use: waits and the scene here, the person's
// steps and the UI expectations in ScenarioUISteps.cpp, the reward step in ScenarioRewardSteps.cpp.
#include <fmt/format.h>

#include <cmath>

#include "app/Scenario.h"
#include "engine/content/FieldCodec.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"

namespace Vesmark::App {

namespace {

// Frame times are sums of 1/60 s, which land a hair under round values; a microsecond is far
// below a frame and absorbs that.
constexpr double kTimeEpsilon = 1e-6;
// Seconds a `waitUntil` step may take when it has no "timeout" key, counted in unscaled time from
// the turn the step began.
constexpr double kDefaultWaitUntilTimeout = 10;

std::string ValidateWait(const nlohmann::json& step, const ScenarioKinds&) {
  return CheckStepSeconds(step.at("wait"), "wait");
}

// Measured in scaled time, so the wait stands still while the game's time scale is 0. A wait of 0
// is done on its first turn. With 0.5, thirty frames of 1/60 s may add up to 0.49999999, and the
// epsilon still ends the wait on that turn instead of one frame later.
StepResult RunWait(const nlohmann::json& step, StepContext& c) {
  double seconds = step.at("wait").get<double>();
  double elapsed = c.engine.GetTime().TimeSinceStart() - c.startTime;
  return elapsed + kTimeEpsilon >= seconds ? StepResult::Done() : StepResult::NotYet();
}

std::string ValidateWaitFrames(const nlohmann::json& step, const ScenarioKinds&) {
  const auto& v = step.at("waitFrames");
  // The JSON library keeps non-negative numbers it parses as unsigned, while a value built in code
  // may be a signed integer; both are taken. A float is refused, even 10.0.
  bool ok = v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0);
  if (!ok) return fmt::format("waitFrames must be a whole number >= 0, got {}", Ember::DescribeJson(v));
  // Compared as unsigned because a value such as 2^63 does not fit a long long. The sign was
  // checked above, so the conversion cannot turn a negative into a huge count. The bound also
  // makes the signed read in RunWaitFrames exact.
  if (v.get<unsigned long long>() > static_cast<unsigned long long>(kMaxStepFrames))
    return fmt::format("waitFrames must be at most {} (a day of frames), got {}", kMaxStepFrames,
                       Ember::DescribeJson(v));
  return {};
}

StepResult RunWaitFrames(const nlohmann::json& step, StepContext& c) {
  auto frames = step.at("waitFrames").get<long long>();
  // Begun at frame 100, a wait of 10 is done on the turn that reads frame 110; a wait of 0 is done
  // at once.
  return c.engine.GetTime().FrameCount() - c.startFrame >= frames ? StepResult::Done() : StepResult::NotYet();
}

std::string ValidateWaitUntil(const nlohmann::json& step, const ScenarioKinds& kinds) {
  if (auto problem = kinds.ValidateExpectations(step.at("waitUntil")); !problem.empty()) return "waitUntil: " + problem;
  if (auto it = step.find("timeout"); it != step.end()) return CheckStepSeconds(*it, "timeout");
  return {};
}

StepResult RunWaitUntil(const nlohmann::json& step, StepContext& c) {
  std::string reason = c.kinds.CheckExpectations(step.at("waitUntil"), c.engine);
  // The expectations are tested before the clock, so one that comes true on the very turn the
  // timeout runs out still passes. A timeout of 0 therefore means one check.
  if (reason.empty()) return StepResult::Done();
  // Unscaled, so a paused game (time scale 0) cannot hang the run.
  double timeout = step.value("timeout", kDefaultWaitUntilTimeout);
  double elapsed = c.engine.GetTime().UnscaledTime() - c.startUnscaledTime;
  if (elapsed + kTimeEpsilon >= timeout)
    return StepResult::Fail(fmt::format("timed out after {} s: {}", timeout, reason));
  return StepResult::NotYet();
}

std::string ValidateExpect(const nlohmann::json& step, const ScenarioKinds& kinds) {
  if (auto problem = kinds.ValidateExpectations(step.at("expect")); !problem.empty()) return "expect: " + problem;
  return {};
}

// Judged once, on the step's first turn: it never answers NotYet, so a state that needs time to
// appear calls for `waitUntil` instead.
StepResult RunExpect(const nlohmann::json& step, StepContext& c) {
  std::string reason = c.kinds.CheckExpectations(step.at("expect"), c.engine);
  return reason.empty() ? StepResult::Done() : StepResult::Fail(std::move(reason));
}

std::string ValidateSceneExpectation(const nlohmann::json& expectation, const ScenarioKinds&) {
  const auto& value = expectation.at("scene");
  if (!value.is_string() || value.get_ref<const std::string&>().empty())
    return fmt::format("scene must be a scene name, got {}", Ember::DescribeJson(value));
  return {};
}

std::string CheckSceneExpectation(const nlohmann::json& expectation, Ember::Engine& engine, const ScenarioKinds&) {
  const auto& expected = expectation.at("scene").get_ref<const std::string&>();
  const auto& active = engine.ActiveScene().Name();
  if (active == expected) return {};
  return fmt::format("active scene is \"{}\", expected \"{}\"", active, expected);
}

}  // namespace

// Call it once per registry: a second call would add the same keys again, which the registry does
// not allow.
void AddBuiltInScenarioKinds(ScenarioKinds& kinds) {
  kinds.AddStep({"wait", {}, ValidateWait, RunWait});
  kinds.AddStep({"waitFrames", {}, ValidateWaitFrames, RunWaitFrames});
  kinds.AddStep({"waitUntil", {"timeout"}, ValidateWaitUntil, RunWaitUntil});
  kinds.AddStep({"expect", {}, ValidateExpect, RunExpect});
  kinds.AddExpectation({"scene", {}, ValidateSceneExpectation, CheckSceneExpectation});
  AddUIScenarioKinds(kinds);
  AddRewardScenarioKinds(kinds);
  AddBattleScenarioKinds(kinds);
}

// The caller owns the returned registry. State fields go in before a scenario that names them is
// parsed, because ValidateState looks the names up at load.
ScenarioKinds BuiltInScenarioKinds() {
  ScenarioKinds kinds;
  AddBuiltInScenarioKinds(kinds);
  return kinds;
}

}  // namespace Vesmark::App
