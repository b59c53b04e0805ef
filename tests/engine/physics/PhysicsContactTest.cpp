// Collision and trigger events: when they come, in which order, to whom, with what details, and
// what happens when a side leaves while touching.
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace Ember::Testing {
namespace {

using Journal = std::vector<std::string>;

// Ends its own side of a contact from inside the enter callback.
class EndOnEnter : public Component {
  EMBER_COMPONENT(EndOnEnter)
 public:
  bool destroy = false;  // destroy the object; otherwise disable its collider
  void OnCollisionEnter(const Collision&) override {
    if (destroy)
      GetEngine().DestroyImmediate(&GetGameObject());
    else
      GetGameObject().GetComponent<BoxCollider>()->SetEnabled(false);
  }
};

class PhysicsContacts : public PhysicsFixture {
 protected:
  // The journal lines added by `action`.
  Journal During(const std::function<void()>& action) {
    std::size_t before = journal.size();
    action();
    return Journal(journal.begin() + static_cast<std::ptrdiff_t>(before), journal.end());
  }
  Rigidbody* Kinematic(Collider* c) { return Body(&c->GetGameObject(), true); }
};

TEST_F(PhysicsContacts, DynamicBodyLandsOnceAndLeavesOnce) {
  auto* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* crate = Box("Crate", {0, 0.6f, 0});
  Rigidbody* rb = Body(&crate->GetGameObject());
  Listen(&ground->GetGameObject(), "ground");
  ContactJournal* crateJournal = Listen(&crate->GetGameObject(), "crate");

  Steps(60);  // lands after about 0.14 s, then rests (and falls asleep) on the ground
  // One enter per side, the pair's first collider's side first, and nothing more while resting.
  EXPECT_EQ(journal, (Journal{"ground.CollisionEnter:Crate", "crate.CollisionEnter:Ground"}));

  ASSERT_EQ(crateJournal->enters.size(), 1u);
  const Collision& hit = crateJournal->enters[0];
  EXPECT_EQ(hit.collider, ground);
  EXPECT_EQ(hit.gameObject, &ground->GetGameObject());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.thisCollider, crate);
  EXPECT_NEAR(hit.contact.point.y, 0, 0.05f);
  EXPECT_LE(std::abs(hit.contact.point.x), 0.51f);
  EXPECT_NEAR(hit.contact.normal.y, 1, 1e-3f);  // from the ground towards the crate
  // The impact speed after a 0.1 m fall (about 1.4 m/s), not the rest the solver left: the
  // still ground comes up at the falling crate.
  EXPECT_GT(hit.relativeVelocity.y, 1.0f);
  EXPECT_LT(hit.relativeVelocity.y, 2.0f);

  crate->GetTransform().SetPosition({0, 5, 0});
  Journal step = During([&] { Steps(1); });
  EXPECT_EQ(step, (Journal{"ground.CollisionExit:Crate", "crate.CollisionExit:Ground"}));
  ASSERT_EQ(crateJournal->exits.size(), 1u);
  EXPECT_EQ(crateJournal->exits[0].collider, ground);
  EXPECT_LT(rb->Velocity().y, 0.1f);
}

TEST_F(PhysicsContacts, WithinAStepExitsComeFirstThenEnters) {
  auto* postX = Box("PostX", {0.9f, 0, 0});
  auto* postY = Box("PostY", {4, 0, 0});
  auto* ram = Box("Ram", {0, 0, 0});
  Rigidbody* rb = Kinematic(ram);
  Listen(&postX->GetGameObject(), "x");
  Listen(&postY->GetGameObject(), "y");
  ContactJournal* ramJournal = Listen(&ram->GetGameObject(), "ram");

  Steps(3);
  EXPECT_EQ(journal, (Journal{"x.CollisionEnter:Ram", "ram.CollisionEnter:PostX"}));
  EXPECT_EQ(rb->Velocity(), Vec3{});

  ram->GetTransform().SetPosition({3.1f, 0, 0});
  Journal step = During([&] { Steps(1); });
  EXPECT_EQ(step, (Journal{"x.CollisionExit:Ram", "ram.CollisionExit:PostX", "y.CollisionEnter:Ram",
                           "ram.CollisionEnter:PostY"}));
  // The engine moved the kinematic body 3.1 m in one 0.02 s step: that is its velocity, and the
  // post meets it at that speed.
  EXPECT_NEAR(rb->Velocity().x, 155, 0.1f);
  ASSERT_EQ(ramJournal->enters.size(), 2u);
  EXPECT_NEAR(ramJournal->enters[1].relativeVelocity.x, -155, 0.1f);
  EXPECT_TRUE(During([&] { Steps(5); }).empty());
}

TEST_F(PhysicsContacts, KinematicBodiesCollideAndTriggerEachOther) {
  // The vehicle on its track rams a soldier that navigation moves: both kinematic.
  auto* vehicle = Box("Vehicle", {-6, 1, 0}, {2, 1, 1}, 8);
  Kinematic(vehicle);
  auto* soldier = Capsule("Soldier", {0, 1, 0}, 0.4f, 1.8f, 10);
  Kinematic(soldier);
  // The soldier's alarm zone, a trigger on the soldier's body.
  auto* zone = soldier->GetGameObject().AddComponent<SphereCollider>();
  zone->radius = 2.5f;
  zone->isTrigger = true;
  Refresh(*zone);
  ContactJournal* vehicleJournal = Listen(&vehicle->GetGameObject(), "vehicle");
  ContactJournal* soldierJournal = Listen(&soldier->GetGameObject(), "soldier");

  Journal seen;
  for (int i = 0; i < 60; ++i) {  // 10 m/s along +x, through the soldier and past its zone
    vehicle->GetTransform().SetPosition({-6 + 0.2f * static_cast<float>(i + 1), 1, 0});
    Journal step = During([&] { Steps(1); });
    seen.insert(seen.end(), step.begin(), step.end());
  }
  EXPECT_EQ(seen,
            (Journal{"vehicle.TriggerEnter:Soldier", "soldier.TriggerEnter:Vehicle", "vehicle.CollisionEnter:Soldier",
                     "soldier.CollisionEnter:Vehicle", "vehicle.CollisionExit:Soldier", "soldier.CollisionExit:Vehicle",
                     "vehicle.TriggerExit:Soldier", "soldier.TriggerExit:Vehicle"}));
  ASSERT_EQ(soldierJournal->enters.size(), 1u);
  const Collision& rammed = soldierJournal->enters[0];
  EXPECT_EQ(rammed.thisCollider, soldier);
  EXPECT_EQ(rammed.rigidbody, vehicle->GetGameObject().GetComponent<Rigidbody>());
  EXPECT_NEAR(rammed.relativeVelocity.x, 10, 0.01f);
  EXPECT_NEAR(rammed.relativeVelocity.Length(), 10, 0.01f);
  // The first contact lies between the vehicle's front face and the soldier's near side.
  EXPECT_GT(rammed.contact.point.x, -0.6f);
  EXPECT_LT(rammed.contact.point.x, 0.1f);
  ASSERT_EQ(vehicleJournal->enters.size(), 1u);
  EXPECT_NEAR(vehicleJournal->enters[0].relativeVelocity.x, -10, 0.01f);
}

TEST_F(PhysicsContacts, DynamicBodyPassesThroughATriggerWithoutCollisions) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* zone = Box("Zone", {0, 3, 0}, {4, 1, 4});
  zone->isTrigger = true;
  auto* ball = Sphere("Ball", {0, 6, 0}, 0.3f);
  Body(&ball->GetGameObject());
  Listen(&zone->GetGameObject(), "zone");
  Steps(75);  // falls through the zone and lands
  EXPECT_EQ(journal, (Journal{"zone.TriggerEnter:Ball", "zone.TriggerExit:Ball"}));
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.3f, 0.05f);
}

