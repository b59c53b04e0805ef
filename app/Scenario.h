#pragma once
// Scenario files drive a headless run: a JSON list of steps, each an object named by one step
// key ({"waitFrames": 10}, {"expect": {"scene": "SC Start"}}), or an object holding the steps
// with the run's options and whether the game must quit:
//   {"options": {...}, "expectQuit": true, "steps": [...]}
// (docs/SCENARIOS.md is the whole format). Step kinds and expectation kinds live in a registry,
// so input steps and new expectations plug in without touching the runner.
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScenarioOptions.h"
#include "engine/content/JsonLimits.h"

namespace Ember {
class Engine;
}

namespace Vesmark::App {

class ScenarioKinds;

// A scenario file is read within these limits (JsonLimits.h): a file past them is refused at once,
// whatever it is (`--scenario /dev/zero`).
inline constexpr Ember::JsonLimits kScenarioJsonLimits{.maxBytes = 1u << 20, .maxDepth = 256};

// The longest a step may wait or last: a day of game time, in seconds and in headless frames.
// Anything longer is a mistake (2^63 frames), and the bound keeps every count within int range.
inline constexpr double kMaxStepSeconds = 24 * 60 * 60;
inline constexpr long long kMaxStepFrames = 24 * 60 * 60 * 60;

// Empty when `value` is a number of seconds from 0 to kMaxStepSeconds; else the problem, naming
// the value as `what` ("wait must be a number of seconds >= 0, got \"soon\"").
std::string CheckStepSeconds(const nlohmann::json& value, std::string_view what);

// What a step reports when the runner gives it a turn.
class StepResult {
 public:
  static StepResult Done() { return StepResult(Status::Done, {}); }
  static StepResult NotYet() { return StepResult(Status::NotYet, {}); }
  static StepResult Fail(std::string reason);

  bool IsDone() const { return status_ == Status::Done; }
  bool IsPending() const { return status_ == Status::NotYet; }
  bool IsFailed() const { return status_ == Status::Failed; }
  const std::string& Reason() const { return reason_; }

 private:
  enum class Status { Done, NotYet, Failed };
  StepResult(Status status, std::string reason) : status_(status), reason_(std::move(reason)) {}
  Status status_;
  std::string reason_;
};

// What a running step may read: the engine, the registry (for steps that test expectations) and
// the clock readings taken when the step began; and what a step that spans frames keeps between
// its turns (both start empty when the step begins).
struct StepContext {
  Ember::Engine& engine;
  const ScenarioKinds& kinds;
  double startTime = 0;          // scaled seconds, Time::TimeSinceStart
  double startUnscaledTime = 0;  // Time::UnscaledTime
  long long startFrame = 0;      // Time::FrameCount
  int phase = 0;                 // where a multi-frame step has got to
  nlohmann::json memo;           // what it worked out in an earlier turn (resolved points)
};

struct StepKind {
  std::string key;                   // names the step in a step object
  std::vector<std::string> options;  // further keys the step object may hold ("timeout")
  // Checks the whole step object at load: empty when it is fine, else the problem.
  std::function<std::string(const nlohmann::json& step, const ScenarioKinds& kinds)> validate;
  // Called once per frame, before the engine ticks, until it is done or fails.
  std::function<StepResult(const nlohmann::json& step, StepContext& context)> run;
};

// One key of an expectation object ({"scene": "SC Start"}), used by `expect` and `waitUntil`,
// with the further keys it reads from the same object ({"text": PATH, "equals": "5"}). Both
// functions get the whole expectation object; its other keys belong to other kinds.
struct ExpectationKind {
  std::string key;
  std::vector<std::string> options;  // further keys of this kind ("is", "equals")
  // Checks its key and options at load: empty when they are fine, else the problem.
  std::function<std::string(const nlohmann::json& expectation, const ScenarioKinds& kinds)> validate;
  // Empty when the expectation holds now, else why not.
  std::function<std::string(const nlohmann::json& expectation, Ember::Engine& engine, const ScenarioKinds& kinds)>
      check;
};

// A named value of the game's state, read for {"expect": {"state": FIELD, "equals": VALUE}}.
// Game modules register theirs (through the application) with ScenarioKinds::AddStateField.
using StateFieldReader = std::function<nlohmann::json(Ember::Engine& engine)>;

class ScenarioKinds {
 public:
  // A key may be registered once; a second registration is a wiring bug and asserts.
  void AddStep(StepKind kind);
  void AddExpectation(ExpectationKind kind);

  // A name may be registered once, like the kinds.
  void AddStateField(std::string name, StateFieldReader read);

