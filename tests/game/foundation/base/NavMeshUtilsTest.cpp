/*
 * Checks the search for random walkable points on a navigation mesh built from one flat box of
 * ground. A call gives both a success flag and an output point, and the tests look at both: near
 * the mesh, far from it, and before any mesh exists. The last test passes its own generator to
 * show that the seed decides the result.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/base/NavMeshUtils.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark {
namespace {

using Ember::Vec3;

// A 20 m square of ground around the origin, built into the navigation mesh.
class NavMeshUtilsTest : public Ember::Testing::EngineFixture {
 protected:
  void BuildGround() {
    Ember::GameObject* ground = engine.CreateObject("Ground");
    // The box is 1 high, so with its centre at -0.5 its top lies at y = 0, the height the tests
    // expect.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<Ember::BoxCollider>()->size = {20, 1, 20};
    auto* surface = engine.CreateObject("Navigation")->AddComponent<Ember::NavMeshSurface>();
    surface->layerMask = 1u << 0;
    surface->walkableLayerMask = 1u << 0;
    // An ASSERT leaves only this function, not the test that called it, and it compiles here
    // because the function returns void.
    ASSERT_TRUE(surface->BuildNavMesh());
  }
};

TEST_F(NavMeshUtilsTest, FindsAWalkablePointNearTheCentre) {
  BuildGround();
  for (int i = 0; i < 20; ++i) {
    Vec3 centre{3, 0, -2};
    // Starts far outside the ground, so a point the call left unwritten would fail the checks
    // below.
    Vec3 point{99, 99, 99};
    ASSERT_TRUE(NavMeshUtils::RandomPoint(centre, 4, point));
    EXPECT_NEAR(point.y, 0, 0.3f);
    // The point is drawn within 4 of the centre and may then move to the nearest mesh by up to the
    // sample distance, so both add up, with a little for rounding.
    EXPECT_LE(Vec3::Distance(point, centre), 4 + NavMeshUtils::kRandomPointSampleDistance + 0.01f);
  }
}

TEST_F(NavMeshUtilsTest, FailsWithTheZeroPointFarFromTheMeshOrWithoutOne) {
  Vec3 point{5, 5, 5};
  EXPECT_FALSE(NavMeshUtils::RandomPoint({0, 0, 0}, 3, point)) << "no mesh yet";
  // On failure the old value is overwritten with zero, so the result flag has to be read: zero is
  // also a valid place on this ground.
  EXPECT_EQ(point, Vec3{});

  BuildGround();
  point = {5, 5, 5};
  EXPECT_FALSE(NavMeshUtils::RandomPoint({500, 0, 500}, 3, point));
  EXPECT_EQ(point, Vec3{});
}

TEST_F(NavMeshUtilsTest, TheSameSeedDrawsTheSamePoint) {
  BuildGround();
  auto draw = [](std::uint64_t seed) {
    Ember::Random random(seed);
    Vec3 point;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(NavMeshUtils::RandomPoint({0, 0, 0}, 8, point, Ember::NavigationWorld::Current(), random));
    return point;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
}

}  // namespace
}  // namespace Vesmark
