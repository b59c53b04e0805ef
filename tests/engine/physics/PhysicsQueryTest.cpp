#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace Ember::Testing {
namespace {

struct Found {
  std::string name;
  float distance;
};

struct QueryCase {
  const char* name;
  std::function<std::vector<Found>(PhysicsWorld&)> run;
  std::vector<Found> expected;
  float tolerance = 0.005f;
};

std::vector<Found> Names(const std::vector<RaycastHit>& hits) {
  std::vector<Found> out;
  for (const RaycastHit& h : hits) out.push_back({h.gameObject->Name(), h.distance});
  return out;
}
std::vector<Found> Names(const std::optional<RaycastHit>& hit) {
  if (!hit) return {};
  return {{hit->gameObject->Name(), hit->distance}};
}
std::vector<Found> Names(const std::vector<Collider*>& colliders) {
  std::vector<Found> out;
  for (Collider* c : colliders) out.push_back({c->GetGameObject().Name(), 0});
  return out;
}
std::vector<Found> Bool(bool b) { return b ? std::vector<Found>{{"true", 0}} : std::vector<Found>{}; }

constexpr std::uint32_t Layer(int l) { return 1u << l; }
constexpr Vec3 kForward{0, 0, 1};

// A corridor along +z at y = 1: wall A (layer 1, near face z = 4.5), a trigger zone (layer 3,
// z 6..8), wall B (layer 2, near face z = 9.5), a kinematic soldier (layer 6, surface z = 14.5).
// Beside it: a ball (layer 1) around z = -3, a post capsule (layer 4) at x = 3, a convex hull cube
// (layer 5) at x = -3, and two twin boxes at x = 10 and 12 made in the opposite order of x.
class PhysicsQuery : public PhysicsFixture {
 protected:
  void SetUp() override {
    Box("Ground", {0, -0.5f, 0}, {60, 1, 60});
    Box("WallA", {0, 1, 5}, {4, 2, 1}, 1);
    Box("WallB", {0, 1, 10}, {4, 2, 1}, 2);
    Box("Zone", {0, 1, 7}, {4, 2, 2}, 3)->isTrigger = true;
    Sphere("Ball", {0, 1, -3}, 1, 1);
    Capsule("Post", {3, 1, 0}, 0.5f, 2, 4);
    auto* hull = Object("Hull", {-3, 1, 0}, 5)->AddComponent<MeshCollider>();
    for (int i = 0; i < 8; ++i)
      hull->points.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    Refresh(*hull);
    auto* soldier = Capsule("Soldier", {0, 1, 15}, 0.5f, 2, 6);
    Body(&soldier->GetGameObject(), true);
    Box("TwinEarly", {12, 1, 5});
    Box("TwinLate", {10, 1, 5});
    Simulate(0.02);  // the trigger flag takes effect at the step
  }
};

TEST_F(PhysicsQuery, TableOfQueries) {
  const std::vector<QueryCase> cases = {
      {"closest ray stops at the first wall",
       [](PhysicsWorld& w) { return Names(w.Raycast({0, 1, 0}, kForward)); }, {{"WallA", 4.5f}}},
      {"closest ray with a mask skips other layers",
       [](PhysicsWorld& w) { return Names(w.Raycast({0, 1, 0}, kForward, kInfinity, Layer(2))); }, {{"WallB", 9.5f}}},
      {"closest ray may hit a trigger",
       [](PhysicsWorld& w) { return Names(w.Raycast({0, 1, 0}, kForward, kInfinity, Layer(3))); }, {{"Zone", 6}}},
      {"closest ray ignoring triggers passes through the zone",
       [](PhysicsWorld& w) {
         return Names(w.Raycast({0, 1, 0}, kForward, kInfinity, Layer(3) | Layer(2), QueryTriggers::Ignore));
       },
       {{"WallB", 9.5f}}},
      {"all hits along a ray in order, triggers included",
       [](PhysicsWorld& w) { return Names(w.RaycastAll({0, 1, 0}, kForward, 20)); },
       {{"WallA", 4.5f}, {"Zone", 6}, {"WallB", 9.5f}, {"Soldier", 14.5f}}},
      {"all hits ignoring triggers",
       [](PhysicsWorld& w) { return Names(w.RaycastAll({0, 1, 0}, kForward, 20, kAllLayers, QueryTriggers::Ignore)); },
       {{"WallA", 4.5f}, {"WallB", 9.5f}, {"Soldier", 14.5f}}},
      {"all hits through a mask of two layers",
       [](PhysicsWorld& w) { return Names(w.RaycastAll({0, 1, 0}, kForward, 20, Layer(2) | Layer(6))); },
       {{"WallB", 9.5f}, {"Soldier", 14.5f}}},
      {"all hits end at the maximum distance",
       [](PhysicsWorld& w) { return Names(w.RaycastAll({0, 1, 0}, kForward, 5)); }, {{"WallA", 4.5f}}},
      {"a ray does not see the shape it starts in",
       [](PhysicsWorld& w) { return Names(w.RaycastAll({0, 1, 5}, kForward, 20)); },
       {{"Zone", 1}, {"WallB", 4.5f}, {"Soldier", 9.5f}}},
      {"a ray hits a capsule",
       [](PhysicsWorld& w) { return Names(w.Raycast({3, 1, -5}, kForward, 10)); }, {{"Post", 4.5f}}},
      {"a ray hits a convex hull (its margin adds a centimetre)",
       [](PhysicsWorld& w) { return Names(w.Raycast({-3, 1, -5}, kForward, 10)); }, {{"Hull", 4.49f}}, 0.015f},
      {"a downward ray with no direction length is normalised",
       [](PhysicsWorld& w) { return Names(w.Raycast({20, 5, 20}, {0, -7, 0})); }, {{"Ground", 5}}},
      {"a zero direction finds nothing",
       [](PhysicsWorld& w) { return Names(w.RaycastAll({0, 1, 0}, {})); }, {}},
      {"sphere cast: hits at the centre's travel, triggers and bodies included",
       [](PhysicsWorld& w) { return Names(w.SphereCastAll({0, 1, 0}, 0.5f, kForward, 20)); },
       {{"WallA", 4}, {"Zone", 5.5f}, {"WallB", 9}, {"Soldier", 14}}},
      {"sphere cast starting inside the ball reports it first at zero",
       [](PhysicsWorld& w) { return Names(w.SphereCastAll({0, 1, -3}, 0.5f, kForward, 10, Layer(1) | Layer(2))); },
       {{"Ball", 0}, {"WallA", 7}}},
      {"box cast starting across a wall and the zone: both at zero, in creation order",
       [](PhysicsWorld& w) {
         return Names(w.BoxCastAll({0, 1, 5.5f}, {0.5f, 0.5f, 0.6f}, kForward, Quat::Identity(), 20));
       },
       {{"WallA", 0}, {"Zone", 0}, {"WallB", 3.4f}, {"Soldier", 8.4f}}},
      {"box cast with zero distance reports only the start overlaps",
       [](PhysicsWorld& w) { return Names(w.BoxCastAll({0, 1, 5.5f}, {0.5f, 0.5f, 0.6f}, kForward, Quat::Identity(), 0)); },
       {{"WallA", 0}, {"Zone", 0}}},
      {"box cast ignoring triggers",
       [](PhysicsWorld& w) {
         return Names(w.BoxCastAll({0, 1, 0}, {0.5f, 0.5f, 0.5f}, kForward, Quat::Identity(), 12, kAllLayers,
                                   QueryTriggers::Ignore));
       },
       {{"WallA", 4}, {"WallB", 9}}},
      {"turned box cast leads with its edge (rounded by the box margin)",
       [](PhysicsWorld& w) {
         return Names(w.BoxCastAll({0, 1, 0}, {0.5f, 0.5f, 0.5f}, kForward, Quat::Euler(0, 45, 0), 5));
       },
       {{"WallA", 4.5f - 0.7071f}}, 0.03f},
      {"equal distances tie by creation order, not by position",
       [](PhysicsWorld& w) { return Names(w.BoxCastAll({11, 1, 0}, {2, 0.5f, 0.5f}, kForward, Quat::Identity(), 10)); },
       {{"TwinEarly", 4}, {"TwinLate", 4}}},
      {"overlap sphere lists what it touches, in creation order",
       [](PhysicsWorld& w) { return Names(w.OverlapSphere({0, 1, 6}, 0.6f)); }, {{"WallA", 0}, {"Zone", 0}}},
      {"overlap sphere ignoring triggers",
       [](PhysicsWorld& w) { return Names(w.OverlapSphere({0, 1, 6}, 0.6f, kAllLayers, QueryTriggers::Ignore)); },
       {{"WallA", 0}}},
      {"overlap sphere through a mask",
       [](PhysicsWorld& w) { return Names(w.OverlapSphere({0, 1, 6}, 0.6f, Layer(3))); }, {{"Zone", 0}}},
      {"a sphere a centimetre short of a wall overlaps nothing",
       [](PhysicsWorld& w) { return Names(w.OverlapSphere({0, 1, 3.99f}, 0.5f)); }, {}},
      {"check sphere true on a matching layer",
       [](PhysicsWorld& w) { return Bool(w.CheckSphere({0, 1, 6}, 0.6f, Layer(1))); }, {{"true", 0}}},
      {"check sphere false on another layer",
       [](PhysicsWorld& w) { return Bool(w.CheckSphere({0, 1, 6}, 0.6f, Layer(2))); }, {}},
      {"check sphere finds a kinematic body",
       [](PhysicsWorld& w) { return Bool(w.CheckSphere({0, 1, 15.8f}, 0.5f, Layer(6))); }, {{"true", 0}}},
  };
  for (const QueryCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Found> got = c.run(world);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].name, c.expected[i].name) << "at " << i;
      EXPECT_NEAR(got[i].distance, c.expected[i].distance, c.tolerance) << got[i].name;
    }
  }
}

