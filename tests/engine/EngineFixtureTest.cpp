// The shared fixture every test steps with: how "run N seconds" rounds, how many frames each way
// of stepping runs, and the reset of process-wide state around a test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "tests/support/EngineFixture.h"

namespace Ember::Testing {
namespace {

using ::testing::ElementsAre;

TEST(FramesFor, RoundsADurationUpToWholeFramesAndKeepsWholeOnesWhole) {
  struct Case {
    double seconds;
    double dt;
    int frames;
  };
  const Case cases[] = {
      {.seconds = 0, .dt = kFrame, .frames = 0},
      {.seconds = -1, .dt = kFrame, .frames = 0},  // nothing to wait
      {.seconds = kFrame, .dt = kFrame, .frames = 1},
      {.seconds = 0.5, .dt = kFrame, .frames = 30},
      {.seconds = 4.15, .dt = kFrame, .frames = 249},      // 4.15 / (1 / 60) is 249.00000000000003
      {.seconds = 8, .dt = kFrame, .frames = 480},         // summing 1/60 s frames up to 8 s would give 481
      {.seconds = 0.005, .dt = kFrame, .frames = 1},       // a part of a frame takes a whole one
      {.seconds = 0.1 + 1e-6, .dt = kFrame, .frames = 7},  // just over a whole number rounds up
      {.seconds = 1.5, .dt = 0.02, .frames = 75},          // frames of the physics step
      {.seconds = 0.14, .dt = 0.02, .frames = 7},          // 0.14 / 0.02 is 7.000000000000001
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.dt);
    EXPECT_EQ(FramesFor(c.seconds, c.dt), c.frames);
  }
}

using Stepping = EngineFixture;

TEST_F(Stepping, SecondsRunsTheFramesThatCoverThemAndLetsAtLeastThatMuchTimePass) {
  Seconds(0.25);
  EXPECT_EQ(engine.GetTime().FrameCount(), 15);
  Seconds(0.01);  // less than a frame
  EXPECT_EQ(engine.GetTime().FrameCount(), 16);
  EXPECT_GE(engine.GetTime().UnscaledTime(), 0.26);
  Seconds(0.1, 0.05);
  EXPECT_EQ(engine.GetTime().FrameCount(), 18);
  EXPECT_NEAR(engine.GetTime().UnscaledTime(), 16 * kFrame + 0.1, 1e-9);
}

TEST_F(Stepping, FramesUntilStopsAfterTheFrameThatMeetsTheConditionOrAtTheLimit) {
  EXPECT_EQ(FramesUntil([&] { return engine.GetTime().FrameCount() == 4; }, 10), 4);
  EXPECT_EQ(engine.GetTime().FrameCount(), 4);
  // Already true: it still runs the one frame it looks after.
  EXPECT_EQ(FramesUntil([] { return true; }, 10), 1);
  EXPECT_EQ(engine.GetTime().FrameCount(), 5);
  EXPECT_EQ(FramesUntil([] { return false; }, 3), 3);
  EXPECT_EQ(engine.GetTime().FrameCount(), 8);
}

TEST_F(Stepping, WatchFramesLooksAtTheEndOfEveryFrame) {
  std::vector<long long> seen;
  WatchFrames(3, [&] { seen.push_back(engine.GetTime().FrameCount()); });
  EXPECT_THAT(seen, ElementsAre(1, 2, 3));
}

TEST_F(Stepping, TheRecorderJournalsEveryHookAndShutDownEndsTheEngine) {
  engine.CreateObject("A")->AddComponent<Recorder>(&journal, "a");
  Frames(1, 0.02);  // one fixed step
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
  journal.clear();
  ShutDown();
  EXPECT_THAT(journal, ElementsAre("a.OnDisable", "a.OnDestroy"));
  EXPECT_EQ(Engine::Current(), nullptr);

  Recorder bare(&journal, "");
  bare.Note("Update");
  EXPECT_EQ(journal.back(), "Update") << "without a label, the hook alone";
}

class Registered : public Component {
  EMBER_COMPONENT(FixtureTestRegistered)
};

int resets = 0;
void CountReset() { ++resets; }

TEST(ProcessState, AResetForgetsTheGlobalRegistryAndRunsEachAddedResetOnce) {
  ComponentRegistry::Global().Register<Registered>();
  ASSERT_NE(ComponentRegistry::Global().Find("FixtureTestRegistered"), nullptr);
  AddStateReset(&CountReset);
  AddStateReset(&CountReset);  // a second test program main, or a fixture, adding it again
  resets = 0;
  ResetProcessState();
  EXPECT_EQ(ComponentRegistry::Global().Find("FixtureTestRegistered"), nullptr);
  EXPECT_EQ(resets, 1);
}

TEST(ProcessState, TheFixtureResetsWhenItIsMadeAndWhenItIsGone) {
  AddStateReset(&CountReset);
  resets = 0;
  {
    struct Made : StateFixture {
      void TestBody() override {}
    } made;
    EXPECT_EQ(resets, 1);
    ComponentRegistry::Global().Register<Registered>();
  }
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(ComponentRegistry::Global().Find("FixtureTestRegistered"), nullptr);
}

}  // namespace
}  // namespace Ember::Testing
