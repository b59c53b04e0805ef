/*
 * Moves a follower along a path frame by frame and checks its distance, position, direction and
 * the events it raises at the ends. The fixture builds the path, the object and a listener that
 * collects the ends reached; each test then sets speed and end behaviour, runs a number of frames
 * and compares the result with simple arithmetic. The cases cover stopping, looping, turning
 * round, looking ahead, time scale, a closed path and the moment at which the event is sent.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/track/SplineFollower.h"
#include "engine/track/SplinePath.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VecExpectations.h"

namespace Ember::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A straight 10-unit path along +x and a follower on it; 6 units per second is 0.1 a frame.
class SplineFollowerTest : public EngineFixture {
 protected:
  // The listener writes into ends through this. The subscription is declared after ends, so it is
  // destroyed first.
  SplineFollowerTest() {
    path = engine.CreateObject("Path")->AddComponent<SplinePath>();
    path->points = {{0, 0, 0}, {10, 0, 0}};
    rider = engine.CreateObject("Rider");
    follower = rider->AddComponent<SplineFollower>();
    follower->path = path;
    follower->speed = 6;
    subscription = follower->EndReached().Subscribe([this](const SplineEndReached& e) { ends.push_back(e.end); });
  }

  SplinePath* path;
  GameObject* rider;
  SplineFollower* follower;
  std::vector<SplineEnd> ends;
  Subscription subscription;
};

TEST_F(SplineFollowerTest, MovesItsObjectAlongThePathFacingTheWayItGoes) {
  // 30 frames at 0.1 give 3 units, and since the path starts at the origin the distance is also
  // the x position.
  Frames(30);
  EXPECT_NEAR(follower->Distance(), 3, 1e-3f);
  ExpectNear(rider->GetTransform().Position(), {3, 0, 0}, 1e-3f);
  ExpectNear(rider->GetTransform().Forward(), {1, 0, 0}, 1e-3f);
  ExpectNear(follower->Direction(), {1, 0, 0}, 1e-3f);
}

TEST_F(SplineFollowerTest, StopHaltsAtTheEndAndReportsItOnce) {
  follower->endBehaviour = SplineEndBehaviour::Stop;
  // After 99 frames the follower is at 9.9. Two more would take it to 10.1 and it is held at 10.
  // Stepping over frame 100 avoids relying on how the sum of many 0.1 steps rounds.
  Frames(99);
  EXPECT_THAT(ends, IsEmpty());
  Frames(2);
  EXPECT_THAT(ends, ElementsAre(SplineEnd::End));
  Frames(60);
  EXPECT_NEAR(follower->Distance(), 10, 1e-4f);
  ExpectNear(rider->GetTransform().Position(), {10, 0, 0}, 1e-3f);
  EXPECT_THAT(ends, ElementsAre(SplineEnd::End)) << "standing at the end is not arriving again";
  // Turned round it leaves the end and can arrive at the other one.
  follower->speed = -60;
  // At 60 units per second a frame covers 1 unit, so 10 frames reach the start and the other 2
  // must change nothing.
  Frames(12);
  EXPECT_THAT(ends, ElementsAre(SplineEnd::End, SplineEnd::Start));
  EXPECT_NEAR(follower->Distance(), 0, 1e-4f);
}

TEST_F(SplineFollowerTest, LoopCarriesOnFromTheStart) {
  follower->endBehaviour = SplineEndBehaviour::Loop;
  // 110 frames cover 11 units: 10 to the end, and the remaining 1 is carried over from the start
  // and not lost.
  Frames(110);
  EXPECT_NEAR(follower->Distance(), 1, 1e-3f);
  EXPECT_THAT(ends, ElementsAre(SplineEnd::End));
  ExpectNear(follower->Direction(), {1, 0, 0}, 1e-3f);
}

TEST_F(SplineFollowerTest, PingPongTurnsRoundAtEachEnd) {
  follower->endBehaviour = SplineEndBehaviour::PingPong;
  // 11 units mean 10 to the end and 1 back, which gives 9. The next 100 frames cover 10 units: 9
  // down to the start and 1 forward again, which gives 1.
  Frames(110);
  EXPECT_NEAR(follower->Distance(), 9, 1e-3f);
  EXPECT_TRUE(follower->Reversed());
  EXPECT_EQ(follower->speed, 6) << "the speed keeps its sign; the follower's direction flips";
  ExpectNear(follower->Direction(), {-1, 0, 0}, 1e-3f);
  ExpectNear(rider->GetTransform().Forward(), {-1, 0, 0}, 1e-3f);
  Frames(100);
  EXPECT_NEAR(follower->Distance(), 1, 1e-3f);
  EXPECT_FALSE(follower->Reversed());
  EXPECT_THAT(ends, ElementsAre(SplineEnd::End, SplineEnd::Start));
}

TEST_F(SplineFollowerTest, NegativeSpeedRunsBackwards) {
  follower->speed = -6;
  // Placing the follower on the end by hand raises no event; the list at the bottom holds just the
  // start.
  follower->SetDistance(10);
  Frames(30);
  EXPECT_NEAR(follower->Distance(), 7, 1e-3f);
  ExpectNear(follower->Direction(), {-1, 0, 0}, 1e-3f);
  ExpectNear(rider->GetTransform().Forward(), {-1, 0, 0}, 1e-3f);
  follower->endBehaviour = SplineEndBehaviour::Loop;
  // 80 frames cover 8 units: 7 back to the start, then 1 more from the far end, which gives 9.
  Frames(80);
  EXPECT_NEAR(follower->Distance(), 9, 1e-3f);
  EXPECT_THAT(ends, ElementsAre(SplineEnd::Start));
}

TEST_F(SplineFollowerTest, LookAheadAppliesTheEndBehaviour) {
  struct Case {
    SplineEndBehaviour behaviour;
    float speed;
    float at;
    float ahead;
    float expected;
  };
  // Ahead is measured in the direction of travel, so at speed -6 a look of 3 from 1 gives -2,
  // which wraps to 8. PingPong folds the distance back: 9.5 plus 2 is 11.5, 1.5 past the end, so
  // 8.5. In the last row 5 plus 25 is 30: one full trip of 20 there and back, then 10 more.
  const std::vector<Case> cases = {
      {.behaviour = SplineEndBehaviour::Stop, .speed = 6, .at = 9, .ahead = 3, .expected = 10},
      {.behaviour = SplineEndBehaviour::Loop, .speed = 6, .at = 9, .ahead = 3, .expected = 2},
      {.behaviour = SplineEndBehaviour::PingPong, .speed = 6, .at = 9.5f, .ahead = 2, .expected = 8.5f},
      {.behaviour = SplineEndBehaviour::Loop,
       .speed = -6,
       .at = 1,
       .ahead = 3,
       .expected = 8},  // backwards across the start
      {.behaviour = SplineEndBehaviour::Stop, .speed = 6, .at = 4, .ahead = -6, .expected = 0},  // behind it
      {.behaviour = SplineEndBehaviour::PingPong,
       .speed = 6,
       .at = 5,
       .ahead = 25,
       .expected = 10},  // there, back and there again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "behaviour " << static_cast<int>(c.behaviour) << " at " << c.at << " ahead "
                                    << c.ahead);
    follower->endBehaviour = c.behaviour;
    follower->speed = c.speed;
    follower->SetDistance(c.at);
    EXPECT_NEAR(follower->LookAheadDistance(c.ahead), c.expected, 1e-3f);
    ExpectNear(follower->LookAhead(c.ahead), {c.expected, 0, 0}, 1e-3f);
    EXPECT_NEAR(follower->Distance(), c.at, 1e-6f) << "looking ahead does not move it";
  }
  // Several rows look past an end, but an event belongs to real movement, so none may have been
  // sent.
  EXPECT_THAT(ends, IsEmpty());
}

TEST_F(SplineFollowerTest, StandsStillWhenNotFollowingOrWhenTimeStops) {
  follower->SetDistance(2);
  follower->SetFollow(false);
  Frames(30);
  EXPECT_NEAR(follower->Distance(), 2, 1e-5f);
  follower->SetFollow(true);
  engine.GetTime().SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(follower->Distance(), 2, 1e-5f);
  engine.GetTime().SetTimeScale(0.5f);
  // At half time scale a frame covers 0.05, so 20 frames add 1 to the 2 where it stood.
  Frames(20);
  EXPECT_NEAR(follower->Distance(), 3, 1e-3f);
}

TEST_F(SplineFollowerTest, KeepsItsRotationWhenNotFacingTheTrack) {
  follower->faceDirection = false;
  // Half a turn makes the object face -z. The path runs along +x, so a follower that still turned
  // its object would be noticed.
  rider->GetTransform().SetRotation(Quat::AngleAxis(180, Vec3::Up()));
  Frames(10);
  ExpectNear(rider->GetTransform().Position(), {1, 0, 0}, 1e-3f);
  ExpectNear(rider->GetTransform().Forward(), {0, 0, -1}, 1e-3f);
}

TEST_F(SplineFollowerTest, ClosedPathLoopsThroughItsSeam) {
  path->points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  path->closed = true;
  follower->endBehaviour = SplineEndBehaviour::Loop;
  // Closing the path adds a side, so the length is read after the points and the flag are set.
  // With this speed one second is one lap.
  follower->speed = path->Length();  // one lap a second
  // Starting a little past the seam makes the lap cross it once, well away from any rounding at
  // the seam itself.
  follower->SetDistance(0.5f);
  Seconds(1);
  EXPECT_NEAR(follower->Distance(), 0.5f, 1e-2f);
  EXPECT_THAT(ends, ElementsAre(SplineEnd::End));
  ExpectNear(rider->GetTransform().Position(), path->PositionAt(0.5f), 1e-2f);
}

TEST_F(SplineFollowerTest, AListenerSeesTheObjectAlreadyPlaced) {
  Vec3 seen;
  Subscription s = follower->EndReached().Subscribe(
      [&](const SplineEndReached& e) { seen = e.follower->GetTransform().Position(); });
  follower->endBehaviour = SplineEndBehaviour::Loop;
  // One frame goes from 9.95 to 10.05, which loops to 0.05. The listener must see that place and
  // not 9.95, so the object has to be moved before the event is sent.
  follower->SetDistance(9.95f);
  Frames(1);
  ExpectNear(seen, {0.05f, 0, 0}, 1e-3f);
}

}  // namespace
}  // namespace Ember::Testing
