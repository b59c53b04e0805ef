// The person's steps and the UI expectations. Every pointer step goes through the UI event
// system exactly as the window's input does (EventSystem::Inject...), one finger (pointer 0),
// spread over frames as a hand would: a tap is a press, a frame, a release. A step ends only on
// the turn after its last event was handled, so the step after it sees the outcome.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/Scenario.h"
#include "engine/content/FieldCodec.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiModule.h"

namespace Vesmark::App {

namespace {

using nlohmann::json;

// Scenario points are reference pixels of the portrait canvas, origin at the lower left, y up,
// like the engine's screen space.
constexpr Ember::Vec2 kReference{1080, 1920};
// Every injection uses this one pointer id, so the finger's state carries over from step to step:
// after `press` it stays down until a `release`.
constexpr int kFinger = 0;
// Defaults for steps that leave out "seconds", in unscaled time.
constexpr double kDefaultLongPressSeconds = 0.6;
constexpr double kDefaultDragSeconds = 0.3;
// Absorbs the rounding of summed frame times, so a hold or drag does not last a frame too long.
constexpr double kTimeEpsilon = 1e-6;

// The size is tested before the elements are read, and numbers that are not finite are refused
// because they would pass through the scaling in Resolve as they are.
bool IsPoint(const json& v) {
  return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() && std::isfinite(v[0].get<double>()) &&
         std::isfinite(v[1].get<double>());
}

// Checks form only. Whether a path names an object is known only at run time, when Resolve looks
// it up.
std::string ValidateTarget(const json& v, std::string_view what) {
  if (v.is_string() && !v.get_ref<const std::string&>().empty()) return {};
  if (IsPoint(v)) {
    double x = v[0].get<double>(), y = v[1].get<double>();
    // The edges belong to the canvas: [1080, 1920] is accepted and [1081, 0] is refused.
    if (x < 0 || y < 0 || x > kReference.x || y > kReference.y)
      return fmt::format("{} point {} is outside the {}x{} canvas", what, Ember::DescribeJson(v), kReference.x,
                         kReference.y);
    return {};
  }
  return fmt::format("{} must be an object path or a point [x, y], got {}", what, Ember::DescribeJson(v));
}

std::string Describe(Ember::Vec2 p) { return fmt::format("({:g}, {:g})", p.x, p.y); }

// A scenario target as a screen point, or why it has none.
struct Target {
  // Meaningful only while `error` is empty.
  Ember::Vec2 screen;
  std::string error;
};

// A path's target is the centre of its box; with `mustBeOnTop` the pointer there must land on
// the object or something inside it, as it would for a person aiming at it.
Target Resolve(Ember::Engine& engine, const json& v, bool mustBeOnTop) {
  auto& ui = engine.GetModule<Ember::UiModule>();
  // Comes before any box or screen size is read, so the point is worked out from canvases updated
  // in this turn.
  ui.UpdateCanvases();
  Target t;
  if (v.is_array()) {
    Ember::Vec2 screen = ui.ScreenSize();
    // Scales each axis from the reference canvas to the real screen: on a 540x960 screen the point
    // [540, 480] becomes (270, 240). A point names no object, so `mustBeOnTop` has no effect on
    // it.
    t.screen = {v[0].get<float>() * screen.x / kReference.x, v[1].get<float>() * screen.y / kReference.y};
    return t;
  }
  const auto& path = v.get_ref<const std::string&>();
  Ember::GameObject* object = engine.Find(path);
  if (!object || !object->IsAlive()) {
    t.error = fmt::format("no object \"{}\" in the loaded scenes", path);
    return t;
  }
  if (!object->ActiveInHierarchy()) {
    t.error = fmt::format("\"{}\" is inactive", path);
    return t;
  }
  const auto* rect = object->GetComponent<Ember::RectTransform>();
  if (!rect) {
    t.error = fmt::format("\"{}\" is not a UI object (no RectTransform)", path);
    return t;
  }
  t.screen = Ember::RectTransformUtility::ScreenCenter(*rect);
  // `release` and the end of a drag stop here, so their target may be covered by something else.
  if (!mustBeOnTop) return t;
  Ember::RaycastResult hit = engine.GetModule<Ember::EventSystem>().Raycast(t.screen);
  if (!hit.IsValid()) {
    t.error = fmt::format("nothing takes the pointer at the centre of \"{}\" {}", path, Describe(t.screen));
    return t;
  }
  // Climbs from the object that was hit towards the root. A hit on a label inside a button counts
  // as the button; a hit on the button's parent or on a sibling does not, and is reported as
  // covering it.
  for (const Ember::GameObject* o = hit.gameObject.Get(); o; o = o->Parent())
    if (o == object) return t;
  t.error = fmt::format("\"{}\" is covered by \"{}\" at {}", path, hit.gameObject->Path(), Describe(t.screen));
  return t;
}

// The step's memo is JSON, so a point kept between turns is stored as a two-element array and read
// back by FromJson.
json ToJson(Ember::Vec2 p) { return json::array({p.x, p.y}); }
Ember::Vec2 FromJson(const json& j) { return {j[0].get<float>(), j[1].get<float>()}; }

Ember::EventSystem& Events(StepContext& c) { return c.engine.GetModule<Ember::EventSystem>(); }

// Counts from the step's first turn, which for `longPress` and `drag` is also the turn the finger
// goes down.
double UnscaledElapsed(StepContext& c) { return c.engine.GetTime().UnscaledTime() - c.startUnscaledTime; }

// The first turn of a step that puts the finger down at its target.
std::optional<StepResult> PutFingerDown(StepContext& c, const json& target) {
  // There is one finger, so a second press without a release between them is a mistake in the
  // scenario, and no event is sent for it.
  if (Events(c).IsPointerDown(kFinger))
    return StepResult::Fail("the finger is still down from an earlier press; release it first");
  Target t = Resolve(c.engine, target, true);
  if (!t.error.empty()) return StepResult::Fail(t.error);
  Events(c).InjectPointerDown(kFinger, t.screen);
  // Kept so that a later turn can lift the finger where it went down, even if the object has moved
  // or vanished since.
  c.memo = ToJson(t.screen);
  // An empty result means the finger is down; a value is the failure the step has to return.
  return std::nullopt;
}

// ---- steps -------------------------------------------------------------------------------------

template <const char* Key>
std::string ValidateTargetStep(const json& step, const ScenarioKinds&) {
  return ValidateTarget(step.at(Key), Key);
}

// Named arrays because a string literal cannot be a template argument. Each serves
// ValidateTargetStep both as the JSON key and as the name in its messages.
constexpr char kTap[] = "tap";
constexpr char kPress[] = "press";
constexpr char kLongPress[] = "longPress";

// Takes three turns: begun at frame 100, the finger goes down on that turn, up on the turn of
// frame 101, and the step is done on the turn of frame 102. The engine ticks between turns, so
// press and release never fall into the same frame.
StepResult RunTap(const json& step, StepContext& c) {
  switch (c.phase) {
    case 0:
      if (auto failed = PutFingerDown(c, step.at("tap"))) return *failed;
      c.phase = 1;
      return StepResult::NotYet();
    case 1:
      Events(c).InjectPointerUp(kFinger, FromJson(c.memo));
      c.phase = 2;
      return StepResult::NotYet();
    default:
      return StepResult::Done();
  }
}

// Ends with the finger still down. Until a `release`, any `tap`, `press`, `longPress` or `drag`
// fails in PutFingerDown.
StepResult RunPress(const json& step, StepContext& c) {
  if (c.phase > 0) return StepResult::Done();
  if (auto failed = PutFingerDown(c, step.at("press"))) return *failed;
  c.phase = 1;
  return StepResult::NotYet();
}

// The key must be there, but its value may be null, which lifts the finger wherever it is.
std::string ValidateRelease(const json& step, const ScenarioKinds&) {
  const json& v = step.at("release");
  return v.is_null() ? std::string() : ValidateTarget(v, "release");
}

StepResult RunRelease(const json& step, StepContext& c) {
  // Must stay ahead of the test below: on the second turn the finger is already up, and the step
  // would fail for its own release.
  if (c.phase > 0) return StepResult::Done();
  if (!Events(c).IsPointerDown(kFinger)) return StepResult::Fail("the finger is not down (press first)");
  const json& v = step.at("release");
  Ember::Vec2 at;
  if (v.is_null()) {
    // The fallback to (0, 0) covers an event system that reports no position for the finger.
    at = Events(c).PointerPosition(kFinger).value_or(Ember::Vec2{});
  } else {
    // The target need not be on top, since a finger can be lifted over anything. It goes up there
    // directly, with no move sent first.
    Target t = Resolve(c.engine, v, false);
    if (!t.error.empty()) return StepResult::Fail(t.error);
    at = t.screen;
  }
  Events(c).InjectPointerUp(kFinger, at);
  c.phase = 1;
  return StepResult::NotYet();
}

// The target follows the same rules as for `tap` and `press`; "seconds" is optional and may be 0.
std::string ValidateLongPress(const json& step, const ScenarioKinds& kinds) {
  if (auto problem = ValidateTargetStep<kLongPress>(step, kinds); !problem.empty()) return problem;
  if (auto it = step.find("seconds"); it != step.end()) return CheckStepSeconds(*it, "seconds");
  return {};
}

// Held in unscaled time: a person's hand does not pause with the game.
StepResult RunLongPress(const json& step, StepContext& c) {
  switch (c.phase) {
    case 0:
      if (auto failed = PutFingerDown(c, step.at("longPress"))) return *failed;
      c.phase = 1;
      return StepResult::NotYet();
    case 1:
      // With the default 0.6 s at 60 frames a second, the finger goes up 36 frames after it went
      // down. With 0 it goes up on the next turn, never on the turn of the press.
      if (UnscaledElapsed(c) + kTimeEpsilon < step.value("seconds", kDefaultLongPressSeconds))
        return StepResult::NotYet();
      Events(c).InjectPointerUp(kFinger, FromJson(c.memo));
      c.phase = 2;
      return StepResult::NotYet();
    default:
      return StepResult::Done();
  }
}

// The settings sit inside the "drag" object, not beside it, so the kind is registered without
// options and unknown keys have to be caught here.
std::string ValidateDrag(const json& step, const ScenarioKinds&) {
  const json& d = step.at("drag");
  if (!d.is_object())
    return fmt::format("drag must be an object with from, to and seconds, got {}", Ember::DescribeJson(d));
  for (const auto& [key, value] : d.items())
    if (key != "from" && key != "to" && key != "seconds")
      return fmt::format("unknown key \"{}\" in a drag (known: from, to, seconds)", key);
  for (const char* end : {"from", "to"}) {
    auto it = d.find(end);
    if (it == d.end()) return fmt::format("drag needs \"{}\"", end);
    // The formatted name is a temporary that ValidateTarget sees as a string_view; it lives until
    // the call returns, and the returned problem is a string of its own.
    if (auto problem = ValidateTarget(*it, fmt::format("drag {}", end)); !problem.empty()) return problem;
  }
  // 0 is allowed and makes the finger jump: down, one move to the end, up.
  if (auto it = d.find("seconds"); it != d.end()) return CheckStepSeconds(*it, "drag seconds");
  return {};
}

// Down at `from`, then one move per frame along the straight line, reaching `to` after
// `seconds` of unscaled time, then up there.
StepResult RunDrag(const json& step, StepContext& c) {
  const json& d = step.at("drag");
  switch (c.phase) {
    case 0: {
      // Both ends are resolved before the finger moves: the object dragged may leave `to`'s path.
      Target to = Resolve(c.engine, d.at("to"), false);
      // Fails before the finger is down, so a bad end point leaves no press behind.
      if (!to.error.empty()) return StepResult::Fail("drag to: " + to.error);
      if (auto failed = PutFingerDown(c, d.at("from"))) return *failed;
      // PutFingerDown left the start point in the memo. The right-hand side copies it before the
      // assignment replaces the memo with an object holding both ends.
      c.memo = {{"from", c.memo}, {"to", ToJson(to.screen)}};
      c.phase = 1;
      return StepResult::NotYet();
    }
    case 1: {
      double seconds = d.value("seconds", kDefaultDragSeconds);
      // The share of the way covered: 0.15 s into a 0.3 s drag gives 0.5, so from (100, 200) to
      // (300, 200) the finger is at (200, 200). The cap keeps a slow frame from overshooting, and
      // the test for 0 avoids a division by zero.
      double t = seconds > 0 ? std::min(1.0, UnscaledElapsed(c) / seconds) : 1.0;
      // Snaps to exactly 1, so that the last move lands on the end point and the phase can
      // advance. The epsilon applies to the share here, not to seconds.
      if (t + kTimeEpsilon >= 1) t = 1;
      Ember::Vec2 from = FromJson(c.memo.at("from")), to = FromJson(c.memo.at("to"));
      Events(c).InjectPointerMove(kFinger, Ember::Vec2::Lerp(from, to, static_cast<float>(t)));
      // The release waits for the next turn, so the move to the end point is handled before the
      // finger goes up.
      if (t >= 1) c.phase = 2;
      return StepResult::NotYet();
    }
    case 2:
      Events(c).InjectPointerUp(kFinger, FromJson(c.memo.at("to")));
      c.phase = 3;
      return StepResult::NotYet();
    default:
      return StepResult::Done();
  }
}

// Any non-empty name passes at load; it is not compared with a list of keys.
std::string ValidateKey(const json& step, const ScenarioKinds&) {
  const json& v = step.at("key");
  if (!v.is_string() || v.get_ref<const std::string&>().empty())
    return fmt::format("key must be a key name such as \"back\", got {}", Ember::DescribeJson(v));
  return {};
}

// One event with no separate release, then a further turn so that the next step sees its effect.
StepResult RunKey(const json& step, StepContext& c) {
  if (c.phase > 0) return StepResult::Done();
  Events(c).InjectKey(step.at("key").get_ref<const std::string&>());
  c.phase = 1;
  return StepResult::NotYet();
}

// ---- expectations ------------------------------------------------------------------------------

std::string ValidatePathValue(const json& expectation, const char* key) {
  const json& v = expectation.at(key);
  // Existence is left to CheckActive and CheckText, because an object may appear only while the
  // scenario runs.
  if (!v.is_string() || v.get_ref<const std::string&>().empty())
    return fmt::format("{} must be an object path, got {}", key, Ember::DescribeJson(v));
  return {};
}

// "is" may be left out, and CheckActive then expects the object to be active.
std::string ValidateActive(const json& expectation, const ScenarioKinds&) {
  if (auto problem = ValidatePathValue(expectation, "active"); !problem.empty()) return problem;
  if (auto it = expectation.find("is"); it != expectation.end() && !it->is_boolean())
    return fmt::format("is must be true or false, got {}", Ember::DescribeJson(*it));
  return {};
}

// Active in the hierarchy: what a person sees. A missing object fails either way, so a mistyped
// path cannot pass as "inactive".
std::string CheckActive(const json& expectation, Ember::Engine& engine, const ScenarioKinds&) {
  const auto& path = expectation.at("active").get_ref<const std::string&>();
  bool wanted = expectation.value("is", true);
  Ember::GameObject* object = engine.Find(path);
  // Also reached when "is" is false: an object must exist to count as inactive.
  if (!object || !object->IsAlive()) return fmt::format("no object \"{}\" in the loaded scenes", path);
  bool active = object->ActiveInHierarchy();
  if (active == wanted) return {};
  return fmt::format("\"{}\" is {}, expected {}", path, active ? "active" : "inactive", wanted ? "active" : "inactive");
}

std::string ValidateText(const json& expectation, const ScenarioKinds&) {
  if (auto problem = ValidatePathValue(expectation, "text"); !problem.empty()) return problem;
  bool equals = expectation.contains("equals"), contains = expectation.contains("contains");
  // Equal flags mean that both keys are there or neither is; after this test exactly one is, which
  // CheckText relies on.
  if (equals == contains) return "text needs exactly one of \"equals\" and \"contains\"";
  const json& v = expectation.at(equals ? "equals" : "contains");
  if (!v.is_string())
    return fmt::format("{} must be a text, got {}", equals ? "equals" : "contains", Ember::DescribeJson(v));
  return {};
}

// The text a player reads: the label's text without its rich-text tags.
std::string CheckText(const json& expectation, Ember::Engine& engine, const ScenarioKinds&) {
  const auto& path = expectation.at("text").get_ref<const std::string&>();
  Ember::GameObject* object = engine.Find(path);
  if (!object || !object->IsAlive()) return fmt::format("no object \"{}\" in the loaded scenes", path);
  // The object's active state is not looked at, so a matching text does not show that the label is
  // visible; `active` checks that.
  const auto* label = object->GetComponent<Ember::Label>();
  if (!label) return fmt::format("\"{}\" has no Label", path);
  std::string text = label->PlainText();
  if (auto it = expectation.find("equals"); it != expectation.end()) {
    const auto& wanted = it->get_ref<const std::string&>();
    if (text == wanted) return {};
    // Dumping the text as JSON puts it in quotes and writes a line break as \n, so the message
    // stays on one line.
    return fmt::format("\"{}\" reads {}, expected {}", path, json(text).dump(), Ember::DescribeJson(json(wanted)));
  }
  // Present whenever "equals" is not, as ValidateText made sure. The match is case-sensitive, and
  // an empty part matches any text.
  const auto& part = expectation.at("contains").get_ref<const std::string&>();
  if (text.find(part) != std::string::npos) return {};
  return fmt::format("\"{}\" reads {}, which does not contain {}", path, json(text).dump(),
                     Ember::DescribeJson(json(part)));
}

// The name is looked up at load, so a field must be registered before the scenario is parsed.
// "equals" may hold any JSON value, since fields differ in type.
std::string ValidateState(const json& expectation, const ScenarioKinds& kinds) {
  const json& v = expectation.at("state");
  if (!v.is_string() || v.get_ref<const std::string&>().empty())
    return fmt::format("state must be a state field name, got {}", Ember::DescribeJson(v));
  if (!kinds.FindStateField(v.get_ref<const std::string&>()))
    return fmt::format("unknown state field {} (known: {})", Ember::DescribeJson(v), kinds.StateFieldList());
  if (!expectation.contains("equals")) return "state needs \"equals\"";
  return {};
}

// JSON equality: numbers compare by value (5 equals 5.0), everything else by type and content.
std::string CheckState(const json& expectation, Ember::Engine& engine, const ScenarioKinds& kinds) {
  const auto& name = expectation.at("state").get_ref<const std::string&>();
  const StateFieldReader* read = kinds.FindStateField(name);
  if (!read) return fmt::format("unknown state field \"{}\"", name);
  // Read afresh on every check, so a `waitUntil` on a state field sees the value change from turn
  // to turn.
  json actual = (*read)(engine);
  const json& wanted = expectation.at("equals");
  if (actual == wanted) return {};
  return fmt::format("state \"{}\" is {}, expected {}", name, Ember::DescribeJson(actual), Ember::DescribeJson(wanted));
}

}  // namespace

// The list after each key names the further keys allowed beside it; a validator that reads another
// key from the same object needs it listed here. The kinds are stateless functions: what a step
// keeps between turns lives in its StepContext, so one registry can serve many steps.
void AddUIScenarioKinds(ScenarioKinds& kinds) {
  kinds.AddStep({"tap", {}, ValidateTargetStep<kTap>, RunTap});
  kinds.AddStep({"press", {}, ValidateTargetStep<kPress>, RunPress});
  kinds.AddStep({"release", {}, ValidateRelease, RunRelease});
  kinds.AddStep({"longPress", {"seconds"}, ValidateLongPress, RunLongPress});
  kinds.AddStep({"drag", {}, ValidateDrag, RunDrag});
  kinds.AddStep({"key", {}, ValidateKey, RunKey});
  kinds.AddExpectation({"active", {"is"}, ValidateActive, CheckActive});
  kinds.AddExpectation({"text", {"equals", "contains"}, ValidateText, CheckText});
  kinds.AddExpectation({"state", {"equals"}, ValidateState, CheckState});
}

}  // namespace Vesmark::App
