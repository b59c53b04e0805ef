/*
 * Checks how a single tween plays: its value over time, its end, and what each option changes. A
 * test starts a tween from a getter, a setter, an end value and a duration, chains options on the
 * returned handle, steps the engine and compares the value with one worked out by hand. Sixty
 * frames make one second, which lets the tests look at the frame just before an end and at the end
 * itself. Most tweens use a linear ease, so that the expected value is simply the elapsed share of
 * the way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

namespace Ember::Testing {
namespace {

using TweenPlayback = TweenFixture;

TEST_F(TweenPlayback, ReachesTheEndValueExactlyAndThenEnds) {
  int completed = 0;
  int killed = 0;
  Tween t = MoveX(10, 1).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  EXPECT_TRUE(t.IsActive());
  EXPECT_FLOAT_EQ(t.Duration(), 1);
  Seconds(0.5);
  EXPECT_NEAR(x, 5, 1e-3);
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4);
  // 30 frames have run; these make 59, one short of the end, and the next frame must finish the
  // tween.
  Frames(29);
  EXPECT_TRUE(t.IsActive());
  Frames(1);
  // An exact comparison: the last write has to be the end value itself, not a sum of small steps.
  EXPECT_EQ(x, 10);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);
  int writesAtEnd = writes;
  Seconds(1);
  EXPECT_EQ(writes, writesAtEnd);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenPlayback, UnsetEaseIsTheManagersDefault) {
  // Started before the default changes, so it keeps the ease that was the default at its creation.
  Tween::To([this] { return x; }, [this](float v) { x = v; }, 1, 1);
  float y = 0;
  tweens.SetDefaultEase(Ease::InQuad);
  Tween::To([&] { return y; }, [&](float v) { y = v; }, 1, 1);
  Seconds(0.5);
  // Halfway, OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad gives 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(x, 0.75f, 1e-3);  // OutQuad
  EXPECT_NEAR(y, 0.25f, 1e-3);  // InQuad
}

TEST_F(TweenPlayback, AnimatesEveryValueType) {
  Vec2 v2;
  Vec3 v3{1, 1, 1};
  Color c = Color::Black();
  Quat q = Quat::Identity();
  Tween::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{4, -2}, 1).SetEase(Ease::Linear);
  Tween::To([&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{3, 5, -1}, 1).SetEase(Ease::Linear);
  Tween::To([&] { return c; }, [&](Color v) { c = v; }, Color{1, 0.5f, 0, 0}, 1).SetEase(Ease::Linear);
  Tween::To([&] { return q; }, [&](Quat v) { q = v; }, Quat::AngleAxis(90, Vec3::Up()), 1).SetEase(Ease::Linear);
  Seconds(0.5);
  EXPECT_NEAR(v2.x, 2, 1e-3);
  EXPECT_NEAR(v2.y, -1, 1e-3);
  EXPECT_NEAR(v3.y, 3, 1e-3);
  EXPECT_NEAR(v3.z, 0, 1e-3);
  EXPECT_NEAR(c.g, 0.25f, 1e-3);
  // Black is opaque, so alpha runs from 1 to 0 and is 0.5 halfway.
  EXPECT_NEAR(c.a, 0.5f, 1e-3);
  EXPECT_NEAR(Quat::Angle(q, Quat::Identity()), 45, 0.1);
  EXPECT_NEAR(Quat::Angle(q, Quat::AngleAxis(45, Vec3::Up())), 0, 0.1);
  Seconds(0.55);
  EXPECT_EQ(v3, (Vec3{3, 5, -1}));
  EXPECT_NEAR(Quat::Angle(q, Quat::AngleAxis(90, Vec3::Up())), 0, 0.05);
}

TEST_F(TweenPlayback, EulerRotationTakesTheAnglesLiterally) {
  Quat slerped = Quat::Identity();
  Quat spun = Quat::Identity();
  // Slerp takes the short way to a full turn (nowhere); Euler angles spin round once.
  Tween::To([&] { return slerped; }, [&](Quat v) { slerped = v; }, Quat::Euler(0, 360, 0), 1).SetEase(Ease::Linear);
  Tween::ToEuler([&] { return spun; }, [&](Quat v) { spun = v; }, Vec3{0, 360, 0}, 1).SetEase(Ease::Linear);
  Seconds(0.5);
  EXPECT_NEAR(Quat::Angle(slerped, Quat::Identity()), 0, 0.1);
  // Half of 360 degrees, taken as a plain number, is a half turn.
  EXPECT_NEAR(Quat::Angle(spun, Quat::AngleAxis(180, Vec3::Up())), 0, 0.2);
}

// One way of looping and the values it must give for a tween from 0 to 1 that takes 1 s per loop.
struct LoopCase {
  LoopType type;
  int loops;
  float endValue;
  float midSecondLoop;  // value at 1.5 s
};

TEST_F(TweenPlayback, LoopsEndOnTheRightValueAtTheRightTime) {
  const LoopCase cases[] = {
      {.type = LoopType::Restart, .loops = 3, .endValue = 1, .midSecondLoop = 0.5f},
      {.type = LoopType::Yoyo, .loops = 2, .endValue = 0, .midSecondLoop = 0.5f},
      {.type = LoopType::Yoyo, .loops = 3, .endValue = 1, .midSecondLoop = 0.5f},
      {.type = LoopType::Incremental, .loops = 3, .endValue = 3, .midSecondLoop = 1.5f},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << " loops " << c.loops);
    // Each tween starts from the current x, and the case before may have left it at 1.
    x = 0;
    int steps = 0;
    int completed = 0;
    Tween t = MoveX(1, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completed; });
    // Duration covers all loops, not a single pass.
    EXPECT_FLOAT_EQ(t.Duration(), static_cast<float>(c.loops));
    Frames(90);
    // At 1.5 s the second loop is half done: Restart is at 0.5 again, Yoyo is at 0.5 on its way
    // back, and Incremental runs from 1 to 2 and is at 1.5.
    EXPECT_NEAR(x, c.midSecondLoop, 1e-3);
    EXPECT_EQ(t.CompletedLoops(), 1);
    // Stops one frame before the end: for 3 loops 180 - 90 - 1 = 89 more frames, 179 in all.
    Frames(c.loops * 60 - 90 - 1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(x, c.endValue);
    // The end of the last loop counts as a step as well as a completion.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenPlayback, YoyoPlaysTheEaseBackwardsInTime) {
  Tween t = MoveX(1, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Seconds(1.25);  // a quarter into the way back: InQuad at 0.75
  // 0.75 * 0.75 = 0.5625. Easing the way back as a fresh InQuad would give 1 - 0.25 * 0.25 =
  // 0.9375 instead.
  EXPECT_NEAR(x, 0.5625f, 1e-3);
  EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenPlayback, EndlessLoopsKeepGoing) {
  int steps = 0;
  Tween t = MoveX(1, 0.5f).SetLoops(-1).OnStepComplete([&] { ++steps; });
  EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
  // 10.25 s at 0.5 s a loop is 20 full loops and half of the next.
  Seconds(10.25);
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(x, 0.5f, 1e-2);
  EXPECT_EQ(steps, 20);
  EXPECT_EQ(t.CompletedLoops(), 20);
  // Complete lands on the end of the loop it is in.
  t.Complete();
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenPlayback, WaitsItsDelayThenReadsTheStartValue) {
  int started = 0;
  Tween t = MoveX(10, 1).SetDelay(0.5f).OnStart([&] { ++started; });
  Seconds(0.25);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(started, 0);
  x = 4;  // moved by something else during the delay: the tween starts from here
  // The extra frame is the first one past the delay, so x has gone one frame of the 6 units from 4
  // to 10.
  Seconds(0.25 + kFrame);
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(x, 4 + 6 * kFrame, 1e-3);
  Seconds(0.5);
  EXPECT_NEAR(x, 4 + 6 * (0.5 + kFrame), 1e-3);
  // Elapsed leaves out the delay: 0.5 s of waiting is not in it.
  EXPECT_NEAR(t.Elapsed(), 0.5 + kFrame, 1e-4);
  Seconds(0.5);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenPlayback, RelativeEndIsAnOffsetFromTheStart) {
  x = 3;
  MoveX(2, 1).SetRelative();
  Seconds(1.1);
  EXPECT_EQ(x, 5);
}

TEST_F(TweenPlayback, FromJumpsToTheGivenValueAndPlaysBack) {
  x = 5;
  MoveX(1, 1).SetDelay(0.5f).From();
  EXPECT_EQ(x, 1);  // at once, and through the delay
  Seconds(0.5);
  EXPECT_NEAR(x, 1, 1e-4);
  Seconds(0.5);
  // The delay is over and half the second has run, so x is midway between 1 and 5.
  EXPECT_NEAR(x, 3, 0.1);
  Seconds(0.6);
  EXPECT_EQ(x, 5);

  // From with a relative value: from the current value plus the offset.
  x = 5;
  // SetRelative comes after From, yet the offset counts from the 5 that x held before any jump: 5
  // + 2 = 7. The tween still returns to 5.
  MoveX(2, 1).From().SetRelative();
  EXPECT_EQ(x, 7);
  Seconds(1.1);
  EXPECT_EQ(x, 5);
}

TEST_F(TweenPlayback, RealTimeKeepsGoingWhileScaledTimeStops) {
  float scaled = 0;
  float real = 0;
  MoveValue(scaled, 1, 1);
  MoveValue(real, 1, 1).SetUpdate(true);
  engine.GetTime().SetTimeScale(0);
  Seconds(0.5);
  EXPECT_EQ(scaled, 0);
  EXPECT_NEAR(real, 0.5f, 1e-3);
  engine.GetTime().SetTimeScale(2);
  // At scale 2 a quarter of a real second is 0.5 s of scaled time, while the real-time tween adds
  // 0.25 to the 0.5 it had.
  Seconds(0.25);
  EXPECT_NEAR(scaled, 0.5f, 1e-3);
  EXPECT_NEAR(real, 0.75f, 1e-3);
}

TEST_F(TweenPlayback, PauseHoldsTheValueAndPlayResumes) {
  Tween t = MoveX(1, 1);
  Seconds(0.25);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  float held = x;
  Seconds(1);
  EXPECT_EQ(x, held);
  EXPECT_EQ(tweens.PlayingCount(), 0);
  t.Play();
  // The paused second does not count: 0.25 s before it and 0.5 s after it make 0.75.
  Seconds(0.5);
  EXPECT_NEAR(x, 0.75f, 1e-3);
}

TEST_F(TweenPlayback, CustomCurveReplacesTheEase) {
  MoveX(1, 1).SetEase([](float t) { return std::sqrt(t); });
  Seconds(0.25);
  // The curve gets the elapsed share 0.25 and its result is used as progress: the square root is
  // 0.5.
  EXPECT_NEAR(x, 0.5f, 1e-3);
}

TEST_F(TweenPlayback, ZeroDurationLandsOnTheEndInTheFirstFrame) {
  int completed = 0;
  MoveX(7, 0).OnComplete([&] { ++completed; });
  // Creating the tween writes nothing, even with no duration; the value changes in the manager's
  // next update.
  EXPECT_EQ(x, 0);
  Frames(1);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenPlayback, BadOptionsLogAndFallBack) {
  // Has to exist before the tween is made, because the warnings are logged by the calls that set
  // it up.
  LogCapture log;
  Tween t = MoveX(1, -2).SetEase(static_cast<Ease>(40));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "duration -2"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "ease 40"));
  // A negative duration becomes 0, so the tween ends in its first frame.
  EXPECT_FLOAT_EQ(t.Duration(), 0);
  Frames(1);
  EXPECT_EQ(x, 1);
}

TEST_F(TweenPlayback, HandleOfAnEndedTweenDoesNothing) {
  int firstKills = 0;
  Tween first = MoveX(1, 0.1f).OnKill([&] { ++firstKills; });
  Seconds(0.2);
  ASSERT_FALSE(first.IsActive());
  // The record goes back to the pool and is reused; the old handle must not reach the new tween.
  int secondKills = 0;
  Tween second = MoveX(2, 1).OnKill([&] { ++secondKills; });
  // One record in total proves that the second tween sits in the first one's, which is the case
  // the stale calls below must survive.
  EXPECT_EQ(tweens.RecordCount(), 1);
  first.Kill();
  first.Complete();
  first.Pause();
  first.SetLoops(5).OnComplete([] { FAIL() << "reached a reused tween"; });
  EXPECT_EQ(first.Elapsed(), 0);
  EXPECT_EQ(firstKills, 1);
  EXPECT_EQ(secondKills, 0);
  EXPECT_TRUE(second.IsPlaying());
  Seconds(1.1);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(secondKills, 1);
}

TEST_F(TweenPlayback, KillOrCompleteThroughTheHandle) {
  int completed = 0;
  int killed = 0;
  Tween a = MoveX(10, 1).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  Seconds(0.5);
  a.Kill();
  EXPECT_NEAR(x, 5, 1e-3);  // stays where it was
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);

  float y = 0;
  int completedB = 0;
  Tween b = MoveValue(y, 4, 1).SetDelay(5).OnComplete([&] { ++completedB; });
  // No frame has run since b was created, so the end value, the completion and the end all come
  // from this call.
  b.Kill(true);  // completing ignores the delay
  EXPECT_EQ(y, 4);
  EXPECT_EQ(completedB, 1);
  EXPECT_FALSE(b.IsActive());
}

TEST_F(TweenPlayback, TransformStartersMoveScaleAndRotate) {
  GameObject* box = engine.CreateObject("Box");
  GameObject* parent = engine.CreateObject("Parent");
  GameObject* child = engine.CreateObject("Child", parent);
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  Transform& t = box->GetTransform();
  Tween::Move(t, {2, 4, 6}, 1).SetEase(Ease::Linear);
  Tween::Scale(t, 3, 1).SetEase(Ease::Linear);
  Tween::Rotate(t, Vec3{0, 90, 0}, 1).SetEase(Ease::Linear);
  // The parent stands at x = 10, so world 12 is local 2, as checked below.
  Tween::Move(child->GetTransform(), {12, 0, 0}, 1);  // world position
  Tween::LocalRotate(child->GetTransform(), Quat::AngleAxis(90, Vec3::Right()), 1);
  // No SetTarget was called: the Transform starters make the object the target themselves.
  EXPECT_TRUE(tweens.IsTweening(box));
  EXPECT_TRUE(tweens.IsTweening(child));
  Seconds(0.5);
  EXPECT_NEAR(t.LocalPosition().y, 2, 1e-3);
  EXPECT_NEAR(t.LocalScale().x, 2, 1e-3);
  EXPECT_NEAR(t.EulerAngles().y, 45, 0.05);
  Seconds(0.6);
  EXPECT_EQ(t.LocalPosition(), (Vec3{2, 4, 6}));
  EXPECT_EQ(t.LocalScale(), (Vec3{3, 3, 3}));
  EXPECT_NEAR(child->GetTransform().LocalPosition().x, 2, 1e-4);
  EXPECT_NEAR(Quat::Angle(child->GetTransform().LocalRotation(), Quat::AngleAxis(90, Vec3::Right())), 0, 0.05);
  EXPECT_FALSE(tweens.IsTweening(box));
}

}  // namespace
}  // namespace Ember::Testing
