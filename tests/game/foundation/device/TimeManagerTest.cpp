// The level's time service: time scale 1 when its scene starts, and the end-of-level slow motion
// on real time.
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/foundation/device/TimeManager.h"
#include "tests/game/foundation/device/DeviceFixture.h"

namespace Vesmark::DeviceTest {
namespace {

class TimeManagerTest : public DeviceFixture {
 protected:
  // The curve and interval are set after the component is added, so they must be in place before
  // StartBulletTime is called.
  TimeManager& Make(Ember::Curve curve, float interval) {
    auto* t = engine.CreateObject("Time")->AddComponent<TimeManager>();
    t->bulletTimeCurve = std::move(curve);
    t->bulletTimeInterval = interval;
    return *t;
  }
  float Scale() { return engine.GetTime().TimeScale(); }

  // Real seconds from now until the slow motion ends; -1 when not within 10 s.
  double SecondsUntilItEnds(TimeManager& t) {
    // The frame budget keeps a slow motion that never ends from hanging the test; the -1 then
    // fails the caller's comparison.
    int frames = FramesUntil([&] { return !t.inBulletTime; }, FramesFor(10));
    return t.inBulletTime ? -1 : frames * kFrame;
  }
};

TEST_F(TimeManagerTest, ItsSceneStartsAtTimeScaleOneAndItRegistersAsTheLatest) {
  // A scale other than 1 is set first, so the later 1 can only come from the component's first
  // frame.
  engine.GetTime().SetTimeScale(0.25f);
  TimeManager& first = Make(Ember::Curve::Constant(0.5f), 1);
  EXPECT_EQ(TimeManager::Instance(), &first);
  Frames(1);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(first.TimeScale(), 1);
  TimeManager& second = Make(Ember::Curve::Constant(0.5f), 1);
  EXPECT_EQ(TimeManager::Instance(), &second);
  // An older instance still writes the engine's one time scale, even though Instance() now gives
  // the newer one.
  first.SetTimeScale(0.7f);
  EXPECT_FLOAT_EQ(Scale(), 0.7f);
}

TEST_F(TimeManagerTest, SlowMotionFollowsItsCurveOnRealTimeAndEndsAtTimeScaleOne) {
  struct Case {
    Ember::Curve curve;
    float interval;
    float atHalf;
  };
  // The linear case gives 0.1 + 0.4 / 2 = 0.3 at half time. With the constant 0, scaled time
  // stands still, so only real time can bring the end.
  for (const Case& c : {Case{.curve = Ember::Curve::Constant(0.3f), .interval = 2, .atHalf = 0.3f},
                        Case{.curve = Ember::Curve::Linear(0, 0.1f, 1, 0.5f), .interval = 1, .atHalf = 0.3f},
                        Case{.curve = Ember::Curve::Constant(0), .interval = 0.5f, .atHalf = 0}}) {
    SCOPED_TRACE(c.interval);
    TimeManager& t = Make(c.curve, c.interval);
    Frames(1);
    t.StartBulletTime();
    EXPECT_TRUE(t.inBulletTime);
    // Adding 0.5 before the cast rounds to the nearest frame: an interval of 2 gives 60 frames.
    Frames(static_cast<int>(c.interval / 2 / kFrame + 0.5));
    EXPECT_NEAR(Scale(), c.atHalf, 0.02f);
    EXPECT_NEAR(t.TimeScale(), c.atHalf, 0.02f);
    // The half already run is added to the rest, which leaves one frame of tolerance on the total.
    const double ended = SecondsUntilItEnds(t) + c.interval / 2;
    EXPECT_NEAR(ended, c.interval, kFrame + 1e-4) << "however low the curve goes";
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FLOAT_EQ(t.TimeScale(), 1);
    EXPECT_FALSE(t.inBulletTime);
    engine.Destroy(&t.GetGameObject());
    Frames(1);
  }
}

TEST_F(TimeManagerTest, StartingAgainDuringASlowMotionRestartsTheCurve) {
  TimeManager& t = Make(Ember::Curve::Linear(0, 0.2f, 1, 0.8f), 2);
  Frames(1);
  t.StartBulletTime();
  Frames(60);
  EXPECT_NEAR(Scale(), 0.5f, 0.02f);
  t.StartBulletTime();
  Frames(1);
  // The curve is at most one frame along again: 0.2 + 0.6 / 120 = 0.205, far from the 0.5 before
  // the restart.
  EXPECT_NEAR(Scale(), 0.2f, 0.02f);
  EXPECT_NEAR(SecondsUntilItEnds(t), 2 - kFrame, kFrame + 1e-4);
}

}  // namespace
}  // namespace Vesmark::DeviceTest