  const StepKind* FindStep(std::string_view key) const;
  const ExpectationKind* FindExpectation(std::string_view key) const;
  const StateFieldReader* FindStateField(std::string_view name) const;
  std::string StepKeyList() const;         // "drag, expect, key, ..."
  std::string ExpectationKeyList() const;  // "active, scene, state, text"
  std::string StateFieldList() const;      // "none" while no module has registered one

  // An expectation object: a non-empty object whose keys are known kinds or options of exactly
  // one kind present, and whose values are valid. Empty when it is fine, else the problem.
  std::string ValidateExpectations(const nlohmann::json& expectations) const;
  // Empty when every expectation holds, else the reason of the first that does not (keys in
  // alphabetical order, as the JSON object keeps them).
  std::string CheckExpectations(const nlohmann::json& expectations, Ember::Engine& engine) const;

 private:
  std::map<std::string, StepKind, std::less<>> steps_;
  std::map<std::string, ExpectationKind, std::less<>> expectations_;
  std::map<std::string, StateFieldReader, std::less<>> stateFields_;
};

// wait, waitFrames, waitUntil and expect; the `scene` expectation; the person's steps and the
// UI expectations (AddUIScenarioKinds); the reward step (AddRewardScenarioKinds); and the battle
// expectation (AddBattleScenarioKinds).
void AddBuiltInScenarioKinds(ScenarioKinds& kinds);
// tap, press, release, longPress, drag and key, driving the UI event system as a finger would;
// the expectations active, text and state. See docs/engine/ui.md.
void AddUIScenarioKinds(ScenarioKinds& kinds);
// grant: a currency reward through the reward fly-in of the UI root (ScenarioRewardSteps.cpp).
void AddRewardScenarioKinds(ScenarioKinds& kinds);
// The battle expectation over the fields of the report's battle section.
void AddBattleScenarioKinds(ScenarioKinds& kinds);
ScenarioKinds BuiltInScenarioKinds();

struct ScenarioStep {
  std::string key;  // the step kind
  nlohmann::json json;
  // For messages: the key and its value, `waitUntil {"scene":"SC Start"}`.
  std::string Describe() const;
};

struct Scenario {
  std::string source;  // the file, for messages
  ScenarioRunOptions options;
  // The game must quit during the last step (or right after it); quitting earlier still fails.
  bool expectQuit = false;
  std::vector<ScenarioStep> steps;
};

struct ScenarioParseResult {
  std::optional<Scenario> scenario;
  std::string error;  // one line naming the source, the step (numbered from 1) and the problem
};

ScenarioParseResult ParseScenario(const nlohmann::json& document, std::string_view source, const ScenarioKinds& kinds);
ScenarioParseResult ParseScenarioText(std::string_view text, std::string_view source, const ScenarioKinds& kinds);
// Relative paths in the options become the file's folder's.
ScenarioParseResult LoadScenarioFile(const std::filesystem::path& path, const ScenarioKinds& kinds);

enum class ScenarioState { Running, Finished, Failed };

// Plays a scenario against an engine. Call Advance once per frame before the engine ticks: it
// gives the current step its turn and, when the step is done, starts the next one in the same
// frame, so steps that finish at once (expectations, zero waits) all finish in one frame. A wait
// counts from the frame its step began. A quit the game has requested is seen first: it ends the
// scenario as a pass when the scenario expects it and the last step has begun, else as a
// failure of the step it cut short; a scenario that expects a quit fails when its last step ends
// without one.
class ScenarioRunner {
 public:
  // `kinds` must outlive the runner.
  ScenarioRunner(Scenario scenario, const ScenarioKinds& kinds);

  ScenarioState Advance(Ember::Engine& engine);
  // Ends a running scenario from outside (the frame limit, a quit) as a failure of the current
  // step. Does nothing once it has finished or failed.
  void Abort(std::string reason);

  ScenarioState State() const { return state_; }
  int StepCount() const { return static_cast<int>(scenario_.steps.size()); }
  int CompletedSteps() const { return static_cast<int>(current_); }
  // `step N (description): reason` once failed.
  const std::optional<std::string>& Failure() const { return failure_; }
  // The line for stderr: `scenario: step N (description): reason`.
  std::string FailureLine() const;

 private:
  void BeginStep(Ember::Engine& engine);
  void Fail(std::string reason);

  Scenario scenario_;
  const ScenarioKinds& kinds_;
  std::size_t current_ = 0;
  bool stepBegun_ = false;
  double startTime_ = 0;
  double startUnscaledTime_ = 0;
  long long startFrame_ = 0;
  int phase_ = 0;
  nlohmann::json memo_;
  ScenarioState state_ = ScenarioState::Running;
  std::optional<std::string> failure_;
};

}  // namespace Vesmark::App