// A kinematic ball walks through a trigger zone and through a wall (kinematic bodies pass
// through static ones) while 40 other pairs stay touching, so the broadphase has many pairs to
// look after. Each exit comes in the step the shapes part, not when the broadphase gets round to
// letting the pair go.
TEST_F(PhysicsContacts, ExitsComeTheStepTheShapesPartInACrowdedWorld) {
  for (int i = 0; i < 40; ++i) {
    const Vec3 at{static_cast<float>(i % 8) * 3, 0, 20 + static_cast<float>(i / 8) * 3};
    Box("Crate " + std::to_string(i), at);
    Kinematic(Sphere("Rat " + std::to_string(i), at, 0.3f));
  }
  struct PartCase {
    const char* name;
    bool trigger;
    float z;
  };
  const std::vector<PartCase> cases = {{.name = "trigger zone", .trigger = true, .z = 0},
                                       {.name = "wall", .trigger = false, .z = 6}};
  std::vector<Collider*> runners;
  for (const PartCase& c : cases) {
    Box(std::string(c.name) + " obstacle", {0, 0, c.z}, {2, 2, 2})->isTrigger = c.trigger;
    auto* runner = Sphere(c.name, {-3, 0, c.z}, 0.5f);
    Kinematic(runner);
    Listen(&runner->GetGameObject(), c.name);
    runners.push_back(runner);
  }
  Steps(1);
  std::vector<float> exitAt(cases.size(), 0);
  for (int step = 1; step <= 120; ++step) {
    for (Collider* r : runners)
      r->GetTransform().SetPosition({-3 + 0.05f * static_cast<float>(step), 0, r->GetTransform().Position().z});
    const Journal seen = During([&] { Steps(1); });
    for (std::size_t k = 0; k < cases.size(); ++k)
      for (const std::string& line : seen)
        if (line.starts_with(std::string(cases[k].name) + ".") && line.find("Exit") != std::string::npos)
          exitAt[k] = runners[k]->GetTransform().Position().x;
  }
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].name);
    // The ball (radius 0.5) leaves the 2 m block once its centre passes x = 1.5; a collision
    // lets go 1 cm later (contacts that close count as touching). One step moves it 5 cm.
    EXPECT_GT(exitAt[k], 1.5f);
    EXPECT_LE(exitAt[k], 1.5f + 0.01f + 0.05f + 1e-3f);
  }
}

