/*
 * Checks that the ring component fills a LineRenderer with evenly spaced points on a circle and
 * builds them again when a value is written. The fixture makes a dormant object with both
 * components and wakes it, which builds the first ring; ExpectCircle then recomputes each point
 * and compares.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "game/foundation/fx/FXLineRendererCircle.h"
#include "tests/game/foundation/fx/FXTestSupport.h"

namespace Vesmark {
namespace {

using Testing::ExpectNear;

class FXLineRendererCircleTest : public Testing::FXFixture {
 protected:
  FXLineRendererCircle* MakeRing() {
    ringObject = Dormant("Ring");
    line = ringObject->AddComponent<Ember::LineRenderer>();
    FXLineRendererCircle* ring = ringObject->AddComponent<FXLineRendererCircle>();
    Wake(ringObject);
    return ring;
  }
  void ExpectCircle(int count, float radius) {
    ASSERT_EQ(line->PositionCount(), count);
    for (int i = 0; i < count; ++i) {
      // Point i stands at i / count of a full turn. With 6 points on radius 3, point 1 is at 60
      // degrees: (1.5, 0, 2.6). The last point does not repeat the first, so closing the ring is
      // left to the line's loop flag.
      float a = static_cast<float>(i) * 2 * Ember::kPi / static_cast<float>(count);
      ExpectNear(line->GetPosition(i), {std::cos(a) * radius, 0, std::sin(a) * radius});
    }
  }
  Ember::GameObject* ringObject = nullptr;
  Ember::LineRenderer* line = nullptr;
};

TEST_F(FXLineRendererCircleTest, TheDefaultRingHasFortyPointsOnRadiusTwoClosedInLocalSpace) {
  MakeRing();
  ExpectCircle(40, 2);
  EXPECT_FLOAT_EQ(line->widthMultiplier, 0.2f);
  EXPECT_TRUE(line->loop);
  EXPECT_FALSE(line->useWorldSpace);
  EXPECT_EQ(line->SegmentCount(), 40) << "the closing segment included";
}

TEST_F(FXLineRendererCircleTest, TheRingFollowsItsObject) {
  MakeRing();
  ringObject->GetTransform().SetPosition({10, 1, 0});
  // Point 0 lies at angle 0, so its local (2, 0, 0) becomes (12, 1, 0). No rebuild is needed after
  // the move, because the points are local.
  ExpectNear(line->WorldPoint(0), {12, 1, 0});
}

TEST_F(FXLineRendererCircleTest, WritingAValueRebuildsTheRing) {
  FXLineRendererCircle* ring = MakeRing();
  ring->SetRadius(3);
  ExpectCircle(40, 3);
  ring->SetVertexCount(6);
  ExpectCircle(6, 3);
  ring->SetLineWitdh(0.5f);
  EXPECT_FLOAT_EQ(line->widthMultiplier, 0.5f);
  EXPECT_EQ(ring->VertexCount(), 6);
  EXPECT_EQ(ring->Radius(), 3);
  EXPECT_EQ(ring->LineWitdh(), 0.5f);
}

TEST_F(FXLineRendererCircleTest, ANegativeCountGivesAnEmptyRingAndSaysSo) {
  FXLineRendererCircle* ring = MakeRing();
  // The capture has to exist before the call that logs.
  Ember::LogCapture log;
  ring->SetVertexCount(-3);
  EXPECT_EQ(line->PositionCount(), 0);
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, "vertexCount -3"));
}

TEST_F(FXLineRendererCircleTest, WithoutALineRendererNothingIsWritten) {
  Ember::GameObject* o = Dormant("Bare");
  auto* ring = o->AddComponent<FXLineRendererCircle>();
  Wake(o);
  // The setter must get through its rebuild even with no line to write to.
  ring->SetRadius(5);
  EXPECT_EQ(ring->lineRenderer.Get(), nullptr);
  // Added later, it is found lazily by the next rebuild.
  auto* late = o->AddComponent<Ember::LineRenderer>();
  ring->Rebuild();
  EXPECT_EQ(late->PositionCount(), 40);
}

}  // namespace
}  // namespace Vesmark
