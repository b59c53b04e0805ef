/*
 * Reads a scenario from JSON, checks it against the registered kinds of steps and expectations,
 * and plays it against an engine. Loading goes from file to text to document, and the first
 * problem ends it with a message that names the source. A runner then takes the parsed steps in
 * order: each Advance runs the current step until it is pending, fails or completes, and keeps its
 * start times, phase and memo between calls. Register the kinds before parsing, and use the same
 * ones for the run, as steps are looked up again by key.
 */
#include "app/Scenario.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/content/FieldCodec.h"
#include "engine/runtime/Engine.h"

namespace Vesmark::App {

namespace {

// Joins the keys in the map's own order for use in error messages; an empty map gives an empty
// string.
template <typename Map>
std::string KeyList(const Map& map) {
  std::string out;
  for (const auto& [key, kind] : map) {
    if (!out.empty()) out += ", ";
    out += key;
  }
  return out;
}

// The problem with one step object, or empty. Sets `key` to its step kind when it has one.
std::string CheckStep(const nlohmann::json& step, const ScenarioKinds& kinds, std::string& key) {
  if (!step.is_object()) return fmt::format("a step must be an object, got {}", step.type_name());
  if (step.empty()) return fmt::format("empty step (known steps: {})", kinds.StepKeyList());

  const StepKind* kind = nullptr;
  // Looks for the one key that names a step kind. Keys that are not kinds are passed over here,
  // because they may be options and can be judged only once the kind is known.
  for (const auto& [k, v] : step.items()) {
    const StepKind* found = kinds.FindStep(k);
    if (!found) continue;
    if (kind) return fmt::format("one step per object, this one has both \"{}\" and \"{}\"", kind->key, k);
    kind = found;
  }
  if (!kind) {
    // No key was a kind, so the message names the first one. The check for an empty object above
    // makes begin() valid here.
    return fmt::format("unknown step \"{}\" (known steps: {})", step.begin().key(), kinds.StepKeyList());
  }
  for (const auto& [k, v] : step.items()) {
    if (k == kind->key) continue;
    bool allowed = false;
    for (const auto& option : kind->options) allowed = allowed || option == k;
    if (!allowed) return fmt::format("unknown key \"{}\" in a {} step", k, kind->key);
  }
  // Set before the kind's own validation, so the caller has the key even when that reports a
  // problem.
  key = kind->key;
  return kind->validate ? kind->validate(step, kinds) : std::string();
}

}  // namespace

std::string CheckStepSeconds(const nlohmann::json& value, std::string_view what) {
  // The type test has to come first, as get<double>() throws on a value that is not a number. Zero
  // is accepted.
  if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0)
    return fmt::format("{} must be a number of seconds >= 0, got {}", what, Ember::DescribeJson(value));
  if (value.get<double>() > kMaxStepSeconds)
    return fmt::format("{} must be at most {} seconds (a day), got {}", what, kMaxStepSeconds,
                       Ember::DescribeJson(value));
  return {};
}

StepResult StepResult::Fail(std::string reason) {
  if (reason.empty()) reason = "failed";
  return StepResult(Status::Failed, std::move(reason));
}

// The kind is stored under its own key. The insertion is kept out of the assert so that it also
// happens in builds without asserts, where a second kind with the same key is ignored.
void ScenarioKinds::AddStep(StepKind kind) {
  assert(!kind.key.empty() && kind.run && "a step kind needs a key and a run function");
  [[maybe_unused]] bool added = steps_.emplace(kind.key, kind).second;
  assert(added && "step kind registered twice");
}

void ScenarioKinds::AddExpectation(ExpectationKind kind) {
  assert(!kind.key.empty() && kind.check && "an expectation kind needs a key and a check function");
  [[maybe_unused]] bool added = expectations_.emplace(kind.key, kind).second;
  assert(added && "expectation kind registered twice");
}

void ScenarioKinds::AddStateField(std::string name, StateFieldReader read) {
  assert(!name.empty() && read && "a state field needs a name and a reader");
  [[maybe_unused]] bool added = stateFields_.emplace(std::move(name), std::move(read)).second;
  assert(added && "state field registered twice");
}

const StateFieldReader* ScenarioKinds::FindStateField(std::string_view name) const {
  auto it = stateFields_.find(name);
  return it == stateFields_.end() ? nullptr : &it->second;
}

std::string ScenarioKinds::StateFieldList() const {
  return stateFields_.empty() ? std::string("none") : KeyList(stateFields_);
}

const StepKind* ScenarioKinds::FindStep(std::string_view key) const {
  auto it = steps_.find(key);
  return it == steps_.end() ? nullptr : &it->second;
}

const ExpectationKind* ScenarioKinds::FindExpectation(std::string_view key) const {
  auto it = expectations_.find(key);
  return it == expectations_.end() ? nullptr : &it->second;
}

std::string ScenarioKinds::StepKeyList() const { return KeyList(steps_); }
std::string ScenarioKinds::ExpectationKeyList() const { return KeyList(expectations_); }