TEST_F(PhysicsContacts, LayerPairSwitchEndsAndRestoresPairsAlreadyTouching) {
  auto* a = Box("Vehicle", {0, 0, 0}, Vec3::One(), 10);
  auto* b = Box("Soldier", {0.8f, 0, 0}, Vec3::One(), 11);
  Kinematic(a);
  Kinematic(b);
  Listen(&a->GetGameObject(), "a");
  Listen(&b->GetGameObject(), "b");
  Steps(2);
  ASSERT_EQ(journal, (Journal{"a.CollisionEnter:Soldier", "b.CollisionEnter:Vehicle"}));

  world.IgnoreLayerCollision(10, 11, true);
  EXPECT_TRUE(world.GetIgnoreLayerCollision(11, 10));
  EXPECT_EQ(During([&] { Steps(3); }), (Journal{"a.CollisionExit:Soldier", "b.CollisionExit:Vehicle"}));
  EXPECT_EQ(world.TouchingPairCount(), 0);

  world.IgnoreLayerCollision(11, 10, false);
  EXPECT_EQ(During([&] { Steps(3); }), (Journal{"a.CollisionEnter:Soldier", "b.CollisionEnter:Vehicle"}));

  // A dynamic crate resting on the ground falls through it once the pair is ignored.
  auto* ground = Box("Ground", {0, -10.5f, 0}, {20, 1, 20}, 11);
  auto* crate = Box("Crate", {5, -9.5f, 0}, Vec3::One(), 10);
  Body(&crate->GetGameObject());
  (void)ground;
  Steps(50);
  EXPECT_NEAR(crate->GetTransform().Position().y, -9.5f, 0.02f);
  world.IgnoreLayerCollision(10, 11, true);
  Steps(25);
  EXPECT_LT(crate->GetTransform().Position().y, -10.5f);
}

