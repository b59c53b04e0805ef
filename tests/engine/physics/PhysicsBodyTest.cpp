// Bodies: gravity, kinematic motion and its velocity, switching kinematic and dynamic, forces at
// points, explosions, frozen axes; and the collider geometry the world and navigation share.
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace Ember::Testing {
namespace {

class PhysicsBodies : public PhysicsFixture {
 protected:
  // A free body (no gravity, no drag) far from everything.
  Rigidbody* FreeBox(const std::string& name, Vec3 position, float mass) {
    auto* box = Box(name, position);
    Rigidbody* rb = Body(&box->GetGameObject(), false, mass);
    rb->useGravity = false;
    rb->drag = 0;
    rb->angularDrag = 0;
    Steps(1);
    return rb;
  }
};

TEST_F(PhysicsBodies, GravityIsSetExplicitlyAndReachesSleepingBodies) {
  EXPECT_EQ(world.Gravity(), (Vec3{0, -9.81f, 0}));  // not Bullet's (0, -10, 0)
  auto* ball = Sphere("Ball", {0, 50, 0});
  Rigidbody* falling = Body(&ball->GetGameObject());
  falling->drag = 0;
  auto* floater = Sphere("Floater", {5, 50, 0});
  Rigidbody* still = Body(&floater->GetGameObject());
  still->useGravity = false;
  Simulate(1);
  EXPECT_NEAR(falling->Velocity().y, -9.81f, 0.01f);
  EXPECT_NEAR(still->Velocity().y, 0, 1e-6f);
  EXPECT_NEAR(floater->GetTransform().Position().y, 50, 1e-4f);

  // A crate that has fallen asleep on the ground follows a gravity set afterwards.
  Box("Ground", {20, -0.5f, 0}, {10, 1, 10});
  auto* crate = Box("Crate", {20, 0.5f, 0});
  Rigidbody* rb = Body(&crate->GetGameObject());
  Simulate(4);
  ASSERT_TRUE(rb->IsSleeping());
  world.SetGravity({0, 9.81f, 0});
  Simulate(0.5);
  EXPECT_GT(crate->GetTransform().Position().y, 1.5f);
  EXPECT_EQ(Physics::Gravity(), (Vec3{0, 9.81f, 0}));
}

TEST_F(PhysicsBodies, KinematicBodyMovedByTheEngineReportsItsMotion) {
  GameObject* soldier = Object("Soldier", {0, 0, 0});
  soldier->AddComponent<CapsuleCollider>();
  Rigidbody* rb = Body(soldier, true);
  // Enabled, then placed at its post in the same frame (a pooled spawn): it arrived, it did
  // not travel there.
  soldier->GetTransform().SetPosition({100, 0, 0});
  Steps(1);
  EXPECT_EQ(rb->Velocity(), Vec3{});
  for (int i = 1; i <= 5; ++i) {
    soldier->GetTransform().SetPosition({100, 0, 0.1f * static_cast<float>(i)});
    Steps(1);
    EXPECT_NEAR(rb->Velocity().z, 5, 1e-3f);  // 0.1 m per 0.02 s step
    EXPECT_NEAR(rb->Velocity().x, 0, 1e-3f);
  }
  Steps(1);  // standing
  EXPECT_NEAR(rb->Velocity().Length(), 0, 1e-4f);
  // MovePosition reaches its target at the next step, at the speed that takes.
  rb->MovePosition({100, 0, 1.5f});
  EXPECT_NEAR(soldier->GetTransform().Position().z, 0.5f, 1e-5f);
  Steps(1);
  EXPECT_NEAR(soldier->GetTransform().Position().z, 1.5f, 1e-5f);
  EXPECT_NEAR(rb->Velocity().z, 50, 0.01f);
  // Kinematic bodies take no forces and no velocity from game code, and ignore gravity.
  rb->SetVelocity({0, 10, 0});
  rb->AddForce({0, 1000, 0}, ForceMode::Impulse);
  Steps(5);
  EXPECT_NEAR(soldier->GetTransform().Position().y, 0, 1e-5f);
}

// Moved by the frame (an agent, a track follower), not by the step.
class Walker : public Component {
  EMBER_COMPONENT(Walker)
 public:
  Vec3 velocity;
  void Update() override {
    GetTransform().SetPosition(GetTransform().Position() + velocity * GetEngine().GetTime().DeltaTime());
  }
};

TEST_F(PhysicsBodies, KinematicBodyMovedEveryFrameReportsItsSpeedThoughStepsComeLessOften) {
  GameObject* soldier = Object("Soldier", {0, 0, 0});
  soldier->AddComponent<CapsuleCollider>();
  Rigidbody* rb = Body(soldier, true);
  soldier->AddComponent<Walker>()->velocity = {6, 0, 0};
  Frames(2);
  // 1/60 s frames, 1/50 s steps: between two steps one frame or two moved it, 0.1 m or 0.2 m.
  int frame = 0;
  WatchFrames(30, [&] { EXPECT_NEAR(rb->Velocity().x, 6, 1e-3f) << "frame " << frame++; });
  // Slow frames (two steps in one frame): the second step sees no new move and keeps the speed.
  frame = 0;
  WatchFrames(
      5, [&] { EXPECT_NEAR(rb->Velocity().x, 6, 1e-3f) << "slow frame " << frame++; }, 0.045);
  // Set free mid-stride, it goes on at that speed.
  soldier->GetComponent<Walker>()->SetEnabled(false);
  rb->isKinematic = false;
  rb->useGravity = false;
  Frames(1);
  EXPECT_NEAR(rb->Velocity().x, 6, 1e-3f);
}

TEST_F(PhysicsBodies, KinematicToDynamicAndBack) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* fragment = Box("Fragment", {0, 3, 0});
  Rigidbody* rb = Body(&fragment->GetGameObject(), true, 2);  // made kinematic: mass 0 in Bullet
  Steps(10);
  EXPECT_NEAR(fragment->GetTransform().Position().y, 3, 1e-5f);

  // A fragment breaks loose: dynamic, with a velocity set in the same frame.
  rb->isKinematic = false;
  rb->SetVelocity({3, 0, 0});
  EXPECT_NEAR(rb->Velocity().x, 3, 1e-5f);
  Simulate(0.4);
  Vec3 p = fragment->GetTransform().Position();
  EXPECT_NEAR(p.x, 1.2f, 0.05f);
  EXPECT_LT(p.y, 2.3f);
  EXPECT_LT(rb->Velocity().y, -3);

  // Back to kinematic: it stops where it is and follows its transform again.
  rb->isKinematic = true;
  Steps(1);
  Vec3 held = fragment->GetTransform().Position();
  Steps(10);
  EXPECT_NEAR((fragment->GetTransform().Position() - held).Length(), 0, 1e-5f);
  EXPECT_NEAR(rb->Velocity().Length(), 0, 1e-4f);
  for (int i = 1; i <= 3; ++i) {  // walked along x at 5 m/s
    fragment->GetTransform().SetPosition({0.1f * static_cast<float>(i), 4, 0});
    Steps(1);
  }
  EXPECT_NEAR(fragment->GetTransform().Position().y, 4, 1e-5f);

  // And dynamic once more (a soldier knocked over mid-stride): it goes on at the speed of its
  // last kinematic step, falls and lands on the ground.
  rb->isKinematic = false;
  EXPECT_NEAR(rb->Velocity().x, 5, 1e-3f);
  Steps(1);
  EXPECT_NEAR(fragment->GetTransform().Position().x, 0.4f, 1e-3f);
  Simulate(2);
  EXPECT_NEAR(fragment->GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_GT(fragment->GetTransform().Position().x, 0.8f);
}

TEST_F(PhysicsBodies, ImpulseOffTheCentreOfMassAlsoTurnsTheBody) {
  // A unit cube of 2 kg: inertia m (1 + 1) / 12 = 1/3 about each axis.
  Rigidbody* rb = FreeBox("Crate", {0, 10, 0}, 2);
  Rigidbody* other = FreeBox("Other", {10, 10, 0}, 2);
  Vec3 com = rb->WorldCenterOfMass();
  EXPECT_NEAR((com - Vec3{0, 10, 0}).Length(), 0, 1e-5f);
  rb->AddImpulseAtPosition({0, 0, 4}, com + Vec3{1, 0, 0});
  // At once: 4 N s over 2 kg, and an angular impulse r x J = (0, -4, 0) over 1/3.
  EXPECT_NEAR(rb->Velocity().z, 2, 1e-4f);
  EXPECT_NEAR(rb->AngularVelocity().y, -12, 1e-3f);
  EXPECT_NEAR(rb->AngularVelocity().x, 0, 1e-4f);
  // The point pushed moves faster than the centre: 2 + 12 x 1 m.
  EXPECT_NEAR(rb->GetPointVelocity(com + Vec3{1, 0, 0}).z, 14, 1e-3f);

  // Through the centre: no turn.
  other->AddImpulseAtPosition({0, 0, 4}, other->WorldCenterOfMass());
  EXPECT_NEAR(other->Velocity().z, 2, 1e-4f);
  EXPECT_NEAR(other->AngularVelocity().Length(), 0, 1e-5f);

  Steps(10);  // and the body does turn and travel
  EXPECT_NEAR(rb->GetTransform().Position().z, 0.4f, 1e-3f);
  float yaw = rb->GetTransform().Rotation().EulerAngles().y;
  EXPECT_GT(std::abs(std::remainder(yaw, 360.0f)), 10);
}

TEST_F(PhysicsBodies, ImpulseWakesASleepingBody) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* crate = Box("Crate", {0, 0.5f, 0});
  Rigidbody* rb = Body(&crate->GetGameObject());
  Simulate(4);
  ASSERT_TRUE(rb->IsSleeping());
  rb->AddForce({0, 0, 5}, ForceMode::VelocityChange);
  EXPECT_FALSE(rb->IsSleeping());
  Steps(1);
  EXPECT_GT(crate->GetTransform().Position().z, 0.05f);
}

TEST_F(PhysicsBodies, FrozenAxesStayPut) {
  Rigidbody* rb = FreeBox("Soldier", {0, 10, 0}, 1);
  rb->constraints = kFreezePositionX | kFreezeRotation;
  Steps(1);
  rb->AddImpulseAtPosition({3, 0, 3}, rb->WorldCenterOfMass() + Vec3{0, 0.5f, 0.5f});
  Steps(10);
  Vec3 p = rb->GetTransform().Position();
  EXPECT_NEAR(p.x, 0, 1e-5f);
  EXPECT_NEAR(p.z, 0.6f, 1e-3f);
  EXPECT_NEAR(rb->AngularVelocity().Length(), 0, 1e-5f);
  Quat q = rb->GetTransform().Rotation();
  EXPECT_NEAR(std::abs(q.w), 1, 1e-5f);
  // Freed again, the same push turns it.
  rb->constraints = kFreezeNone;
  Steps(1);
  rb->AddImpulseAtPosition({3, 0, 3}, rb->WorldCenterOfMass() + Vec3{0, 0.5f, 0.5f});
  EXPECT_GT(rb->AngularVelocity().Length(), 1);
}

TEST_F(PhysicsBodies, ExplosionPushesAwayWithLinearFalloffAndLift) {
  struct BlastCase {
    const char* name;
    Vec3 body;
    float radius;
    float upwards;
    Vec3 expectedVelocity;  // after an impulse blast of 10 N s at the origin on 1 kg
  };
  // Fall-off is measured to the body's nearest surface: a unit cube centred 3 m away is 2.5 m.
  const float k = 10 * (1 - 2.5f / 5);
  const std::vector<BlastCase> cases = {
      {.name = "inside the radius, pushed straight away",
       .body = {3, 0, 0},
       .radius = 5,
       .upwards = 0,
       .expectedVelocity = {k, 0, 0}},
      {.name = "lifted as if the blast were 1 m lower",
       .body = {3, 0, 0},
       .radius = 5,
       .upwards = 1,
       .expectedVelocity = Vec3{3, 1, 0}.Normalized() * k},
      {.name = "no radius: the whole force",
       .body = {3, 0, 0},
       .radius = 0,
       .upwards = 0,
       .expectedVelocity = {10, 0, 0}},
      {.name = "beyond the radius: untouched", .body = {0, 0, 8}, .radius = 5, .upwards = 0, .expectedVelocity = {}},
  };
  int n = 0;
  for (const BlastCase& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 base{100.0f * static_cast<float>(++n), 0, 0};
    Rigidbody* rb = FreeBox(c.name, base + c.body, 1);
    rb->AddExplosionForce(10, base, c.radius, c.upwards, ForceMode::Impulse);
    EXPECT_NEAR((rb->Velocity() - c.expectedVelocity).Length(), 0, 1e-3f);
  }
  // Kinematic bodies stay out of it.
  auto* post = Box("Post", {500, 0, 3});
  Rigidbody* rb = Body(&post->GetGameObject(), true);
  rb->AddExplosionForce(10, {500, 0, 0}, 5, 0, ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(post->GetTransform().Position().z, 3, 1e-5f);
}

TEST_F(PhysicsBodies, DynamicBodyPushedByAKinematicOne) {
  Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  auto* crate = Box("Crate", {2, 0.5f, 0});
  Body(&crate->GetGameObject());
  auto* blade = Box("Blade", {0, 0.5f, 0}, {1, 1, 2});
  Body(&blade->GetGameObject(), true);
  for (int i = 1; i <= 50; ++i) {
    blade->GetTransform().SetPosition({0.04f * static_cast<float>(i), 0.5f, 0});
    Steps(1);
  }
  // The blade went 2 m; the crate ahead of it was shoved along, never through.
  EXPECT_GT(crate->GetTransform().Position().x, 2.9f);
}

TEST_F(PhysicsBodies, ColliderReparentedLeavesItsBodyAndJoinsAnother) {
  GameObject* soldier = Object("Soldier", {0, 1, 0});
  Rigidbody* soldierBody = Body(soldier, true);
  GameObject* weapon = engine.CreateObject("Weapon", soldier);
  weapon->GetTransform().SetLocalPosition({0.5f, 0, 0});
  auto* box = weapon->AddComponent<BoxCollider>();
  box->size = {0.2f, 0.2f, 1};
  Refresh(*box);
  Steps(1);
  EXPECT_EQ(box->AttachedRigidbody(), soldierBody);

  // Thrown off into the effects container: a static collider where it fell from.
  GameObject* fx = engine.CreateObject("FX Area");
  weapon->SetParent(fx);
  Steps(1);
  EXPECT_EQ(box->AttachedRigidbody(), nullptr);
  soldier->GetTransform().SetPosition({10, 1, 0});
  Steps(1);
  auto hit = world.Raycast({0.5f, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, box);

  // Given a body of its own, it falls.
  Rigidbody* own = Body(weapon);
  EXPECT_EQ(box->AttachedRigidbody(), own);
  Simulate(0.5);
  EXPECT_LT(weapon->GetTransform().Position().y, 0);
}

// A collider resized on a resting body (a crate swelling) reshapes the body at the next step:
// a body that carries its one collider's shape itself, and one whose collider is a turned child.
TEST_F(PhysicsBodies, ResizedColliderReshapesItsBody) {
  Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  auto* crate = Box("Crate", {0, 0.5f, 0});
  Body(&crate->GetGameObject());
  GameObject* cart = Object("Cart", {5, 0.5f, 0});
  Body(cart);
  GameObject* load = engine.CreateObject("Load", cart);
  load->GetTransform().SetLocalRotation(Quat::Euler(0, 30, 0));
  auto* loadBox = load->AddComponent<BoxCollider>();
  Refresh(*loadBox);
  Simulate(1);
  ASSERT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
  ASSERT_NEAR(cart->GetTransform().Position().y, 0.5f, 0.02f);

  crate->size = {2, 2, 2};
  loadBox->size = {2, 2, 2};
  Simulate(2);
  EXPECT_NEAR(crate->GetTransform().Position().y, 1, 0.02f);
  EXPECT_NEAR(cart->GetTransform().Position().y, 1, 0.02f);
  for (float x : {0.0f, 5.0f}) {
    auto top = world.Raycast({x, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->distance, 3, 0.02f) << x;
  }
}

// The nearest point of each shape, from outside and from inside.
TEST_F(PhysicsBodies, ClosestPointOnEachShape) {
  struct PointCase {
    const char* name;
    Collider* collider;
    Vec3 from;
    Vec3 expected;
  };
  auto* box = Box("Box", {0, 0, 0}, {2, 2, 2});
  auto* turned = Box("Turned", {10, 0, 0}, {2, 2, 2});
  turned->GetTransform().SetRotation(Quat::Euler(0, 45, 0));
  auto* ball = Sphere("Ball", {0, 0, 10}, 1);
  auto* post = Capsule("Post", {10, 0, 10}, 0.5f, 3);
  auto* hull = Object("Hull", {-10, 0, 0})->AddComponent<MeshCollider>();
  hull->points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // a corner tetrahedron
  Refresh(*hull);
  const float s = std::sqrt(2.0f);
  const std::vector<PointCase> cases = {
      {.name = "box, beside a face", .collider = box, .from = {5, 0.5f, 0}, .expected = {1, 0.5f, 0}},
      {.name = "box, off a corner", .collider = box, .from = {5, 5, -5}, .expected = {1, 1, -1}},
      {.name = "box, inside: the point itself",
       .collider = box,
       .from = {0.2f, 0.3f, 0.4f},
       .expected = {0.2f, 0.3f, 0.4f}},
      {.name = "turned box, along its corner", .collider = turned, .from = {15, 0, 0}, .expected = {10 + s, 0, 0}},
      {.name = "sphere", .collider = ball, .from = {0, 5, 10}, .expected = {0, 1, 10}},
      {.name = "capsule, beside its side", .collider = post, .from = {12, 0.5f, 10}, .expected = {10.5f, 0.5f, 10}},
      {.name = "capsule, above its cap", .collider = post, .from = {10, 5, 10}, .expected = {10, 1.5f, 10}},
      {.name = "convex hull, off its slanted face",
       .collider = hull,
       .from = {-10 + 1, 1, 1},
       .expected = {-10 + 1.0f / 3, 1.0f / 3, 1.0f / 3}},
      {.name = "convex hull, inside",
       .collider = hull,
       .from = {-10 + 0.1f, 0.1f, 0.1f},
       .expected = {-10 + 0.1f, 0.1f, 0.1f}},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR((c.collider->ClosestPoint(c.from) - c.expected).Length(), 0, 1e-4f);
  }
}

TEST_F(PhysicsBodies, CollidersByLayerWithTheirWorldGeometry) {
  Box("Ground", {0, -0.5f, 0}, {50, 1, 50}, 28);
  auto* wall = Box("Wall", {3, 1, 0}, {1, 2, 4}, 9);
  auto* zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, 9);
  zone->isTrigger = true;
  Sphere("Soldier", {0, 1, 5}, 0.5f, 10);
  std::vector<std::string> names;
  for (Collider* c : world.Colliders((1u << 28) | (1u << 9), QueryTriggers::Ignore))
    names.push_back(c->GetGameObject().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Ground", "Wall"}));
  EXPECT_EQ(world.Colliders(1u << 9).size(), 2u);

  Bounds b = wall->WorldBounds();
  EXPECT_NEAR((b.Min() - Vec3{2.5f, 0, -2}).Length(), 0, 1e-5f);
  EXPECT_NEAR((b.Max() - Vec3{3.5f, 2, 2}).Length(), 0, 1e-5f);
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  wall->AppendWorldTriangles(vertices, indices);
  ASSERT_EQ(indices.size(), 36u);
  // Every face is wound counter-clockwise seen from outside: its normal points away.
  for (std::size_t t = 0; t < indices.size(); t += 3) {
    Vec3 a = vertices[static_cast<std::size_t>(indices[t])], bb = vertices[static_cast<std::size_t>(indices[t + 1])],
         c = vertices[static_cast<std::size_t>(indices[t + 2])];
    Vec3 n = Vec3::Cross(bb - a, c - a);
    EXPECT_GT(Vec3::Dot(n, (a + bb + c) / 3.0f - wall->WorldBounds().center), 0);
  }
}

}  // namespace
}  // namespace Ember::Testing