// Works in two passes: first each key must be a kind or an option of exactly one kind present,
// then the kinds validate their values. A kind's validate can therefore rely on there being no
// stray keys.
std::string ScenarioKinds::ValidateExpectations(const nlohmann::json& expectations) const {
  if (!expectations.is_object() || expectations.empty()) {
    return fmt::format("expected an object of expectations ({}), got {}", ExpectationKeyList(),
                       Ember::DescribeJson(expectations));
  }
  for (const auto& [key, value] : expectations.items()) {
    if (FindExpectation(key)) continue;
    // Not a kind: it must be an option of exactly one kind in this object.
    const ExpectationKind* owner = nullptr;
    for (const auto& [k, v] : expectations.items()) {
      const ExpectationKind* kind = FindExpectation(k);
      if (!kind || std::find(kind->options.begin(), kind->options.end(), key) == kind->options.end()) continue;
      // If kinds A and B are both present and both list option x, nothing says which of them x
      // belongs to, so the object is refused.
      if (owner)
        return fmt::format("\"{}\" could belong to \"{}\" or \"{}\"; give each its own expectation", key, owner->key,
                           kind->key);
      owner = kind;
    }
    if (!owner) return fmt::format("unknown expectation \"{}\" (known: {})", key, ExpectationKeyList());
  }
  for (const auto& [key, value] : expectations.items()) {
    const ExpectationKind* kind = FindExpectation(key);
    // Each kind gets the whole object, not just its own value, because its options are sibling
    // keys.
    if (kind && kind->validate)
      if (auto problem = kind->validate(expectations, *this); !problem.empty()) return problem;
  }
  return {};
}

// Returns the reason of the first expectation that does not hold, or empty when all hold. Unknown
// keys are skipped silently, so the object must have passed ValidateExpectations.
std::string ScenarioKinds::CheckExpectations(const nlohmann::json& expectations, Ember::Engine& engine) const {
  for (const auto& [key, value] : expectations.items()) {
    const ExpectationKind* kind = FindExpectation(key);
    if (!kind) continue;  // an option, validated with its kind when the scenario loaded
    if (auto reason = kind->check(expectations, engine, *this); !reason.empty()) return reason;
  }
  return {};
}

std::string ScenarioStep::Describe() const {
  // A step whose JSON lacks its own key is described by the key alone.
  auto it = json.find(key);
  constexpr std::size_t kDescribedLength = 120;
  return it == json.end() ? key : fmt::format("{} {}", key, Ember::DescribeJson(*it, kDescribedLength));
}

// Takes either a bare list of steps or an object with "steps" in it. On each error path only the
// error is set and the scenario stays empty, so callers can test for the scenario.
ScenarioParseResult ParseScenario(const nlohmann::json& document, std::string_view source, const ScenarioKinds& kinds) {
  ScenarioParseResult result;
  Scenario scenario;
  scenario.source = std::string(source);
  // Points at the document itself for a bare list and is moved to the "steps" value for an object,
  // so the checks below serve both forms.
  const nlohmann::json* steps = &document;
  if (document.is_object()) {
    for (const auto& [key, value] : document.items()) {
      if (key != "options" && key != "steps" && key != "expectQuit") {
        result.error =
            fmt::format("{}: unknown key \"{}\" (a scenario object holds options, expectQuit and steps)", source, key);
        return result;
      }
    }
    if (auto it = document.find("options"); it != document.end()) {
      if (auto problem = ParseScenarioOptions(*it, scenario.options); !problem.empty()) {
        result.error = fmt::format("{}: {}", source, problem);
        return result;
      }
    }
    if (auto it = document.find("expectQuit"); it != document.end()) {
      if (!it->is_boolean()) {
        result.error = fmt::format("{}: expectQuit must be true or false, got {}", source, Ember::DescribeJson(*it));
        return result;
      }
      scenario.expectQuit = it->get<bool>();
    }
    auto it = document.find("steps");
    if (it == document.end()) {
      result.error = fmt::format("{}: a scenario object needs \"steps\", a list of steps", source);
      return result;
    }
    steps = &*it;
  }
  if (!steps->is_array()) {
    result.error = fmt::format("{}: a scenario must be a list of steps, got {}", source, steps->type_name());
    return result;
  }
  // A runner without steps is finished from the start, so it could never wait for the quit.
  if (scenario.expectQuit && steps->empty()) {
    result.error = fmt::format("{}: a scenario that expects the game to quit needs a step to quit in", source);
    return result;
  }
  for (std::size_t i = 0; i < steps->size(); ++i) {
    std::string key;
    // Steps are numbered from 1 in messages: a problem at index 0 is reported as step 1. Parsing
    // stops at the first bad step.
    if (auto problem = CheckStep((*steps)[i], kinds, key); !problem.empty()) {
      result.error = fmt::format("{}: step {}: {}", source, i + 1, problem);
      return result;
    }
    scenario.steps.push_back({std::move(key), (*steps)[i]});
  }
  result.scenario = std::move(scenario);
  return result;
}

