/*
 * Flies a mover along its linear, lerp and bezier paths and checks where it ends, that it raises
 * its event once per flight and that it then stops. MakeMover wakes a configured mover at the
 * origin with a listener that counts arrivals, and RunUntilReached steps frames until that count
 * leaves zero or a budget runs out. Many tests change speed or target after waking, which works
 * because the flight is measured in the first frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Curve.h"
#include "game/foundation/fx/FXMoveTo.h"
#include "tests/game/foundation/fx/FXTestSupport.h"

namespace Vesmark {
namespace {

using Testing::ExpectNear;
using MoveType = FXMoveTo::MoveType;

class FXMoveToTest : public Testing::FXFixture {
 protected:
  // A mover at the origin heading for `to`, with its fields set before it wakes.
  FXMoveTo* MakeMover(MoveType type, Ember::Vec3 to) {
    moverObject = Dormant("Spark");
    FXMoveTo* mover = moverObject->AddComponent<FXMoveTo>();
    mover->moveType = type;
    mover->targetPos = to;
    mover->onReachTarget.AddListener([this] { ++reachedCalls; });
    Wake(moverObject);
    return mover;
  }
  // Frames until the mover raises its event, at most `budget`; the number of frames it took.
  int RunUntilReached(int budget) {
    // Once an arrival has been counted this returns without running a frame, so a second flight
    // needs its own wait or a cleared count.
    if (reachedCalls != 0) return 0;
    return FramesUntil([&] { return reachedCalls != 0; }, budget);
  }
  Ember::Vec3 Where() const { return moverObject->GetTransform().Position(); }

  Ember::GameObject* moverObject = nullptr;
  int reachedCalls = 0;
};

struct PathCase {
  const char* name;
  MoveType type;
  float speed;  // linearSpeed, lerpSpeed or bezierSpeed
  int budget;   // frames it may take: a little over what the speed gives
};

TEST_F(FXMoveToTest, EachPathReachesItsTargetRaisesTheEventOnceAndStops) {
  const PathCase cases[] = {
      {.name = "linear, 4 units per second over 4 units: about a second",
       .type = MoveType::Linear,
       .speed = 4,
       .budget = 70},
      {.name = "lerp, 3 per second: 5 % of the rest each frame, within 0.1 after ~72 frames",
       .type = MoveType::Lerp,
       .speed = 3,
       .budget = 90},
      {.name = "bezier, parameter 1 per second: the arc's end after a second",
       .type = MoveType::Bezier,
       .speed = 1,
       .budget = 70},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    // MakeMover does not clear the count, so each case does it before its flight.
    reachedCalls = 0;
    FXMoveTo* mover = MakeMover(c.type, {4, 0, 0});
    // All three speeds get the value, so a case need not know which one its path reads.
    mover->linearSpeed = mover->lerpSpeed = mover->bezierSpeed = c.speed;
    RunUntilReached(c.budget);
    ASSERT_EQ(reachedCalls, 1);
    EXPECT_TRUE(mover->reached);
    EXPECT_FALSE(mover->Enabled()) << "the mover disables itself";
    // Arriving means coming within the threshold, so the mover may stop a little short of the
    // target.
    EXPECT_LE(Ember::Vec3::Distance(Where(), {4, 0, 0}), mover->threshold);
    Ember::Vec3 arrived = Where();
    // Extra frames would reveal a second event or further movement.
    Frames(30);
    EXPECT_EQ(reachedCalls, 1);
    ExpectNear(Where(), arrived);
    engine.DestroyImmediate(moverObject);
  }
}

TEST_F(FXMoveToTest, TheDefaultArcPassesHalfAUnitAboveTheMidpointHalfwayAlongTheCurve) {
  FXMoveTo* mover = MakeMover(MoveType::Bezier, {4, 0, 0});
  // 30 frames reach 0.5 because the default bezierSpeed is 1 per second.
  Frames(30);  // parameter 0.5
  EXPECT_NEAR(mover->bezier_t, 0.5f, 1e-4f);
  ExpectNear(Where(), {2, 0.5f, 0}, 1e-3f);
  ExpectNear(mover->m, {2, 0, 0});
  RunUntilReached(60);
  EXPECT_EQ(reachedCalls, 1);
  EXPECT_LE(mover->d, 0.1f);
}

TEST_F(FXMoveToTest, AFastArcStopsAtItsEndInsteadOfSteppingPastTheTarget) {
  // 0.83 of the arc per frame: the second step would land far beyond the target.
  FXMoveTo* mover = MakeMover(MoveType::Bezier, {40, 0, 0});
  mover->bezierSpeed = 50;
  // Two steps would add up to about 1.67, so the parameter has to stop at 1 for the mover to land
  // exactly on the end.
  RunUntilReached(3);
  EXPECT_EQ(reachedCalls, 1);
  ExpectNear(Where(), {40, 0, 0});
}

TEST_F(FXMoveToTest, ALerpWhoseStepExceedsOneLandsInOneFrame) {
  FXMoveTo* mover = MakeMover(MoveType::Lerp, {3, 1, -2});
  mover->lerpSpeed = 100;  // 100 / 60 of the way
  Frames(1);
  // Unlimited, a step of 1.67 would carry x from 0 to 5 instead of 3.
  ExpectNear(Where(), {3, 1, -2});
  EXPECT_EQ(reachedCalls, 1);
}

TEST_F(FXMoveToTest, AMovingTargetIsFollowed) {
  Ember::GameObject* goal = engine.CreateObject("Counter");
  goal->GetTransform().SetPosition({5, 0, 0});
  FXMoveTo* mover = MakeMover(MoveType::Linear, {});
  // The target position left in MakeMover is the mover's own start, so only following the object
  // can take it anywhere.
  mover->target = goal;
  mover->linearSpeed = 6;
  for (int i = 0; i < 120 && reachedCalls == 0; ++i) {
    // The goal drifts 1.2 units per second against the mover's 6, so it is caught after about 50
    // frames, with its z near 1.
    goal->GetTransform().Translate({0, 0, 0.02f});
    Frames(1);
  }
  ASSERT_EQ(reachedCalls, 1);
  EXPECT_LE(Ember::Vec3::Distance(Where(), goal->GetTransform().Position()), 0.1f);
  EXPECT_GT(Where().z, 0.5f) << "it went where the target went";
}

TEST_F(FXMoveToTest, ATargetDestroyedInFlightLeavesTheMoverFinishingAtTheLastPointItSaw) {
  Ember::GameObject* goal = engine.CreateObject("Counter");
  goal->GetTransform().SetPosition({4, 0, 0});
  // The fallback position lies far away on the other side, so ending near (4, 0, 0) shows that the
  // last point seen is used instead.
  FXMoveTo* mover = MakeMover(MoveType::Linear, {-9, -9, -9});
  mover->target = goal;
  mover->linearSpeed = 2;
  // One unit is flown before the goal goes; the other three take about 90 of the 120 frames
  // allowed.
  Frames(30);
  engine.DestroyImmediate(goal);
  RunUntilReached(120);
  EXPECT_EQ(reachedCalls, 1);
  EXPECT_LE(Ember::Vec3::Distance(Where(), {4, 0, 0}), 0.1f);
}

TEST_F(FXMoveToTest, WithoutATargetObjectItHeadsForTheTargetPosition) {
  FXMoveTo* mover = MakeMover(MoveType::Linear, {0, 3, 0});
  mover->linearSpeed = 6;
  // 3 units at 6 per second take about 30 frames.
  RunUntilReached(40);
  EXPECT_EQ(reachedCalls, 1);
  EXPECT_LE(Ember::Vec3::Distance(Where(), {0, 3, 0}), 0.1f);
}

TEST_F(FXMoveToTest, TheFlightIsMeasuredFromWhereTheTakerPlacedIt) {
  // The pool enables an object before the taker places it and gives it a target.
  FXMoveTo* mover = MakeMover(MoveType::Linear, {});
  moverObject->GetTransform().SetPosition({10, 0, 0});
  mover->targetPos = {10, 0, 4};
  Frames(1);
  // A start taken on waking would be the origin. The distance is that of the whole flight, 4, even
  // though the mover has already stepped once.
  ExpectNear(mover->startPos, {10, 0, 0});
  EXPECT_FLOAT_EQ(mover->startDistance, 4);
}

TEST_F(FXMoveToTest, TheScaleCurveFollowsTheProgressByDistance) {
  FXMoveTo* mover = MakeMover(MoveType::Linear, {4, 0, 0});
  mover->enableScaleCurve = true;
  mover->scaleCurve = Ember::Curve::Linear(0, 0, 1, 1);
  // The default linearSpeed of 1 unit per second gives 2 / 4 = 0.5.
  Frames(120);  // 2 units of 4
  EXPECT_NEAR(mover->t, 0.5f, 1e-3f);
  ExpectNear(moverObject->GetTransform().LocalScale(), {0.5f, 0.5f, 0.5f}, 1e-3f);
}

TEST_F(FXMoveToTest, AFlightThatStartsOnItsTargetEndsAtOnceAtFullProgress) {
  FXMoveTo* mover = MakeMover(MoveType::Linear, {0, 0, 0});
  mover->enableScaleCurve = true;
  mover->scaleCurve = Ember::Curve::Linear(0, 0, 1, 2);
  Frames(1);
  EXPECT_EQ(reachedCalls, 1);
  // The flight has no length, so progress cannot come from dividing by it; it counts as complete,
  // and the curve's end value 2 becomes the scale.
  ExpectNear(moverObject->GetTransform().LocalScale(), {2, 2, 2});
}

TEST_F(FXMoveToTest, ItFollowsTheTimeScaleAndFliesAgainEachTimeItIsEnabled) {
  FXMoveTo* mover = MakeMover(MoveType::Linear, {1, 0, 0});
  mover->linearSpeed = 6;
  engine.GetTime().SetTimeScale(0);
  Frames(30);
  ExpectNear(Where(), {0, 0, 0});
  engine.GetTime().SetTimeScale(1);
  RunUntilReached(30);
  ASSERT_EQ(reachedCalls, 1);

  mover->targetPos = {1, 2, 0};
  mover->SetEnabled(true);
  // Enabling clears the flag at once, before any frame.
  EXPECT_FALSE(mover->reached);
  // RunUntilReached would return at once, as the count is already 1. The second flight starts
  // where the first stopped: 2 units at 6 per second, about 20 frames.
  FramesUntil([&] { return reachedCalls != 1; }, 60);
  EXPECT_EQ(reachedCalls, 2);
  EXPECT_LE(Ember::Vec3::Distance(Where(), {1, 2, 0}), 0.1f);
}

}  // namespace
}  // namespace Vesmark
