#pragma once
// The one way tests run frames. A fresh engine ticked at 1/60 s; "run N seconds" rounded by one
// rule (FramesFor); a Recorder component that journals every hook; and the process-wide state
// that outlives an engine (the component registry, and what a test program adds, such as the
// game's singletons and live state) reset before the engine is made and after it is gone, so no
// test sees another's.
//
// Module fixtures derive from EngineFixture for their own set-up (a canvas, a service, content of
// their own) and never step the engine themselves. A fixture whose objects must be made before
// the engine and outlive it (a content folder the engine reads, a file system the save keeps)
// holds them in a base listed before EngineFixture:
//
//   class FXFixture : protected Ember::Testing::OwnContent, public Ember::Testing::EngineFixture {
//    protected:
//     FXFixture() : EngineFixture({.seed = 5, .contentDir = content.Path()}) {}
//   };
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/Component.h"
#include "engine/runtime/Engine.h"
#include "tests/support/TempContent.h"

namespace Ember::Testing {

// The frame time of every test that does not say otherwise, as the headless loop runs.
inline constexpr double kFrame = 1.0 / 60.0;

// The frames of `dt` seconds that cover `seconds`: ceil(seconds / dt - 1e-9), and none for a
// duration of 0 or less. A duration is rounded up, so waiting it lets at least that much time
// pass; the 1e-9 frame of slack keeps a whole number of frames whole despite binary fractions
// (4.15 s at 1/60 s is 249 frames, not 250).
int FramesFor(double seconds, double dt = kFrame);

// For engines a test makes besides its fixture's (a second run, another content folder).
void RunFrames(Engine& engine, int count, double dt = kFrame);
void RunSeconds(Engine& engine, double seconds, double dt = kFrame);
// Runs `count` frames and calls `afterEach` at the end of each, for a test that watches what
// happens in between (the closest two objects came, the highest speed).
void WatchFrames(Engine& engine, int count, const std::function<void()>& afterEach, double dt = kFrame);
// Runs frames until `done` holds at the end of one, at most `limit` of them; returns the frames
// run. `done` may also look at the state after each frame (it runs once per frame).
int RunUntil(Engine& engine, const std::function<bool()>& done, int limit, double dt = kFrame);

// Process-wide state every test starts from. The engine's part (the global component registry)
// is built in; a test program adds the resets of the layers it links (the game's test main adds
// the game's) before the tests run.
using StateReset = void (*)();
void AddStateReset(StateReset reset);
void ResetProcessState();

// Resets the process-wide state when it is made and again when it is destroyed. For tests with no
// engine of their own (a save file, a clock) that still touch that state.
class StateFixture : public ::testing::Test {
 protected:
  StateFixture() { ResetProcessState(); }
  ~StateFixture() override { ResetProcessState(); }
};

class EngineFixture : public StateFixture {
 protected:
  EngineFixture() : EngineFixture(EngineOptions{}) {}
  explicit EngineFixture(EngineOptions options) : storage_(std::in_place, std::move(options)), engine(*storage_) {}

  // Declared before the engine so it outlives the engine's teardown hooks.
  std::vector<std::string> journal;

 private:
  std::optional<Engine> storage_;

 protected:
  Engine& engine;

  static int FramesFor(double seconds, double dt = kFrame) { return Ember::Testing::FramesFor(seconds, dt); }
  void Frames(int count, double dt = kFrame) { RunFrames(engine, count, dt); }
  // Runs FramesFor(seconds, dt) frames.
  void Seconds(double seconds, double dt = kFrame) { RunSeconds(engine, seconds, dt); }
  void WatchFrames(int count, const std::function<void()>& afterEach, double dt = kFrame) {
    Ember::Testing::WatchFrames(engine, count, afterEach, dt);
  }
  int FramesUntil(const std::function<bool()>& done, int limit, double dt = kFrame) {
    return RunUntil(engine, done, limit, dt);
  }

  // Destroys the engine now, as quitting the game does; `engine` must not be used after this.
  void ShutDown() { storage_.reset(); }
};

// A content folder of the test's own, for a fixture to list before EngineFixture so the folder
// exists before the engine reads it and is removed only after the engine is gone.
struct OwnContent {
  TempContent content;
};

// Appends "<label>.<hook>" (the bare hook without a label) to a journal for every hook it gets.
class Recorder : public Component {
  EMBER_COMPONENT(Recorder)
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label;

  Recorder() = default;
  Recorder(std::vector<std::string>* j, std::string l) : journal(j), label(std::move(l)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Note(const std::string& what) {
    if (journal) journal->push_back(label.empty() ? what : label + "." + what);
  }
};

}  // namespace Ember::Testing
