#pragma once
// The physics load of a battle level, described once and built twice: in the engine
// (BattleWorld) and in raw Bullet (PhysicsRawBulletBench.cpp), so the two hold the same shapes at
// the same poses on the same layers. A 200 m square: the ground, 500 static boxes (buildings,
// walls, props: 1 to 8 m wide, 1 to 10 m tall, turned), 300 kinematic capsules (soldiers, 0.4 m
// by 1.8 m) walking at 3 m/s, and 1,000 query poses at 0.5 to 3 m height in random horizontal
// directions. One seed, so every run and both worlds see the same level.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"

namespace Ember {
class Collider;
class GameObject;
}  // namespace Ember

namespace Ember::Bench {

constexpr float kPhysicsStep = 0.02f;
constexpr int kBuildingLayer = 9;
constexpr int kSoldierLayer = 10;
constexpr int kGroundLayer = 28;

struct LevelBox {
  Vec3 center;
  Vec3 size;
  Quat rotation;
  int layer;
};

struct LevelCapsule {
  Vec3 center;
  Vec3 velocity;
  float radius;
  float height;  // caps included
};

struct QueryPose {
  Vec3 origin;
  Vec3 direction;  // unit, horizontal
};

struct BattleLevel {
  LevelBox ground;
  std::vector<LevelBox> boxes;
  std::vector<LevelCapsule> soldiers;
  std::vector<QueryPose> poses;
  float halfSize;

  static const BattleLevel& Get();
};

// Something else built from the level at the same time as the engine's world, object by object
// (the raw Bullet worlds of PhysicsRawBulletBench.cpp): each then takes its memory from the heap
// as the engine's world does, and which of them is built first does not decide which gets the
// scattered memory earlier benchmarks freed (worth 5 to 8 % of a ray batch).
class LevelBuilder {
 public:
  virtual ~LevelBuilder() = default;
  virtual void Box(const LevelBox& box) = 0;
  virtual void Soldier(const LevelCapsule& soldier) = 0;
  virtual void Done() = 0;  // after the last object: the first step
};

// The level in an engine of its own, stepped once.
class BattleWorld {
 public:
  explicit BattleWorld(const std::vector<LevelBuilder*>& alongside = {});
  BattleWorld(const BattleWorld&) = delete;
  BattleWorld& operator=(const BattleWorld&) = delete;

  // Every body and collider made it into the physics world.
  bool Complete() const;
  PhysicsWorld& World() { return world_; }
  const std::vector<QueryPose>& Poses() const { return BattleLevel::Get().poses; }
  const std::vector<Collider*>& Boxes() const { return boxes_; }

  // Every soldier walks one step along its heading, turning back at the edge of the level.
  void Walk();

  // Lists the query benchmarks refill, batch after batch.
  std::vector<RaycastHit> hits;
  std::vector<Collider*> colliders;

 private:
  Engine engine_;
  PhysicsWorld& world_;
  std::vector<Collider*> boxes_;
  std::vector<GameObject*> soldiers_;
  std::vector<Vec3> velocities_;
};

}  // namespace Ember::Bench
