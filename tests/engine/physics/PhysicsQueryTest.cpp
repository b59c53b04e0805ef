#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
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
    // A kinematic tank at x = -10 whose body is two child boxes, front and rear.
    GameObject* tank = Object("Tank", {-10, 1, 0}, 7);
    Body(tank, true);
    for (auto [name, z] : {std::pair{"TankFront", 1.5f}, std::pair{"TankRear", -1.5f}}) {
      GameObject* part = engine.CreateObject(name, tank);
      part->SetLayer(7);
      part->GetTransform().SetLocalPosition({0, 0, z});
      auto* box = part->AddComponent<BoxCollider>();
      box->size = {2, 1, 1};
      Refresh(*box);
    }
    Simulate(0.02);  // the trigger flag takes effect at the step
  }
};

TEST_F(PhysicsQuery, TableOfQueries) {
  const std::vector<QueryCase> cases = {
      {.name = "closest ray stops at the first wall",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.Raycast({0, 1, 0}, kForward));
           },
       .expected = {{"WallA", 4.5f}}},
      {.name = "closest ray with a mask skips other layers",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.Raycast({0, 1, 0}, kForward, kInfinity, Layer(2)));
           },
       .expected = {{"WallB", 9.5f}}},
      {.name = "closest ray may hit a trigger",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.Raycast({0, 1, 0}, kForward, kInfinity, Layer(3)));
           },
       .expected = {{"Zone", 6}}},
      {.name = "closest ray ignoring triggers passes through the zone",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.Raycast({0, 1, 0}, kForward, kInfinity, Layer(3) | Layer(2), QueryTriggers::Ignore));
           },
       .expected = {{"WallB", 9.5f}}},
      {.name = "all hits along a ray in order, triggers included",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.RaycastAll({0, 1, 0}, kForward, 20));
           },
       .expected = {{"WallA", 4.5f}, {"Zone", 6}, {"WallB", 9.5f}, {"Soldier", 14.5f}}},
      {.name = "all hits ignoring triggers",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.RaycastAll({0, 1, 0}, kForward, 20, kAllLayers, QueryTriggers::Ignore));
           },
       .expected = {{"WallA", 4.5f}, {"WallB", 9.5f}, {"Soldier", 14.5f}}},
      {.name = "all hits through a mask of two layers",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.RaycastAll({0, 1, 0}, kForward, 20, Layer(2) | Layer(6)));
           },
       .expected = {{"WallB", 9.5f}, {"Soldier", 14.5f}}},
      {.name = "all hits end at the maximum distance",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.RaycastAll({0, 1, 0}, kForward, 5));
           },
       .expected = {{"WallA", 4.5f}}},
      {.name = "a ray does not see the shape it starts in",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.RaycastAll({0, 1, 5}, kForward, 20));
           },
       .expected = {{"Zone", 1}, {"WallB", 4.5f}, {"Soldier", 9.5f}}},
      {.name = "a ray hits a capsule",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.Raycast({3, 1, -5}, kForward, 10));
           },
       .expected = {{"Post", 4.5f}}},
      {.name = "a ray hits a convex hull (its margin adds a centimetre)",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.Raycast({-3, 1, -5}, kForward, 10));
           },
       .expected = {{"Hull", 4.49f}},
       .tolerance = 0.015f},
      {.name = "a downward ray with no direction length is normalised",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.Raycast({20, 5, 20}, {0, -7, 0}));
           },
       .expected = {{"Ground", 5}}},
      {.name = "a zero direction finds nothing",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.RaycastAll({0, 1, 0}, {}));
           },
       .expected = {}},
      {.name = "a body's colliders are hit once each, nearest first",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.RaycastAll({-10, 1, -10}, kForward, 30));
           },
       .expected = {{"TankRear", 8}, {"TankFront", 11}}},
      {.name = "a closest ray names the child collider it hit",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.Raycast({-10, 1, 10}, -kForward, 30, Layer(7)));
           },
       .expected = {{"TankFront", 8}}},
      {.name = "sphere cast starting inside a kinematic body reports it first at zero",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.SphereCastAll({-10, 1, -1.5f}, 0.3f, kForward, 10, Layer(7)));
           },
       .expected = {{"TankRear", 0}, {"TankFront", 2.2f}}},
      {.name = "sphere cast: hits at the centre's travel, triggers and bodies included",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.SphereCastAll({0, 1, 0}, 0.5f, kForward, 20));
           },
       .expected = {{"WallA", 4}, {"Zone", 5.5f}, {"WallB", 9}, {"Soldier", 14}}},
      {.name = "sphere cast starting inside the ball reports it first at zero",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.SphereCastAll({0, 1, -3}, 0.5f, kForward, 10, Layer(1) | Layer(2)));
           },
       .expected = {{"Ball", 0}, {"WallA", 7}}},
      {.name = "box cast starting across a wall and the zone: both at zero, in creation order",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.BoxCastAll({0, 1, 5.5f}, {0.5f, 0.5f, 0.6f}, kForward, Quat::Identity(), 20));
           },
       .expected = {{"WallA", 0}, {"Zone", 0}, {"WallB", 3.4f}, {"Soldier", 8.4f}}},
      {.name = "box cast with zero distance reports only the start overlaps",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.BoxCastAll({0, 1, 5.5f}, {0.5f, 0.5f, 0.6f}, kForward, Quat::Identity(), 0));
           },
       .expected = {{"WallA", 0}, {"Zone", 0}}},
      {.name = "box cast ignoring triggers",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.BoxCastAll({0, 1, 0}, {0.5f, 0.5f, 0.5f}, kForward, Quat::Identity(), 12, kAllLayers,
                                       QueryTriggers::Ignore));
           },
       .expected = {{"WallA", 4}, {"WallB", 9}}},
      {.name = "turned box cast leads with its edge (rounded by the box margin)",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.BoxCastAll({0, 1, 0}, {0.5f, 0.5f, 0.5f}, kForward, Quat::Euler(0, 45, 0), 5));
           },
       .expected = {{"WallA", 4.5f - 0.7071f}},
       .tolerance = 0.03f},
      {.name = "equal distances tie by creation order, not by position",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.BoxCastAll({11, 1, 0}, {2, 0.5f, 0.5f}, kForward, Quat::Identity(), 10));
           },
       .expected = {{"TwinEarly", 4}, {"TwinLate", 4}}},
      {.name = "overlap sphere lists what it touches, in creation order",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.OverlapSphere({0, 1, 6}, 0.6f));
           },
       .expected = {{"WallA", 0}, {"Zone", 0}}},
      {.name = "overlap sphere ignoring triggers",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.OverlapSphere({0, 1, 6}, 0.6f, kAllLayers, QueryTriggers::Ignore));
           },
       .expected = {{"WallA", 0}}},
      {.name = "overlap sphere through a mask",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.OverlapSphere({0, 1, 6}, 0.6f, Layer(3)));
           },
       .expected = {{"Zone", 0}}},
      {.name = "a sphere a centimetre short of a wall overlaps nothing",
       .run =
           [](PhysicsWorld& w) {
             return Names(w.OverlapSphere({0, 1, 3.99f}, 0.5f));
           },
       .expected = {}},
      {.name = "check sphere true on a matching layer",
       .run =
           [](PhysicsWorld& w) {
             return Bool(w.CheckSphere({0, 1, 6}, 0.6f, Layer(1)));
           },
       .expected = {{"true", 0}}},
      {.name = "check sphere false on another layer",
       .run =
           [](PhysicsWorld& w) {
             return Bool(w.CheckSphere({0, 1, 6}, 0.6f, Layer(2)));
           },
       .expected = {}},
      {.name = "check sphere finds a kinematic body",
       .run =
           [](PhysicsWorld& w) {
             return Bool(w.CheckSphere({0, 1, 15.8f}, 0.5f, Layer(6)));
           },
       .expected = {{"true", 0}}},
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