TEST_F(PhysicsContacts, IgnoredLayerPairNeverTouchesAndOtherPairsStay) {
  world.IgnoreLayerCollision(10, 11, true);
  auto* a = Box("Vehicle", {0, 0, 0}, Vec3::One(), 10);
  auto* b = Box("Soldier", {0.8f, 0, 0}, Vec3::One(), 11);
  auto* c = Box("Crate", {-0.8f, 0, 0}, Vec3::One(), 12);
  Kinematic(a);
  Kinematic(b);
  Kinematic(c);
  Listen(&a->GetGameObject(), "a");
  Steps(3);
  EXPECT_EQ(journal, (Journal{"a.CollisionEnter:Crate"}));
  world.IgnoreLayerCollision(10, 11, true);  // no change: the crate's pair is untouched
  world.IgnoreLayerCollision(12, 13, true);  // a pair of other layers: neither is re-filtered
  EXPECT_TRUE(During([&] { Steps(3); }).empty());
}

TEST_F(PhysicsContacts, ChildColliderOnALayerOfItsOwnFollowsThatLayersRow) {
  auto* vehicle = Box("Vehicle", {0, 0, 0}, Vec3::One(), 11);
  Kinematic(vehicle);
  GameObject* soldier = Object("Soldier", {3, 0, 0}, 10);
  Body(soldier, true);
  GameObject* shield = engine.CreateObject("Shield", soldier);
  shield->SetLayer(19);
  shield->GetTransform().SetLocalPosition({-2.2f, 0, 0});
  Refresh(*shield->AddComponent<BoxCollider>());
  Listen(&vehicle->GetGameObject(), "vehicle");
  Steps(2);
  EXPECT_EQ(journal, (Journal{"vehicle.CollisionEnter:Shield"}));
  world.IgnoreLayerCollision(19, 11, true);
  EXPECT_EQ(During([&] { Steps(2); }), (Journal{"vehicle.CollisionExit:Shield"}));
  world.IgnoreLayerCollision(19, 11, false);
  EXPECT_EQ(During([&] { Steps(2); }), (Journal{"vehicle.CollisionEnter:Shield"}));
}

// What a side leaving while touching does to the pair: one clean exit, at once for the other
// side when the collider leaves the world, and never an event after it.
TEST_F(PhysicsContacts, SideLeavingMidContactEndsThePairCleanly) {
  struct LeaveCase {
    const char* name;
    std::function<void(Engine&, GameObject& probe)> leave;
    Journal atOnce;     // journal lines the leaving itself delivers
    Journal nextSteps;  // and the steps after it
  };
  const std::vector<LeaveCase> cases = {
      {.name = "collider disabled",
       .leave = [](Engine&, GameObject& p) { p.GetComponent<BoxCollider>()->SetEnabled(false); },
       .atOnce = {"wall.CollisionExit:Probe", "probe.CollisionExit:Wall"},
       .nextSteps = {}},
      {.name = "object deactivated",
       .leave = [](Engine&, GameObject& p) { p.SetActive(false); },
       .atOnce = {"wall.CollisionExit:Probe"},
       .nextSteps = {}},
      {.name = "object destroyed now",
       .leave = [](Engine& e, GameObject& p) { e.DestroyImmediate(&p); },
       .atOnce = {"wall.CollisionExit:Probe"},
       .nextSteps = {}},
      {.name = "object destroyed at the end of the frame",
       .leave = [](Engine& e, GameObject& p) { e.Destroy(&p); },
       .atOnce = {},
       .nextSteps = {"wall.CollisionExit:Probe"}},
      // Its collider stays as a static one, and two static colliders never touch.
      {.name = "rigidbody disabled",
       .leave = [](Engine&, GameObject& p) { p.GetComponent<Rigidbody>()->SetEnabled(false); },
       .atOnce = {},
       .nextSteps = {"wall.CollisionExit:Probe", "probe.CollisionExit:Wall"}},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"Wall", "Probe"})
      if (GameObject* old = engine.Find(name)) engine.DestroyImmediate(old);
    Frames(1);
    journal.clear();
    auto* wall = Box("Wall", {0, 0, 0});
    auto* probe = Box("Probe", {0.9f, 0, 0});
    Kinematic(probe);
    Listen(&wall->GetGameObject(), "wall");
    Listen(&probe->GetGameObject(), "probe");
    Steps(2);
    ASSERT_EQ(journal, (Journal{"wall.CollisionEnter:Probe", "probe.CollisionEnter:Wall"}));
    EXPECT_EQ(During([&] { c.leave(engine, probe->GetGameObject()); }), c.atOnce);
    EXPECT_EQ(During([&] { Steps(3); }), c.nextSteps);
    EXPECT_EQ(world.TouchingPairCount(), 0);
  }
}

