/*
 * Generates one repeatable random level and builds physics worlds from it. Every BattleWorld reads
 * the same shared level and passes each box and soldier, in the same order, to the builders given
 * alongside, so they receive the same scene. The constructor ends with one physics step and event
 * delivery; after that, Walk moves the soldiers by one physics step per call.
 */
#include "bench/BattleLevel.h"

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Ember::Bench {

namespace {

constexpr int kBoxes = 500;
constexpr int kSoldiers = 300;
constexpr int kQueries = 1000;
constexpr float kHalfLevel = 100;

// A unit vector in the ground plane: 0 degrees points along +z and 90 degrees along +x.
Vec3 Flat(float degrees) {
  const float r = degrees * kPi / 180.0f;
  return {std::sin(r), 0, std::cos(r)};
}

BattleLevel Generate() {
  BattleLevel level;
  level.halfSize = kHalfLevel;
  // The fixed seed gives the same level on every run. Adding, removing or reordering a draw
  // changes everything generated after it.
  Random random(7);
  // Keeps centres 5 units in from the edge, between -95 and 95.
  auto coordinate = [&] { return random.Range(-kHalfLevel + 5, kHalfLevel - 5); };
  // The slab is 1 thick and centred at -0.5, so its top lies at y = 0, where the boxes and
  // soldiers stand.
  level.ground = {{0, -0.5f, 0}, {2 * kHalfLevel, 1, 2 * kHalfLevel}, Quat::Identity(), kGroundLayer};
  for (int i = 0; i < kBoxes; ++i) {
    LevelBox box;
    box.size = {random.Range(1.0f, 8.0f), random.Range(1.0f, 10.0f), random.Range(1.0f, 8.0f)};
    box.center.x = coordinate();
    box.center.y = box.size.y * 0.5f;
    box.center.z = coordinate();
    box.rotation = Quat::Euler(0, random.Range(0.0f, 360.0f), 0);
    box.layer = kBuildingLayer;
    level.boxes.push_back(box);
  }
  for (int i = 0; i < kSoldiers; ++i) {
    LevelCapsule soldier;
    soldier.center.x = coordinate();
    // Half of the 1.8 height, which puts the bottom of the capsule on the ground.
    soldier.center.y = 0.9f;
    soldier.center.z = coordinate();
    soldier.velocity = Flat(random.Range(0.0f, 360.0f)) * 3.0f;  // 3 m/s
    soldier.radius = 0.4f;
    soldier.height = 1.8f;
    level.soldiers.push_back(soldier);
  }
  for (int i = 0; i < kQueries; ++i) {
    QueryPose pose;
    pose.origin.x = coordinate();
    pose.origin.y = random.Range(0.5f, 3.0f);
    pose.origin.z = coordinate();
    pose.direction = Flat(random.Range(0.0f, 360.0f));
    level.poses.push_back(pose);
  }
  return level;
}

}  // namespace

const BattleLevel& BattleLevel::Get() {
  // Generated on the first call and then shared; the language makes this initialisation
  // thread-safe.
  static const BattleLevel level = Generate();
  return level;
}

BattleWorld::BattleWorld(const std::vector<LevelBuilder*>& alongside) : world_(engine_.GetModule<PhysicsWorld>()) {
  const BattleLevel& level = BattleLevel::Get();
  // Boxes are unit colliders scaled to their size, as the level's prefabs are.
  auto place = [&](const std::string& name, const LevelBox& box) {
    GameObject* o = engine_.CreateObject(name);
    o->SetLayer(box.layer);
    o->GetTransform().SetPosition(box.center);
    o->GetTransform().SetRotation(box.rotation);
    o->GetTransform().SetLocalScale(box.size);
    for (LevelBuilder* b : alongside) b->Box(box);
    return o->AddComponent<BoxCollider>();
  };
  // The ground is not kept in boxes_, so indices there match those of level.boxes.
  place("Ground", level.ground);
  for (std::size_t i = 0; i < level.boxes.size(); ++i)
    boxes_.push_back(place("Box " + std::to_string(i), level.boxes[i]));
  for (std::size_t i = 0; i < level.soldiers.size(); ++i) {
    const LevelCapsule& s = level.soldiers[i];
    for (LevelBuilder* b : alongside) b->Soldier(s);
    GameObject* o = engine_.CreateObject("Soldier " + std::to_string(i));
    o->SetLayer(kSoldierLayer);
    o->GetTransform().SetPosition(s.center);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->radius = s.radius;
    capsule->height = s.height;
    capsule->SetEnabled(false);  // joins the world again with its authored size
    capsule->SetEnabled(true);
    o->AddComponent<Rigidbody>()->isKinematic = true;
    soldiers_.push_back(o);
    velocities_.push_back(s.velocity);
  }
  world_.Step(kPhysicsStep);
  world_.DeliverEvents();
  // Each builder gets Done once, after all its Box and Soldier calls.
  for (LevelBuilder* b : alongside) b->Done();
}

// The ground and boxes get no Rigidbody, so the expected counts are 300 bodies but 1 + 500 + 300 =
// 801 colliders.
bool BattleWorld::Complete() const {
  const BattleLevel& level = BattleLevel::Get();
  return world_.BodyCount() == static_cast<int>(level.soldiers.size()) &&
         world_.ColliderCount() == static_cast<int>(1 + level.boxes.size() + level.soldiers.size());
}

void BattleWorld::Walk() {
  const float half = BattleLevel::Get().halfSize;
  for (std::size_t i = 0; i < soldiers_.size(); ++i) {
    Transform& t = soldiers_[i]->GetTransform();
    const Vec3 p = t.Position() + velocities_[i] * kPhysicsStep;
    // A move that would leave the level is not made: the soldier stands still for this step and
    // turns back. At x = 99.99, a move of 0.05 would give 100.04, so only the velocity flips. The
    // position therefore stays within the bounds.
    if (std::abs(p.x) > half || std::abs(p.z) > half) {
      velocities_[i] = -velocities_[i];
      continue;
    }
    t.SetPosition(p);
  }
}

}  // namespace Ember::Bench