// An all-hits query as data, so one case runs through both forms.
struct AllHits {
  enum Kind { kRay, kBox, kSphere } kind = kRay;
  Vec3 origin;
  Vec3 direction = kForward;
  float distance = kInfinity;
  Vec3 halfExtents;  // box
  float radius = 0;  // sphere
  std::uint32_t mask = kAllLayers;
};

std::vector<RaycastHit> Returned(PhysicsWorld& w, const AllHits& q) {
  switch (q.kind) {
    case AllHits::kRay:
      return w.RaycastAll(q.origin, q.direction, q.distance, q.mask);
    case AllHits::kBox:
      return w.BoxCastAll(q.origin, q.halfExtents, q.direction, Quat::Identity(), q.distance, q.mask);
    case AllHits::kSphere:
      return w.SphereCastAll(q.origin, q.radius, q.direction, q.distance, q.mask);
  }
  return {};
}

int Filled(PhysicsWorld& w, const AllHits& q, std::vector<RaycastHit>& hits) {
  switch (q.kind) {
    case AllHits::kRay:
      return w.RaycastAll(q.origin, q.direction, hits, q.distance, q.mask);
    case AllHits::kBox:
      return w.BoxCastAll(q.origin, q.halfExtents, q.direction, hits, Quat::Identity(), q.distance, q.mask);
    case AllHits::kSphere:
      return w.SphereCastAll(q.origin, q.radius, q.direction, hits, q.distance, q.mask);
  }
  return -1;
}