TEST_F(PhysicsQuery, HitsCarryPointNormalAndOwners) {
  auto hit = world.Raycast({0, 1, 0}, kForward);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_EQ(hit->collider, hit->gameObject->GetComponent<BoxCollider>());

  auto soldier = world.Raycast({0, 1, 0}, kForward, 20, Layer(6));
  ASSERT_TRUE(soldier);
  EXPECT_EQ(soldier->rigidbody, soldier->gameObject->GetComponent<Rigidbody>());
  EXPECT_EQ(soldier->collider, soldier->gameObject->GetComponent<CapsuleCollider>());

  auto casts = world.SphereCastAll({0, 1, -3}, 0.5f, kForward, 10, Layer(1));
  ASSERT_EQ(casts.size(), 2u);
  // A start overlap has no meaningful point: zero, and a normal facing back along the cast.
  EXPECT_EQ(casts[0].point, Vec3{});
  EXPECT_EQ(casts[0].normal, -kForward);
  EXPECT_NEAR(casts[1].point.z, 4.5f, 0.01f);
  EXPECT_NEAR(casts[1].normal.z, -1, 0.01f);
}

TEST_F(PhysicsQuery, StaticFacadeReachesTheRunningEngine) {
  ASSERT_EQ(Engine::Current(), &engine);
  auto hit = Physics::Raycast({0, 1, 0}, kForward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->Name(), "WallA");
  EXPECT_EQ(Physics::RaycastAll({0, 1, 0}, kForward, 20).size(), 4u);
  EXPECT_EQ(Physics::SphereCastAll({0, 1, 0}, 0.5f, kForward, 20).size(), 4u);
  EXPECT_EQ(Physics::BoxCastAll({0, 1, 0}, {0.5f, 0.5f, 0.5f}, kForward).front().gameObject->Name(), "WallA");
  EXPECT_EQ(Physics::OverlapSphere({0, 1, 6}, 0.6f).size(), 2u);
  EXPECT_TRUE(Physics::CheckSphere({0, 1, 6}, 0.6f));
}