TEST_F(PhysicsContacts, SideEndingThePairInsideItsEnterGetsTheOnlyExit) {
  struct EndCase {
    const char* name;
    bool enderFirst;  // the ender is the pair's first side (created first), so it hears first
    bool destroy;
    Journal expected;
  };
  const std::vector<EndCase> cases = {
      // The other side never heard the enter, so it gets no exit either.
      {.name = "first side disables its collider",
       .enderFirst = true,
       .destroy = false,
       .expected = {"mine.CollisionEnter:Probe", "mine.CollisionExit:Probe"}},
      {.name = "first side destroys itself",
       .enderFirst = true,
       .destroy = true,
       .expected = {"mine.CollisionEnter:Probe"}},
      // The other side heard the enter first, so it gets the exit.
      {.name = "second side disables its collider",
       .enderFirst = false,
       .destroy = false,
       .expected = {"probe.CollisionEnter:Mine", "mine.CollisionEnter:Probe", "probe.CollisionExit:Mine",
                    "mine.CollisionExit:Probe"}},
      {.name = "second side destroys itself",
       .enderFirst = false,
       .destroy = true,
       .expected = {"probe.CollisionEnter:Mine", "mine.CollisionEnter:Probe", "probe.CollisionExit:Mine"}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"Mine", "Probe"})
      if (GameObject* old = engine.Find(name)) engine.DestroyImmediate(old);
    Frames(1);
    journal.clear();
    BoxCollider* mine = nullptr;
    BoxCollider* probe = nullptr;
    if (c.enderFirst) mine = Box("Mine", {0, 0, 0});
    probe = Box("Probe", {0.9f, 0, 0});
    if (!c.enderFirst) mine = Box("Mine", {0, 0, 0});
    Kinematic(probe);
    Listen(&mine->GetGameObject(), "mine");
    mine->GetGameObject().AddComponent<EndOnEnter>()->destroy = c.destroy;
    Listen(&probe->GetGameObject(), "probe");
    Steps(3);
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(world.TouchingPairCount(), 0);
  }
}

TEST_F(PhysicsContacts, CollidersOnAChildReportToTheBodyObjectToo) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* tank = Object("Tank", {0, 1.2f, 0});
  Body(tank);
  GameObject* hull = engine.CreateObject("Hull", tank);
  hull->GetTransform().SetLocalPosition({0, -0.5f, 0});
  auto* box = hull->AddComponent<BoxCollider>();
  box->size = {2, 0.6f, 3};
  Refresh(*box);
  Listen(tank, "tank");
  Listen(hull, "hull");
  Steps(60);
  EXPECT_EQ(journal, (Journal{"hull.CollisionEnter:Ground", "tank.CollisionEnter:Ground"}));
  EXPECT_EQ(box->AttachedRigidbody(), tank->GetComponent<Rigidbody>());
  // The child's box (bottom 0.8 m below the body's origin) rests on the ground.
  EXPECT_NEAR(tank->GetTransform().Position().y, 0.8f, 0.02f);
}

}  // namespace
}  // namespace Ember::Testing
