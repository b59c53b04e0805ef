/*
 * Tests the navigation mesh by itself, without an engine, objects or frames. Shapes go into Build,
 * which returns a mesh owned by the test, and the mesh is then asked for nearest points and paths.
 * Obstacles are queued and take effect when FlushUpdates runs, while RebuildTiles takes fresh
 * input for a region straight away. Version goes up when the mesh changes, which is how the tests
 * tell a real change from none. Expected positions carry a tolerance, because the mesh is built
 * from cells.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/navigation/NavMeshData.h"

namespace Ember {
namespace {

// A 30 m square of ground (top at y = 0), a wall across the middle that leaves a gap at each end,
// and an island 10 m off the east edge that nothing connects to.
class NavMeshDataTest : public ::testing::Test {
 protected:
  // Keeps the walkable edge this far inside the ground and off the wall, so it enters into the
  // expected edges and path lengths.
  static constexpr float kRadius = 0.5f;

  // Boxes are given by centre and half extents: {15, 0.5, 15} is 30 m square and 1 m thick. The
  // last argument marks a shape as walkable, and the wall goes without it. The island spans x from
  // 30 to 40, while the ground ends at 15.
  std::vector<NavBuildShape> Level(bool withWall = true) const {
    std::vector<NavBuildShape> shapes;
    shapes.push_back(NavBuildShape::Box({0, -0.5f, 0}, {15, 0.5f, 15}, Quat::Identity(), true));
    shapes.push_back(NavBuildShape::Box({35, -0.5f, 0}, {5, 0.5f, 5}, Quat::Identity(), true));
    if (withWall) shapes.push_back(NavBuildShape::Box({0, 1, 0}, {1, 1, 8}));
    return shapes;
  }

  std::unique_ptr<NavMeshData> BuildLevel(bool withWall = true) const {
    NavMeshBuildSettings settings;
    settings.agentRadius = kRadius;
    auto mesh = NavMeshData::Build(settings, Level(withWall));
    // An EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(mesh, nullptr);
    return mesh;
  }

  // Whether the straight segment a-b passes through the wall's footprint (shrunk a little, since
  // the path keeps the agent radius away from it).
  static bool CrossesWall(Vec3 a, Vec3 b) {
    // Tests 101 points along the segment; on one of 12 m they are 0.12 m apart, far finer than the
    // 2 m thick wall.
    for (int i = 0; i <= 100; ++i) {
      Vec3 p = a + (b - a) * (static_cast<float>(i) / 100);
      if (std::abs(p.x) < 1 && std::abs(p.z) < 8) return true;
    }
    return false;
  }
};

TEST_F(NavMeshDataTest, SamplePositionFindsTheNearestPointWithinTheDistance) {
  auto mesh = BuildLevel();
  struct Case {
    const char* what;
    Vec3 point;
    float maxDistance;
    int areaMask;
    std::optional<Vec3> expected;  // none: no hit
  };
  // The edge case, traced: the ground ends at 15, less 0.6 is 14.4, which lies within tolerance of
  // 14.2 and 2.6 m from the point, inside the 3.5 allowed. The roof point is 2 m above the ground
  // with 1 m allowed, so a walkable roof would be the one way to get a hit there.
  const Case cases[] = {
      {.what = "above the ground",
       .point = {5, 1, 5},
       .maxDistance = 2,
       .areaMask = kNavAllAreas,
       .expected = Vec3{5, 0, 5}},
      {.what = "too far above for the distance",
       .point = {5, 3, 5},
       .maxDistance = 2,
       .areaMask = kNavAllAreas,
       .expected = std::nullopt},
      // The edge stands a radius in, rounded up to whole cells (0.6 m).
      {.what = "beside the edge",
       .point = {17, 0, 0},
       .maxDistance = 3.5f,
       .areaMask = kNavAllAreas,
       .expected = Vec3{14.2f, 0, 0}},
      {.what = "on the wall's roof: the roof is not walkable",
       .point = {0, 2, 0},
       .maxDistance = 1,
       .areaMask = kNavAllAreas,
       .expected = std::nullopt},
      {.what = "on the island",
       .point = {35, 0.5f, 0},
       .maxDistance = 1,
       .areaMask = 1 << kNavWalkableArea,
       .expected = Vec3{35, 0, 0}},
      {.what = "areas the mesh does not have",
       .point = {5, 0, 5},
       .maxDistance = 2,
       .areaMask = 1 << 3,
       .expected = std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto hit = mesh->SamplePosition(c.point, c.maxDistance, c.areaMask);
    // Both sides must agree on whether there is a hit before the expected point is read below; a
    // case without one ends at the next line.
    ASSERT_EQ(hit.has_value(), c.expected.has_value());
    if (!hit) continue;
    // The mesh's heights are accurate to a cell height; its edges to a cell.
    EXPECT_NEAR(hit->position.x, c.expected->x, 0.35f);
    EXPECT_NEAR(hit->position.y, c.expected->y, 0.15f);
    EXPECT_NEAR(hit->position.z, c.expected->z, 0.35f);
    // The distance includes height: a point 1 m above the ground is 1 m away, though it lies
    // straight over its hit.
    EXPECT_NEAR(hit->distance, Vec3::Distance(c.point, hit->position), 1e-3f);
    EXPECT_LE(hit->distance, c.maxDistance);
  }
}

// The lower bound on the length is 2 * hypot(6, 8.5), about 20.8 m, less 0.5 m of slack. It
// measures straight to the wall's end and on again, ignoring its thickness, so a true way round is
// a little longer.
TEST_F(NavMeshDataTest, ACompletePathGoesAroundTheWall) {
  auto mesh = BuildLevel();
  NavPath path;
  ASSERT_TRUE(mesh->CalculatePath({-6, 0, 0}, {6, 0, 0}, kNavAllAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  // Start, at least one turn and end. Two corners would mean a straight line through the wall.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(Vec3::Distance(path.corners.front(), {-6, 0, 0}), 0, 0.2f);
  EXPECT_NEAR(Vec3::Distance(path.corners.back(), {6, 0, 0}), 0, 0.2f);
  for (std::size_t i = 1; i < path.corners.size(); ++i)
    EXPECT_FALSE(CrossesWall(path.corners[i - 1], path.corners[i])) << "segment " << i;
  // Round the end of the wall at z = +-8 (plus the radius): well over the straight 12 m.
  EXPECT_GT(path.Length(), 2 * std::sqrt(6.0f * 6 + 8.5f * 8.5f) - 0.5f);
}

TEST_F(NavMeshDataTest, APathToAnUnreachablePointIsPartialAndEndsNearestToIt) {
  auto mesh = BuildLevel();
  NavPath path;
  ASSERT_TRUE(mesh->CalculatePath({-6, 0, 0}, {35, 0, 0}, kNavAllAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  // The reachable point nearest the island: the east edge of the ground, a radius in.
  EXPECT_NEAR(path.corners.back().x, 15 - kRadius, 0.4f);
  // The island is centred on z = 0, so the nearest edge point is straight across from it.
  EXPECT_NEAR(path.corners.back().z, 0, 0.4f);
}

TEST_F(NavMeshDataTest, APathWithAnEndOffTheMeshIsInvalid) {
  auto mesh = BuildLevel();
  NavPath path;
  // Nothing of the mesh lies near x = 100: even the island ends at 40. This differs from the
  // island itself, which is on the mesh but out of reach and gives a partial path.
  EXPECT_FALSE(mesh->CalculatePath({-6, 0, 0}, {100, 0, 0}, kNavAllAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Invalid);
  EXPECT_TRUE(path.corners.empty());
  EXPECT_EQ(path.Length(), 0);
  // Now the start is the bad end, 50 m straight above good ground, so height counts when an end is
  // matched to the mesh.
  EXPECT_FALSE(mesh->CalculatePath({-6, 50, 0}, {6, 0, 0}, kNavAllAreas, path));
  EXPECT_EQ(path.status, NavPathStatus::Invalid);
}

TEST_F(NavMeshDataTest, ObstaclesCarveTheMeshUntilRemoved) {
  auto mesh = BuildLevel(false);
  NavPath straight;
  ASSERT_TRUE(mesh->CalculatePath({-6, 0, 0}, {6, 0, 0}, kNavAllAreas, straight));
  EXPECT_NEAR(straight.Length(), 12, 0.2f);
  const auto before = mesh->Version();

  // Half extents again: the box reaches z = +-3, or 3.5 with the radius. The way round is then at
  // least 2 * hypot(6, 3.5), about 13.9 m, hence the bound of 13 below.
  auto id = mesh->AddBoxObstacle({0, 1, 0}, {1, 1, 3});
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(mesh->ObstacleCount(), 1);
  // Adding the obstacle just queues it. The result tells whether the mesh changed, and the same
  // call returns false further down, when nothing is waiting.
  EXPECT_TRUE(mesh->FlushUpdates());
  EXPECT_GT(mesh->Version(), before);
  EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 0.5f).has_value()) << "the obstacle's footprint is carved out";
  NavPath around;
  ASSERT_TRUE(mesh->CalculatePath({-6, 0, 0}, {6, 0, 0}, kNavAllAreas, around));
  EXPECT_EQ(around.status, NavPathStatus::Complete);
  EXPECT_GT(around.Length(), 13);

  EXPECT_TRUE(mesh->RemoveObstacle(*id));
  // An id is good for one removal; using it again is refused and does no harm to the mesh.
  EXPECT_FALSE(mesh->RemoveObstacle(*id));
  mesh->FlushUpdates();
  NavPath again;
  ASSERT_TRUE(mesh->CalculatePath({-6, 0, 0}, {6, 0, 0}, kNavAllAreas, again));
  EXPECT_NEAR(again.Length(), 12, 0.2f);
  EXPECT_FALSE(mesh->FlushUpdates()) << "nothing queued: nothing changes";

  auto post = mesh->AddCylinderObstacle({3, 0, 3}, 1, 2);
  ASSERT_TRUE(post.has_value());
  mesh->FlushUpdates();
  // Radius 1 plus the agent's 0.5 carves out 1.5 m, so a search of 1.2 m finds nothing and one of
  // 2 m does.
  EXPECT_FALSE(mesh->SamplePosition({3, 0, 3}, 1.2f).has_value());
  EXPECT_TRUE(mesh->SamplePosition({3, 0, 3}, 2).has_value()) << "carved by its radius plus the agent's";
  EXPECT_EQ(mesh->ObstacleCount(), 1);
}

// The bounds say which tiles to redo, and the shapes are the whole level as it now stands. The
// ground has to be in that list as well, or the redone tiles would have nothing to walk on.
TEST_F(NavMeshDataTest, RebuildingTilesTakesTheNewInput) {
  auto mesh = BuildLevel(true);
  const auto before = mesh->Version();
  // The wall fell: its tiles are rasterised again without it.
  mesh->RebuildTiles({NavBuildShape::Box({0, 1, 0}, {1, 1, 8}).WorldBounds()}, Level(false));
  EXPECT_GT(mesh->Version(), before);
  NavPath path;
  ASSERT_TRUE(mesh->CalculatePath({-6, 0, 0}, {6, 0, 0}, kNavAllAreas, path));
  EXPECT_NEAR(path.Length(), 12, 0.2f);
  EXPECT_TRUE(mesh->SamplePosition({0, 0, 0}, 0.2f).has_value());
}

TEST_F(NavMeshDataTest, NothingWalkableBuildsNothing) {
  NavMeshBuildSettings settings;
  EXPECT_EQ(NavMeshData::Build(settings, {}), nullptr);
  EXPECT_EQ(NavMeshData::Build(settings, {NavBuildShape::Box({0, 1, 0}, {3, 1, 3})}), nullptr);
  NavBuildShape broken = NavBuildShape::Quad({0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {0, 0, 5});
  // The quad has four corners, so index 99 points past its vertices. Build answers bad input with
  // null, as it does for an empty or unwalkable level.
  broken.indices.push_back(99);
  EXPECT_EQ(NavMeshData::Build(settings, {broken}), nullptr);
}

}  // namespace
}  // namespace Ember