TEST_F(PhysicsQuery, LayerMaskTestsOnlyTheColliderLayer) {
  // The layer matrix says nothing about queries: ignoring 1 against everything keeps wall A
  // visible to a query for layer 1.
  for (int l = 0; l < kLayerCount; ++l) world.IgnoreLayerCollision(1, l, true);
  auto hit = world.Raycast({0, 1, 0}, kForward, kInfinity, Layer(1));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->Name(), "WallA");
}

TEST_F(PhysicsQuery, MovedStaticColliderIsQueriedWhereItWentAfterSync) {
  GameObject* wall = engine.Find("WallA");
  wall->GetTransform().SetPosition({0, 1, 2});
  // Until the next step (or a sync) queries see the world as it was stepped.
  EXPECT_NEAR(world.Raycast({0, 1, 0}, kForward)->distance, 4.5f, 1e-3f);
  world.SyncTransforms();
  EXPECT_NEAR(world.Raycast({0, 1, 0}, kForward)->distance, 1.5f, 1e-3f);
  wall->GetTransform().SetPosition({0, 1, 3});
  Simulate(0.02);
  EXPECT_NEAR(world.Raycast({0, 1, 0}, kForward)->distance, 2.5f, 1e-3f);
}

TEST_F(PhysicsQuery, DisabledOrDestroyedCollidersLeaveTheQueriesAtOnce) {
  GameObject* wall = engine.Find("WallA");
  wall->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(world.Raycast({0, 1, 0}, kForward)->gameObject->Name(), "Zone");
  wall->GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_EQ(world.Raycast({0, 1, 0}, kForward)->gameObject->Name(), "WallA");
  engine.DestroyImmediate(wall);
  EXPECT_EQ(world.Raycast({0, 1, 0}, kForward)->gameObject->Name(), "Zone");
  engine.Find("Zone")->SetActive(false);
  EXPECT_EQ(world.Raycast({0, 1, 0}, kForward)->gameObject->Name(), "WallB");
  GameObject* soldier = engine.Find("Soldier");
  engine.Destroy(soldier);
  Frames(1);
  EXPECT_TRUE(world.RaycastAll({0, 1, 0}, kForward, 20, Layer(6)).empty());
}

}  // namespace
}  // namespace Ember::Testing