ScenarioParseResult ParseScenarioText(std::string_view text, std::string_view source, const ScenarioKinds& kinds) {
  Ember::JsonParse<nlohmann::json> parsed = Ember::ParseJson(text, kScenarioJsonLimits);
  if (!parsed.value) {
    ScenarioParseResult result;
    // The prefix separates malformed JSON from text that was refused for another reason.
    result.error = fmt::format("{}: {}{}", source, parsed.invalid ? "not valid JSON: " : "", parsed.error);
    return result;
  }
  return ParseScenario(*parsed.value, source, kinds);
}

ScenarioParseResult LoadScenarioFile(const std::filesystem::path& path, const ScenarioKinds& kinds) {
  Ember::TextFileRead read = Ember::ReadTextFile(path, kScenarioJsonLimits.maxBytes);
  if (!read.text) {
    ScenarioParseResult result;
    result.error = read.opened ? fmt::format("{}: {}", path.string(), read.error)
                               : fmt::format("{}: cannot read the scenario file", path.string());
    return result;
  }
  ScenarioParseResult result = ParseScenarioText(*read.text, path.string(), kinds);
  // A relative content directory counts from the scenario file's folder, not from the working
  // directory: "content" in runs/a.json becomes runs/content. ParseScenarioText has no path to
  // resolve against, so this is done here.
  if (result.scenario && result.scenario->options.contentDir && result.scenario->options.contentDir->is_relative())
    result.scenario->options.contentDir = path.parent_path() / *result.scenario->options.contentDir;
  return result;
}

ScenarioRunner::ScenarioRunner(Scenario scenario, const ScenarioKinds& kinds)
    : scenario_(std::move(scenario)), kinds_(kinds) {
  // Running has to mean that current_ is a valid index, which Advance and Fail rely on. With no
  // steps there is none, so the runner starts out finished.
  if (scenario_.steps.empty()) state_ = ScenarioState::Finished;
}

// Records when the step began and clears what the previous one left. It runs once per step, on the
// step's first turn, so time spent pending counts from there.
void ScenarioRunner::BeginStep(Ember::Engine& engine) {
  const auto& time = engine.GetTime();
  startTime_ = time.TimeSinceStart();
  startUnscaledTime_ = time.UnscaledTime();
  startFrame_ = time.FrameCount();
  phase_ = 0;
  memo_ = nullptr;
  stepBegun_ = true;
}

ScenarioState ScenarioRunner::Advance(Ember::Engine& engine) {
  // A quit is judged before any step runs. With expectQuit and three steps it is a success only
  // when current_ is 2, the last step; at any other point, or without expectQuit, it fails the
  // scenario.
  if (state_ == ScenarioState::Running && engine.QuitRequested()) {
    if (scenario_.expectQuit && current_ + 1 >= scenario_.steps.size()) {
      current_ = scenario_.steps.size();
      state_ = ScenarioState::Finished;
    } else {
      Fail("the game quit before the step finished");
    }
    return state_;
  }
  // One call can complete several steps, since a finished step hands over to the next at once.
  // Only a pending step, a failure or the end of the list leaves the loop.
  while (state_ == ScenarioState::Running) {
    if (!stepBegun_) BeginStep(engine);
    const ScenarioStep& step = scenario_.steps[current_];
    const StepKind* kind = kinds_.FindStep(step.key);
    assert(kind && "steps are validated when the scenario loads");
    if (!kind) {
      Fail(fmt::format("unknown step \"{}\"", step.key));
      break;
    }
    // The context is built anew for each turn. The memo is moved into it, so phase and memo must
    // be taken back after the run and before any break, or a pending step would lose its progress.
    StepContext context{engine, kinds_, startTime_, startUnscaledTime_, startFrame_, phase_, std::move(memo_)};
    StepResult result = kind->run(step.json, context);
    phase_ = context.phase;
    memo_ = std::move(context.memo);
    // stepBegun_ stays true, so the next Advance runs the same step again with the same start
    // times.
    if (result.IsPending()) break;
    if (result.IsFailed()) {
      Fail(result.Reason());
      break;
    }
    if (scenario_.expectQuit && current_ + 1 == scenario_.steps.size()) {
      // A quit would have been seen above, before any step ran.
      Fail("the last step ended and the game did not quit");
      break;
    }
    ++current_;
    // Makes the loop call BeginStep for the next step, which then gets its own start times.
    stepBegun_ = false;
    if (current_ == scenario_.steps.size()) state_ = ScenarioState::Finished;
  }
  return state_;
}

void ScenarioRunner::Abort(std::string reason) {
  // A scenario that has already finished or failed keeps its result, so a late abort cannot
  // replace the first reason.
  if (state_ == ScenarioState::Running) Fail(std::move(reason));
}

// Must be called while current_ still points at the step to blame. With current_ at 2 the message
// starts with "step 3", followed by the step's description and the reason.
void ScenarioRunner::Fail(std::string reason) {
  assert(current_ < scenario_.steps.size());
  failure_ = fmt::format("step {} ({}): {}", current_ + 1, scenario_.steps[current_].Describe(), reason);
  state_ = ScenarioState::Failed;
}

// Empty unless the scenario has failed.
std::string ScenarioRunner::FailureLine() const { return failure_ ? "scenario: " + *failure_ : std::string(); }

}  // namespace Vesmark::App