// One list refilled by query after query, as a caller that keeps it between frames does: each
// query leaves exactly its own hits in it, in the order and with the values the returning form
// gives. Every case follows one that found other colliders, or more of them.
TEST_F(PhysicsQuery, BufferFormsRefillOneListWithTheSameHitsInOrder) {
  struct BufferCase {
    const char* name;
    AllHits query;
    std::vector<Found> expected;
  };
  const std::vector<BufferCase> cases = {
      {"ray, every hit",
       {.origin = {0, 1, 0}, .distance = 20},
       {{"WallA", 4.5f}, {"Zone", 6}, {"WallB", 9.5f}, {"Soldier", 14.5f}}},
      {"ray through a mask",
       {.origin = {0, 1, 0}, .distance = 20, .mask = Layer(2) | Layer(6)},
       {{"WallB", 9.5f}, {"Soldier", 14.5f}}},
      {"ray that finds nothing", {.origin = {0, 1, 0}, .direction = Vec3::Up(), .distance = 20}, {}},
      {"box cast starting across a wall and the zone",
       {.kind = AllHits::kBox, .origin = {0, 1, 5.5f}, .distance = 20, .halfExtents = {0.5f, 0.5f, 0.6f}},
       {{"WallA", 0}, {"Zone", 0}, {"WallB", 3.4f}, {"Soldier", 8.4f}}},
      {"sphere cast starting inside the ball",
       {.kind = AllHits::kSphere, .origin = {0, 1, -3}, .distance = 10, .radius = 0.5f, .mask = Layer(1) | Layer(2)},
       {{"Ball", 0}, {"WallA", 7}}},
      {"a body's colliders once each", {.origin = {-10, 1, -10}, .distance = 30}, {{"TankRear", 8}, {"TankFront", 11}}},
      {"equal distances by creation order",
       {.kind = AllHits::kBox, .origin = {11, 1, 0}, .distance = 10, .halfExtents = {2, 0.5f, 0.5f}},
       {{"TwinEarly", 4}, {"TwinLate", 4}}},
      {"zero direction", {.origin = {0, 1, 0}, .direction = {}}, {}},
      {"negative distance", {.kind = AllHits::kSphere, .origin = {0, 1, -3}, .distance = -1, .radius = 0.5f}, {}},
  };
  // The list starts out holding hits of nobody's: the first query must drop them too.
  std::vector<RaycastHit> hits(3);
  for (const BufferCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int count = Filled(world, c.query, hits);
    EXPECT_EQ(count, static_cast<int>(hits.size()));
    std::vector<Found> got = Names(hits);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].name, c.expected[i].name) << "at " << i;
      EXPECT_NEAR(got[i].distance, c.expected[i].distance, 0.005f) << got[i].name;
    }
    const std::vector<RaycastHit> returned = Returned(world, c.query);
    ASSERT_EQ(returned.size(), hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
      EXPECT_EQ(hits[i].collider, returned[i].collider) << "at " << i;
      EXPECT_EQ(hits[i].rigidbody, returned[i].rigidbody) << "at " << i;
      EXPECT_EQ(hits[i].distance, returned[i].distance) << "at " << i;
      EXPECT_EQ(hits[i].point, returned[i].point) << "at " << i;
      EXPECT_EQ(hits[i].normal, returned[i].normal) << "at " << i;
    }
  }

  // Overlaps likewise, and the static facade's forms fill the list they are given.
  std::vector<Collider*> colliders(2);
  EXPECT_EQ(world.OverlapSphere({0, 1, 6}, 0.6f, colliders), 2);
  EXPECT_EQ(colliders, world.OverlapSphere({0, 1, 6}, 0.6f));
  EXPECT_EQ(Names(colliders).back().name, "Zone");
  EXPECT_EQ(world.OverlapSphere({0, 1, 6}, 0.6f, colliders, Layer(3)), 1);
  EXPECT_EQ(colliders, (std::vector<Collider*>{engine.Find("Zone")->GetComponent<BoxCollider>()}));
  EXPECT_EQ(Physics::OverlapSphere({0, 30, 0}, 1, colliders), 0);
  EXPECT_TRUE(colliders.empty());
  EXPECT_EQ(Physics::RaycastAll({0, 1, 0}, kForward, hits, 20), 4);
  EXPECT_EQ(Physics::SphereCastAll({0, 1, 0}, 0.5f, Vec3::Up(), hits, 20), 0);
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(Physics::BoxCastAll({0, 1, 0}, {0.5f, 0.5f, 0.5f}, kForward, hits, Quat::Identity(), 12), 3);
  EXPECT_EQ(Names(hits).front().name, "WallA");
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

