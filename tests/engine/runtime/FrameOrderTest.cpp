/*
 * Pins down what one Engine::Tick does and in which order, and how long systems and modules live.
 * Recorder components and small system lambdas append names to a shared journal vector, and each
 * order test clears it after setup so that it holds only the frames under test. The module tests
 * count ticks instead, and use the engine's destruction as their last step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace Ember::Testing {
namespace {

using ::testing::ElementsAre;

// Records every step of one frame: component hooks, systems, delayed calls, routines, destroys.
class FrameRecorder : public Recorder {
  EMBER_COMPONENT(FrameRecorder)
 public:
  using Recorder::Recorder;
  void Update() override {
    Note("Update");
    // Acts in frame 2 only, the frame whose journal is compared. Both requests are made during
    // Update but land later in the same Tick: the zero-delay call right after Update, the destroy
    // after Render.
    if (GetEngine().GetTime().FrameCount() == 2) {
      Invoke("Call", 0, [this] { Note("DelayedCall"); });
      GetEngine().Destroy(this);
    }
  }
  void OnDestroy() override { Note("OnDestroy"); }
};

// Starting it between two ticks consumes nothing but the run up to NextFrame, so both notes fall
// into the following frame: one after the delayed calls, the other after LateUpdate.
Routine Stepper(Recorder* r) {
  co_await NextFrame{};
  r->Note("Routine");
  co_await WaitForEndOfFrame{};
  r->Note("EndOfFrameRoutine");
}

TEST(FrameOrder, OneFrameRunsEveryStepInTheDesignedOrder) {
  std::vector<std::string> j;  // outlives the engine's teardown hooks
  Engine engine;
  auto* rec = engine.CreateObject("R")->AddComponent<FrameRecorder>(&j, "");
  for (auto [stage, name] : {std::pair{FrameStage::Input, "Input"},
                             {FrameStage::PhysicsStep, "PhysicsStep"},
                             {FrameStage::PhysicsCallbacks, "PhysicsCallbacks"},
                             {FrameStage::Tweens, "Tweens"},
                             {FrameStage::Render, "Render"},
                             {FrameStage::SceneChange, "SceneChange"}}) {
    // The lambda owns a copy of the name, but refers to the journal, which must therefore outlive
    // the engine.
    engine.AddSystem(stage, name, [&j, n = std::string(name)] { j.push_back(n); });
  }
  engine.Tick(0.01);  // frame 1: starts, no fixed step yet
  rec->StartCoroutine(Stepper(rec));
  j.clear();
  engine.Tick(0.01);  // frame 2: one fixed step (0.02 accumulated)
  EXPECT_THAT(
      j, ElementsAre("Input", "FixedUpdate", "PhysicsStep", "PhysicsCallbacks", "Update", "DelayedCall", "Routine",
                     "Tweens", "LateUpdate", "EndOfFrameRoutine", "Render", "OnDisable", "OnDestroy", "SceneChange"));
}

TEST(FrameOrder, FixedStepsCatchUpWithScaledTime) {
  std::vector<std::string> j;  // outlives the engine's teardown hooks
  Engine engine;
  engine.CreateObject("R")->AddComponent<Recorder>(&j, "");
  engine.Tick(0.1);  // five fixed steps of 0.02
  EXPECT_EQ(std::count(j.begin(), j.end(), "FixedUpdate"), 5);
  j.clear();
  engine.GetTime().SetTimeScale(0);
  engine.Tick(0.1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "FixedUpdate"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "Update"), 1) << "updates still run while paused";
}

TEST(FrameOrder, FramesOfTheFloatFixedStepRunOneFixedStepEach) {
  std::vector<std::string> j;  // outlives the engine's teardown hooks
  Engine engine;
  engine.CreateObject("R")->AddComponent<Recorder>(&j, "");
  // Even so, each tick must pay for exactly one step. Measured against the double 0.02, frame 0
  // would already fall short and run none.
  const float step = engine.GetTime().FixedDeltaTime();  // 0.02f, a little below 0.02
  for (int frame = 0; frame < 200; ++frame) {
    j.clear();
    engine.Tick(step);
    ASSERT_EQ(std::count(j.begin(), j.end(), "FixedUpdate"), 1) << "frame " << frame;
  }
}

TEST(FrameOrder, SystemMayRemoveItselfWhileRunning) {
  Engine engine;
  int runs = 0;
  int id = 0;
  // Captured by reference because the id is assigned only after AddSystem returns; the lambda
  // first reads it during a tick.
  id = engine.AddSystem(FrameStage::Tweens, "once", [&] {
    ++runs;
    engine.RemoveSystem(id);
  });
  RunFrames(engine, 2);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace Ember::Testing

namespace Ember::Testing {
namespace {

struct CountingModule : EngineModule {
  explicit CountingModule(Engine& e) {
    e.AddSystem(FrameStage::Tweens, "count", [this] { ++ticks; });
  }
  int ticks = 0;
};

// A component that still uses its module while it is torn down.
class ModuleUser : public Component {
  EMBER_COMPONENT(ModuleUser)
 public:
  int* seen = nullptr;
  void OnDestroy() override { *seen = GetEngine().GetModule<CountingModule>().ticks; }
};

TEST(EngineModules, MadeOnceOnFirstUseAndOutliveEveryObject) {
  // Stays -1 if OnDestroy never runs.
  int seen = -1;
  {
    Engine engine;
    // Looking a module up does not make it; only GetModule does.
    EXPECT_EQ(engine.FindModule<CountingModule>(), nullptr);
    auto& m = engine.GetModule<CountingModule>();
    EXPECT_EQ(&engine.GetModule<CountingModule>(), &m);
    engine.CreateObject("U")->AddComponent<ModuleUser>()->seen = &seen;
    RunFrames(engine, 2);
    EXPECT_EQ(m.ticks, 2);
  }
  EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace Ember::Testing
