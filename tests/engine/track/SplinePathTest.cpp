#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/track/SplinePath.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VecExpectations.h"

namespace Ember::Testing {
namespace {

std::vector<Vec3> Circle(float radius, int count) {
  std::vector<Vec3> points;
  for (int i = 0; i < count; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
    points.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
  }
  return points;
}

class SplinePathTest : public EngineFixture {
 protected:
  SplinePath* MakePath(std::vector<Vec3> points, bool closed = false) {
    SplinePath* p = engine.CreateObject("Path")->AddComponent<SplinePath>();
    p->points = std::move(points);
    p->closed = closed;
    return p;
  }
};

TEST_F(SplinePathTest, StraightPathIsExactByDistance) {
  // Uneven spacing: the table, not the control points, decides where a distance lands.
  SplinePath* p = MakePath({{0, 0, 0}, {4, 0, 0}, {30, 0, 0}});
  EXPECT_NEAR(p->Length(), 30, 1e-3f);
  for (float d : {0.0f, 1.0f, 3.9f, 4.0f, 12.5f, 29.0f, 30.0f}) {
    SCOPED_TRACE(d);
    SplineSample s = p->Evaluate(d);
    ExpectNear(s.position, {d, 0, 0}, 1e-3f);
    ExpectNear(s.tangent, {1, 0, 0}, 1e-3f);
  }
  EXPECT_NEAR(p->DistanceOfControlPoint(1), 4, 1e-3f);
  // Open paths hold at their ends.
  ExpectNear(p->PositionAt(-5), {0, 0, 0}, 1e-3f);
  ExpectNear(p->PositionAt(45), {30, 0, 0}, 1e-3f);
}

TEST_F(SplinePathTest, CurvedPathLengthMatchesTheCurveItTraces) {
  const float radius = 10;
  SplinePath* p = MakePath(Circle(radius, 12), true);
  const float circumference = 2 * kPi * radius;
  // The polygon through the 12 points is 1.1% shorter than the circle; the spline hugs the circle.
  EXPECT_NEAR(p->Length(), circumference, circumference * 0.003f);
  for (float d = 0; d < p->Length(); d += 1.7f) {
    SCOPED_TRACE(d);
    Vec3 at = p->PositionAt(d);
    EXPECT_NEAR(at.Length(), radius, radius * 0.005f);
    // Tangent of a circle is perpendicular to the radius.
    EXPECT_NEAR(Vec3::Dot(p->TangentAt(d), at.Normalized()), 0, 0.02f);
  }
}

TEST_F(SplinePathTest, EqualDistancesAreEqualStepsAlongACurve) {
  // Points bunched at one end and spread at the other: parameter speed varies a lot along it.
  SplinePath* p = MakePath({{0, 0, 0}, {1, 0, 0.3f}, {2, 0, 0}, {10, 0, 5}, {25, 0, -3}});
  // Steps short enough that a chord is within a hair of its arc.
  const float step = 0.05f;
  Vec3 previous = p->PositionAt(0);
  for (float d = step; d <= p->Length(); d += step) {
    Vec3 at = p->PositionAt(d);
    EXPECT_NEAR(Vec3::Distance(previous, at), step, 2e-4f) << "at " << d;
    previous = at;
  }
}

TEST_F(SplinePathTest, ClosedPathWrapsDistances) {
  SplinePath* p = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
  const float length = p->Length();
  ExpectNear(p->PositionAt(length + 2), p->PositionAt(2), 1e-3f);
  ExpectNear(p->PositionAt(-3), p->PositionAt(length - 3), 1e-3f);
  EXPECT_NEAR(p->NormalizeDistance(-1), length - 1, 1e-3f);
  // The join is smooth: the tangent just before the seam matches the one just after it.
  ExpectNear(p->TangentAt(length - 1e-3f), p->TangentAt(1e-3f), 1e-2f);
}

TEST_F(SplinePathTest, FollowsItsTransformAndChildren) {
  SplinePath* p = MakePath({{0, 0, 0}, {10, 0, 0}});
  GameObject& o = p->GetGameObject();
  o.GetTransform().SetPosition({0, 5, 0});
  o.GetTransform().SetRotation(Quat::AngleAxis(-90, Vec3::Up()));  // local +x becomes world +z
  ExpectNear(p->PositionAt(4), {0, 5, 4}, 1e-3f);
  ExpectNear(p->TangentAt(4), {0, 0, 1}, 1e-3f);

  // Without authored points the children are the control points, and moving one reshapes it.
  SplinePath* byChildren = engine.CreateObject("Track")->AddComponent<SplinePath>();
  GameObject* a = engine.CreateObject("A", &byChildren->GetGameObject());
  GameObject* b = engine.CreateObject("B", &byChildren->GetGameObject());
  b->GetTransform().SetLocalPosition({0, 0, 6});
  EXPECT_EQ(byChildren->ControlPointCount(), 2);
  EXPECT_NEAR(byChildren->Length(), 6, 1e-3f);
  a->GetTransform().SetLocalPosition({0, 0, -2});
  EXPECT_NEAR(byChildren->Length(), 8, 1e-3f);
}

TEST_F(SplinePathTest, NearestDistanceFindsTheClosestPointOfThePath) {
  SplinePath* line = MakePath({{0, 0, 0}, {20, 0, 0}});
  EXPECT_NEAR(line->NearestDistance({12, 3, -4}), 12, 1e-3f);
  EXPECT_NEAR(line->NearestDistance({-5, 0, 0}), 0, 1e-3f);
  EXPECT_NEAR(line->NearestDistance({25, 1, 0}), 20, 1e-3f);

  SplinePath* ring = MakePath(Circle(10, 16), true);
  for (float d : {3.0f, 20.0f, 41.5f}) {
    Vec3 outside = ring->PositionAt(d) * 1.3f;  // straight out from the centre
    EXPECT_NEAR(ring->NearestDistance(outside), d, 0.05f) << d;
  }
}

TEST_F(SplinePathTest, DegeneratePathsStayUsable) {
  SplinePath* none = MakePath({});
  none->GetTransform().SetPosition({1, 2, 3});
  EXPECT_EQ(none->Length(), 0);
  ExpectNear(none->PositionAt(5), {1, 2, 3}, 1e-3f);
  // A point the track does not have (a level authored without points) is the path's origin.
  ExpectNear(none->ControlPoint(0), {1, 2, 3}, 1e-3f);
  EXPECT_EQ(none->DistanceOfControlPoint(0), 0);

  // Repeated points merge; a closed path written with its first point again at the end too.
  SplinePath* repeats = MakePath({{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 0, 0}});
  EXPECT_EQ(repeats->ControlPointCount(), 2);
  EXPECT_NEAR(repeats->Length(), 5, 1e-3f);
  SplinePath* square = MakePath({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 0}}, true);
  EXPECT_EQ(square->ControlPointCount(), 3);
}

}  // namespace
}  // namespace Ember::Testing