// A layer is part of the world's state: queries filter by the layer the last step (or a sync)
// took, as they see poses.
TEST_F(PhysicsQuery, LayerChangeReachesQueriesAtTheNextStepOrSync) {
  GameObject* wall = engine.Find("WallA");
  wall->SetLayer(2);
  EXPECT_EQ(world.Raycast({0, 1, 0}, kForward, kInfinity, Layer(1))->gameObject, wall);
  world.SyncTransforms();
  EXPECT_FALSE(world.Raycast({0, 1, 0}, kForward, kInfinity, Layer(1)));
  EXPECT_EQ(world.Raycast({0, 1, 0}, kForward, kInfinity, Layer(2))->gameObject, wall);
  wall->SetLayer(1);
  Simulate(0.02);
  EXPECT_EQ(world.Raycast({0, 1, 0}, kForward, kInfinity, Layer(1))->gameObject, wall);
  EXPECT_EQ(world.RaycastAll({0, 1, 0}, kForward, 20, Layer(2)).front().gameObject->Name(), "WallB");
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

namespace Ember::Testing {
namespace {

// The largest sizes a random shape may have.
struct ShapeSizes {
  float box;     // edge
  float sphere;  // radius
  float capsuleRadius;
  float capsuleHeight;
  bool capsuleAxes = false;  // capsules along x, y and z in turn (otherwise y)
};

// Turns `o` at random and gives it a box, a sphere or a capsule (by i % 3) of random size.
Collider* AddRandomShape(GameObject& o, Random& random, int i, const ShapeSizes& most) {
  o.GetTransform().SetRotation(
      Quat::Euler(random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f)));
  switch (i % 3) {
    case 0: {
      auto* box = o.AddComponent<BoxCollider>();
      box->size = {random.Range(0.3f, most.box), random.Range(0.3f, most.box), random.Range(0.3f, most.box)};
      return box;
    }
    case 1: {
      auto* sphere = o.AddComponent<SphereCollider>();
      sphere->radius = random.Range(0.2f, most.sphere);
      return sphere;
    }
    default: {
      auto* capsule = o.AddComponent<CapsuleCollider>();
      capsule->radius = random.Range(0.2f, most.capsuleRadius);
      capsule->height = random.Range(0.5f, most.capsuleHeight);
      if (most.capsuleAxes) capsule->direction = static_cast<CapsuleDirection>((i / 3) % 3);
      return capsule;
    }
  }
}

// Rays through a field of turned boxes, spheres and capsules (static and on kinematic bodies),
// checked against the shapes' own geometry: every hit lies on its collider's surface with the
// ray arriving from outside, the nearest hit is the closest ray's, and no collider is crossed
// before the first hit; sphere overlaps list exactly the colliders within reach. (Rays and
// overlaps test these shapes exactly, not through Bullet.)
TEST_F(PhysicsFixture, RaysAndOverlapsAgreeWithTheShapesGeometry) {
  Random random(11);
  std::vector<Collider*> all;
  for (int i = 0; i < 60; ++i) {
    Vec3 at{random.Range(-15.0f, 15.0f), random.Range(-3.0f, 3.0f), random.Range(-15.0f, 15.0f)};
    GameObject* o = Object("Shape " + std::to_string(i), at);
    Collider* c = AddRandomShape(
        *o, random, i, {.box = 3, .sphere = 1.5f, .capsuleRadius = 0.8f, .capsuleHeight = 4, .capsuleAxes = true});
    Refresh(*c);
    if (i % 4 == 0) Body(o, true);
    all.push_back(c);
  }
  Steps(1);
  std::vector<Bounds> bounds;
  for (Collider* c : all) bounds.push_back(c->WorldBounds());
  int hitsSeen = 0;
  for (int r = 0; r < 200; ++r) {
    Vec3 origin{random.Range(-20.0f, 20.0f), random.Range(-5.0f, 5.0f), random.Range(-20.0f, 20.0f)};
    // Aimed near a shape, so most rays hit something and many graze an edge.
    auto s = random.InsideUnitSphere();
    Vec3 aim =
        all[static_cast<std::size_t>(random.Range(0, 60))]->GetTransform().Position() + Vec3{s[0], s[1], s[2]} * 1.5f;
    Vec3 direction = (aim - origin).Normalized();
    if (direction == Vec3{}) continue;
    SCOPED_TRACE("ray " + std::to_string(r));
    std::vector<RaycastHit> hits = world.RaycastAll(origin, direction, 40);
    std::optional<RaycastHit> closest = world.Raycast(origin, direction, 40);
    ASSERT_EQ(closest.has_value(), !hits.empty());
    for (std::size_t h = 0; h < hits.size(); ++h) {
      const RaycastHit& hit = hits[h];
      ++hitsSeen;
      EXPECT_NEAR((hit.point - (origin + direction * hit.distance)).Length(), 0, 1e-3f);
      EXPECT_NEAR((hit.collider->ClosestPoint(hit.point) - hit.point).Length(), 0, 2e-3f);
      EXPECT_FALSE(hit.collider->ContainsPoint(origin + direction * (hit.distance - 2e-3f)));
      EXPECT_NEAR(hit.normal.Length(), 1, 1e-3f);
      EXPECT_LT(Vec3::Dot(hit.normal, direction), 1e-3f);
      if (h > 0) EXPECT_GE(hit.distance, hits[h - 1].distance);
    }
    if (!hits.empty()) {
      EXPECT_EQ(closest->collider, hits.front().collider);
      EXPECT_NEAR(closest->distance, hits.front().distance, 1e-4f);
    }
    // Nothing is crossed before the first hit (or at all by a ray that hits nothing), except what
    // contains the origin.
    float clear = hits.empty() ? 40 : hits.front().distance;
    for (float t = 0.1f; t < clear - 0.01f; t += 0.1f)
      for (std::size_t i = 0; i < all.size(); ++i)
        if (Collider* c = all[i]; bounds[i].Contains(origin + direction * t) && !c->ContainsPoint(origin) &&
                                  c->ContainsPoint(origin + direction * t)) {
          ADD_FAILURE() << c->GetGameObject().Name() << " crossed at " << t << " before " << clear;
          t = kInfinity;
          break;
        }
  }
  EXPECT_GT(hitsSeen, 100);

  // Sphere overlaps against the same field: a collider is listed exactly when its nearest point
  // lies within the radius (cases within a millimetre of the boundary are not judged).
  int listed = 0;
  for (int q = 0; q < 200; ++q) {
    Vec3 center{random.Range(-16.0f, 16.0f), random.Range(-4.0f, 4.0f), random.Range(-16.0f, 16.0f)};
    float radius = random.Range(0.1f, 3.0f);
    std::vector<Collider*> found = world.OverlapSphere(center, radius);
    EXPECT_EQ(world.CheckSphere(center, radius), !found.empty());
    listed += static_cast<int>(found.size());
    for (Collider* c : all) {
      float d = (c->ClosestPoint(center) - center).Length();
      if (std::abs(d - radius) < 1e-3f) continue;
      bool listedHere = std::find(found.begin(), found.end(), c) != found.end();
      EXPECT_EQ(listedHere, d < radius) << c->GetGameObject().Name() << " at " << d << " of " << radius;
    }
  }
  EXPECT_GT(listed, 50);
}

}  // namespace
}  // namespace Ember::Testing

