// The physics load of a battle level: 500 static boxes (buildings, walls, props), 300 kinematic
// capsules walking the way navigation moves soldiers, and the ground, on a 200 m square. The
// query benchmarks time a batch of 1,000 queries from fixed random poses (the same poses every
// batch); the step benchmark times one fixed physics step with every capsule moved before it, as
// the agents move them each frame. calls_per_frame is the number of hits (or colliders) the batch
// found, which shows the queries really reach the world.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/Measure.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"

namespace Ember::Bench {
namespace {

constexpr int kBoxes = 500;
constexpr int kSoldiers = 300;
constexpr int kQueries = 1000;
constexpr float kHalfLevel = 100;
constexpr float kStep = 0.02f;
constexpr int kBuildingLayer = 9;
constexpr int kSoldierLayer = 10;
constexpr int kGroundLayer = 28;

struct Pose {
  Vec3 origin;
  Vec3 direction;
};

class BattleWorld {
 public:
  BattleWorld() : world_(engine_.GetModule<PhysicsWorld>()), random_(7) {
    GameObject* ground = engine_.CreateObject("Ground");
    ground->SetLayer(kGroundLayer);
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->GetTransform().SetLocalScale({2 * kHalfLevel, 1, 2 * kHalfLevel});
    ground->AddComponent<BoxCollider>();
    for (int i = 0; i < kBoxes; ++i) {
      GameObject* o = engine_.CreateObject("Box " + std::to_string(i));
      o->SetLayer(kBuildingLayer);
      Vec3 size{random_.Range(1.0f, 8.0f), random_.Range(1.0f, 10.0f), random_.Range(1.0f, 8.0f)};
      o->GetTransform().SetPosition({Coordinate(), size.y * 0.5f, Coordinate()});
      o->GetTransform().SetRotation(Quat::Euler(0, random_.Range(0.0f, 360.0f), 0));
      o->GetTransform().SetLocalScale(size);
      o->AddComponent<BoxCollider>();
    }
    for (int i = 0; i < kSoldiers; ++i) {
      GameObject* o = engine_.CreateObject("Soldier " + std::to_string(i));
      o->SetLayer(kSoldierLayer);
      o->GetTransform().SetPosition({Coordinate(), 0.9f, Coordinate()});
      auto* capsule = o->AddComponent<CapsuleCollider>();
      capsule->radius = 0.4f;
      capsule->height = 1.8f;
      capsule->SetEnabled(false);  // joins the world again with its authored size
      capsule->SetEnabled(true);
      o->AddComponent<Rigidbody>()->isKinematic = true;
      soldiers_.push_back(o);
      headings_.push_back(Flat(random_.Range(0.0f, 360.0f)) * 3.0f);  // 3 m/s
    }
    for (int i = 0; i < kQueries; ++i)
      poses_.push_back({{Coordinate(), random_.Range(0.5f, 3.0f), Coordinate()}, Flat(random_.Range(0.0f, 360.0f))});
    world_.Step(kStep);
    world_.DeliverEvents();
  }

  bool Complete() const { return world_.BodyCount() == kSoldiers && world_.ColliderCount() == 1 + kBoxes + kSoldiers; }
  PhysicsWorld& World() { return world_; }
  const std::vector<Pose>& Poses() const { return poses_; }

  // Every soldier walks one step along its heading, turning back at the edge of the level.
  void Walk() {
    for (std::size_t i = 0; i < soldiers_.size(); ++i) {
      Transform& t = soldiers_[i]->GetTransform();
      Vec3 p = t.Position() + headings_[i] * kStep;
      if (std::abs(p.x) > kHalfLevel || std::abs(p.z) > kHalfLevel) {
        headings_[i] = -headings_[i];
        continue;
      }
      t.SetPosition(p);
    }
  }

 private:
  float Coordinate() { return random_.Range(-kHalfLevel + 5, kHalfLevel - 5); }
  static Vec3 Flat(float degrees) {
    float r = degrees * kPi / 180.0f;
    return {std::sin(r), 0, std::cos(r)};
  }

  Engine engine_;
  PhysicsWorld& world_;
  Random random_;
  std::vector<GameObject*> soldiers_;
  std::vector<Vec3> headings_;
  std::vector<Pose> poses_;
};

template <typename Batch>
void MeasureBatch(benchmark::State& state, Batch batch) {
  auto world = std::make_unique<BattleWorld>();
  BattleWorld& w = *world;
  if (!w.Complete()) {
    state.SkipWithError("the world does not hold every body and collider");
    return;
  }
  std::uint64_t found = 0;
  MeasureFrames(
      state, [&] { found += batch(w); }, [&] { return found; });
}

// The sight ray and the aim ray: closest hit within 80 m on every layer.
void BM_Physics1000ClosestRays(benchmark::State& state) {
  MeasureBatch(state, [](BattleWorld& w) {
    std::uint64_t hits = 0;
    for (const Pose& p : w.Poses()) hits += w.World().Raycast(p.origin, p.direction, 80).has_value();
    return hits;
  });
}
BENCHMARK(BM_Physics1000ClosestRays)->Unit(benchmark::kMicrosecond);

// A projectile's hit test: an oriented box (0.5 x 0.5 x 1 m) cast 20 m, every hit.
void BM_Physics1000BoxCastsAll(benchmark::State& state) {
  MeasureBatch(state, [](BattleWorld& w) {
    std::uint64_t hits = 0;
    for (const Pose& p : w.Poses()) {
      Quat facing = Quat::LookRotation(p.direction, Vec3::Up());
      hits += w.World().BoxCastAll(p.origin, {0.25f, 0.25f, 0.5f}, p.direction, facing, 20).size();
    }
    return hits;
  });
}
BENCHMARK(BM_Physics1000BoxCastsAll)->Unit(benchmark::kMicrosecond);

// A blast: every collider within 5 m.
void BM_Physics1000SphereOverlaps(benchmark::State& state) {
  MeasureBatch(state, [](BattleWorld& w) {
    std::uint64_t hits = 0;
    for (const Pose& p : w.Poses()) hits += w.World().OverlapSphere(p.origin, 5).size();
    return hits;
  });
}
BENCHMARK(BM_Physics1000SphereOverlaps)->Unit(benchmark::kMicrosecond);

// One fixed step: the 300 soldiers moved, the world stepped, contacts compared and delivered.
void BM_PhysicsStep(benchmark::State& state) {
  auto w = std::make_unique<BattleWorld>();
  if (!w->Complete()) {
    state.SkipWithError("the world does not hold every body and collider");
    return;
  }
  for (int i = 0; i < kWarmUpFrames; ++i) {
    w->Walk();
    w->World().Step(kStep);
    w->World().DeliverEvents();
  }
  std::uint64_t touching = 0;  // calls_per_frame: the pairs touching after each step
  MeasureFrames(
      state,
      [&] {
        w->Walk();
        w->World().Step(kStep);
        w->World().DeliverEvents();
        touching += static_cast<std::uint64_t>(w->World().TouchingPairCount());
      },
      [&] { return touching; });
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Ember::Bench