namespace Ember::Testing {
namespace {

// A closest ray walks the nearest boxes first and stops once it knows a hit. Along +x from the
// origin: a hall (layer 1) enclosing everything, a glass trigger (layer 4) at 1.9 m, a post
// (layer 3) at 4 m behind a turned slab (layer 2) whose box the ray enters first but whose face
// it meets only at 5.86 m, twin boxes (layer 5) face to face at 8 m, and a kinematic walker
// (layer 6) whose plate at 10.5 m is overlapped by a shield child on layer 7 at 10.3 m. The hit
// must be the nearest the mask allows, and the first of the all-hits list for the same ray.
TEST_F(PhysicsFixture, ClosestRayIsTheNearestAmongOverlappingAndLayeredColliders) {
  Box("Hall", {10, 1, 0}, {40, 10, 10}, 1);
  Box("Glass", {2, 1, 0}, {0.2f, 2, 2}, 4)->isTrigger = true;
  Sphere("Post", {4.5f, 1, 0}, 0.5f, 3);
  Box("Slab", {6, 1, 0}, {0.2f, 2, 8}, 2)->GetTransform().SetRotation(Quat::Euler(0, 45, 0));
  Box("TwinEarly", {8.5f, 1, 0.2f}, Vec3::One(), 5);
  Box("TwinLate", {8.5f, 1, 0}, Vec3::One(), 5);
  GameObject* walker = Object("Walker", {11, 1, 0}, 6);
  Body(walker, true);
  for (auto [name, x, width, layer] : {std::tuple{"Plate", 0.0f, 1.0f, 6}, std::tuple{"Shield", -0.6f, 0.2f, 7}}) {
    GameObject* part = engine.CreateObject(name, walker);
    part->SetLayer(layer);
    part->GetTransform().SetLocalPosition({x, 0, 0});
    auto* box = part->AddComponent<BoxCollider>();
    box->size = {width, 2, 2};
    Refresh(*box);
  }
  Steps(1);  // the trigger flag and the turn take effect at the step

  struct ClosestCase {
    const char* name;
    std::uint32_t mask = kAllLayers;
    QueryTriggers triggers = QueryTriggers::Collide;
    float maxDistance = 50;
    const char* expected = nullptr;  // none: nothing found
    float distance = 0;
  };
  const std::vector<ClosestCase> cases = {
      {.name = "every layer: the glass", .expected = "Glass", .distance = 1.9f},
      {.name = "triggers ignored: the post behind the glass",
       .triggers = QueryTriggers::Ignore,
       .expected = "Post",
       .distance = 4},
      {.name = "the post is nearer than the slab whose box comes first",
       .mask = Layer(2) | Layer(3),
       .expected = "Post",
       .distance = 4},
      {.name = "the slab alone, met at its face",
       .mask = Layer(2),
       .expected = "Slab",
       .distance = 6 - 0.1f * std::sqrt(2.0f)},
      {.name = "twins at one distance: the one made first", .mask = Layer(5), .expected = "TwinEarly", .distance = 8},
      {.name = "the walker's plate; its shield is on another layer",
       .mask = Layer(6),
       .expected = "Plate",
       .distance = 10.5f},
      {.name = "the shield overlapping the plate is nearer",
       .mask = Layer(6) | Layer(7),
       .expected = "Shield",
       .distance = 10.3f},
      {.name = "the hall encloses the start: not seen", .mask = Layer(1)},
      {.name = "the post lies beyond the reach", .mask = Layer(3), .maxDistance = 3.9f},
  };
  for (const ClosestCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<RaycastHit> hit = world.Raycast({0, 1, 0}, {1, 0, 0}, c.maxDistance, c.mask, c.triggers);
    const std::vector<RaycastHit> all = world.RaycastAll({0, 1, 0}, {1, 0, 0}, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(hit.has_value(), c.expected != nullptr);
    ASSERT_EQ(all.empty(), !hit.has_value());
    if (!hit) continue;
    EXPECT_EQ(hit->gameObject->Name(), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_EQ(hit->collider, all.front().collider);
    EXPECT_EQ(hit->distance, all.front().distance);
  }
}

// The same rule on a crowded random field: overlapping shapes on five layers, bodies with a
// child on a layer of their own, some triggers, random masks. The closest ray and the first of
// the all-hits list (whose walk stops nowhere) must agree exactly on every ray.
TEST_F(PhysicsFixture, ClosestRayMatchesTheFirstOfAllHitsInACrowdedLayeredField) {
  Random random(23);
  for (int i = 0; i < 120; ++i) {
    GameObject* o = Object("Shape " + std::to_string(i),
                           {random.Range(-4.0f, 4.0f), random.Range(-4.0f, 4.0f), random.Range(-4.0f, 4.0f)}, i % 5);
    Collider* c =
        AddRandomShape(*o, random, i, {.box = 2.5f, .sphere = 1.2f, .capsuleRadius = 0.6f, .capsuleHeight = 3});
    c->isTrigger = i % 7 == 0;
    Refresh(*c);
    if (i % 5 == 0) {
      Body(o, true);
      GameObject* part = engine.CreateObject("Part " + std::to_string(i), o);
      part->SetLayer((i + 1) % 5);
      part->GetTransform().SetLocalPosition({0.4f, 0.2f, 0});
      Refresh(*part->AddComponent<SphereCollider>());
    }
  }
  Steps(1);
  int compared = 0;
  for (int r = 0; r < 400; ++r) {
    const Vec3 origin{random.Range(-8.0f, 8.0f), random.Range(-8.0f, 8.0f), random.Range(-8.0f, 8.0f)};
    const auto s = random.InsideUnitSphere();
    const Vec3 direction = (Vec3{s[0], s[1], s[2]} - origin * 0.1f).Normalized();
    if (direction == Vec3{}) continue;
    const auto mask = static_cast<std::uint32_t>(random.Range(1, 32));
    const QueryTriggers triggers = r % 2 ? QueryTriggers::Ignore : QueryTriggers::Collide;
    SCOPED_TRACE("ray " + std::to_string(r));
    const std::optional<RaycastHit> hit = world.Raycast(origin, direction, 30, mask, triggers);
    const std::vector<RaycastHit> all = world.RaycastAll(origin, direction, 30, mask, triggers);
    ASSERT_EQ(hit.has_value(), !all.empty());
    if (!hit) continue;
    ++compared;
    EXPECT_EQ(hit->collider, all.front().collider);
    EXPECT_EQ(hit->distance, all.front().distance);
  }
  EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace Ember::Testing
