// What the engine's closest ray costs over raw Bullet doing the same work. The level of
// BattleLevel.h is built a second time straight in Bullet (a btDiscreteDynamicsWorld with a
// btDbvtBroadphase, as the engine makes, the same shapes, poses, margins and filter groups,
// stepped as often), and the same 1,000 rays go through three paths:
//
// - the engine: PhysicsWorld::Raycast, within 80 m on every layer;
// - raw, same walk: BroadphaseWalk.h's WalkRay over the raw world's broadphase, each candidate
//   tested by its filter group against the mask and then by the same exact shape tests
//   (ExactShapeTests.h), the walk's reach lowered to each nearer hit. This is the engine's
//   algorithm without the engine: no proxies, no colliders, no hit records; the ratio against it
//   is what the wrapper costs (goal: at most 1.05);
// - raw, stock walk: btCollisionWorld::rayTest with a callback that makes the same filter and
//   exact tests in needsCollision and lowers m_closestHitFraction, the best stock Bullet allows;
//   its walk goes the whole 80 m whatever it has found, so the ratio against it shows what
//   stopping the walk early is worth.
//
// Fair how: the raw worlds are built side by side with the engine's, object by object, so all
// take their memory from the heap alike (a world built into memory earlier benchmarks left
// scattered walks 5 to 8 % slower); each raw path has a world of its own, so none finds the
// caches warm from another; before timing, every ray's answer (hit or not, and the distance) is
// checked to agree on all three paths; each round runs the paths in a rotating order, each twice
// in a row (see below), and the figures are medians over the rounds.
//
// Counters: microseconds per batch of 1,000 rays. engine_us, raw_same_walk_us,
// raw_stock_walk_us and the ratios are of the warm batches; cold_* of the cold ones.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BattleLevel.h"
#include "engine/physics/BroadphaseWalk.h"
#include "engine/physics/ExactShapeTests.h"

namespace Ember::Bench {
namespace {

constexpr float kRayLength = 80;
constexpr std::uint32_t kMask = kAllLayers;

// The level in raw Bullet, built alongside the engine's world (LevelBuilder).
class RawBulletWorld : public LevelBuilder {
 public:
  RawBulletWorld() : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    world_.setForceUpdateAllAabbs(false);
  }
  RawBulletWorld(const RawBulletWorld&) = delete;
  RawBulletWorld& operator=(const RawBulletWorld&) = delete;
  ~RawBulletWorld() override {
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
  }

  const btDbvtBroadphase& Broadphase() const { return broadphase_; }
  const btCollisionWorld& World() const { return world_; }
  std::vector<WalkEntry>& Stack() { return stack_; }

  void Box(const LevelBox& box) override {
    const Vec3 h = box.size * 0.5f;
    auto shape = std::make_unique<btBoxShape>(ToBt<btVector3>(h));
    shape->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));  // as the engine builds boxes
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape.get());
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->setWorldTransform(btTransform(ToBtQuat<btQuaternion>(box.rotation), ToBt<btVector3>(box.center)));
    world_.addCollisionObject(o.get(), 1 << box.layer, -1);
    shapes_.push_back(std::move(shape));
    objects_.push_back(std::move(o));
  }

  void Soldier(const LevelCapsule& s) override {
    auto shape = std::make_unique<btCapsuleShape>(s.radius, s.height - 2 * s.radius);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), ToBt<btVector3>(s.center));
    auto body = std::make_unique<btRigidBody>(info);
    body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    body->forceActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(body.get(), 1 << kSoldierLayer, -1);
    shapes_.push_back(std::move(shape));
    objects_.push_back(std::move(body));
  }

  void Done() override { world_.stepSimulation(kPhysicsStep, 0, kPhysicsStep); }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<WalkEntry> stack_;
};

// The filter and the exact test of one raw candidate, as the engine makes them for a collider.
std::optional<ShapeHit> RawTest(const btBroadphaseProxy& proxy, Vec3 origin, Vec3 direction) {
  if (!(static_cast<std::uint32_t>(proxy.m_collisionFilterGroup) & kMask)) return std::nullopt;
  const auto* o = static_cast<const btCollisionObject*>(proxy.m_clientObject);
  return RayPrimitive(*o->getCollisionShape(), o->getWorldTransform(), origin, direction, kRayLength);
}

// The distance of the closest hit, through the same walk as the engine's.
std::optional<float> RawSameWalk(RawBulletWorld& raw, const QueryPose& p) {
  std::optional<float> best;
  btScalar reach = kRayLength;
  WalkRay(raw.Broadphase(), WalkSegment(ToBt<btVector3>(p.origin), ToBt<btVector3>(p.direction)), reach, raw.Stack(),
          [&](const btBroadphaseProxy* proxy) {
            const std::optional<ShapeHit> hit = RawTest(*proxy, p.origin, p.direction);
            if (!hit || (best && hit->t >= *best)) return;
            best = hit->t;
            reach = std::min(kRayLength, hit->t + 1e-4f);  // the engine's tie step
          });
  return best;
}

// Stock Bullet's walk, the tests made in needsCollision (Bullet's own test is skipped).
struct StockClosestRay : btCollisionWorld::RayResultCallback {
  Vec3 origin, direction;
  mutable std::optional<float> best;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const std::optional<ShapeHit> hit = RawTest(*proxy, origin, direction);
    if (hit && (!best || hit->t < *best)) {
      best = hit->t;
      const_cast<StockClosestRay*>(this)->m_closestHitFraction = hit->t / kRayLength;
    }
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return m_closestHitFraction; }
};

std::optional<float> RawStockWalk(const RawBulletWorld& raw, const QueryPose& p) {
  StockClosestRay ray;
  ray.origin = p.origin;
  ray.direction = p.direction;
  raw.World().rayTest(ToBt<btVector3>(p.origin), ToBt<btVector3>(p.origin + p.direction * kRayLength), ray);
  return ray.best;
}

void BM_Physics1000ClosestRaysAgainstRawBullet(benchmark::State& state) {
  // A raw world for each raw path: a path that ran just before on the same world would leave it
  // warm in the caches for the other, and the engine's world would be the only cold one.
  auto raw = std::make_unique<RawBulletWorld>();
  auto rawStock = std::make_unique<RawBulletWorld>();
  auto engine = std::make_unique<BattleWorld>(std::vector<LevelBuilder*>{raw.get(), rawStock.get()});
  const std::vector<QueryPose>& poses = engine->Poses();
  if (!engine->Complete()) {
    state.SkipWithError("the engine's world does not hold every body and collider");
    return;
  }
  for (std::size_t i = 0; i < poses.size(); ++i) {
    const std::optional<RaycastHit> ours = engine->World().Raycast(poses[i].origin, poses[i].direction, kRayLength);
    const std::optional<float> same = RawSameWalk(*raw, poses[i]);
    const std::optional<float> stock = RawStockWalk(*rawStock, poses[i]);
    const bool agree = ours.has_value() == same.has_value() && same.has_value() == stock.has_value() &&
                       (!ours || (std::abs(ours->distance - *same) < 1e-4f && std::abs(*same - *stock) < 1e-4f));
    if (!agree) {
      state.SkipWithError(("the engine and raw Bullet disagree on ray " + std::to_string(i)).c_str());
      return;
    }
  }

  // One batch of 1,000 rays through one path, in seconds.
  using Clock = std::chrono::steady_clock;
  std::uint64_t hits = 0;
  auto batch = [&](auto&& one) {
    const Clock::time_point start = Clock::now();
    for (const QueryPose& p : poses) hits += one(p) ? 1 : 0;
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  auto ours = [&] {
    return batch(
        [&](const QueryPose& p) { return engine->World().Raycast(p.origin, p.direction, kRayLength).has_value(); });
  };
  auto same = [&] { return batch([&](const QueryPose& p) { return RawSameWalk(*raw, p).has_value(); }); };
  auto stock = [&] { return batch([&](const QueryPose& p) { return RawStockWalk(*rawStock, p).has_value(); }); };
  for (int i = 0; i < 3; ++i) ours(), same(), stock();  // lists and stacks grown

  // Each round runs every path twice in a row, in a rotating order. A path's first batch comes
  // after the other paths have filled the caches with their worlds (cold); its second finds its
  // own world in them (warm), as the later queries of a frame's burst of hundreds do. The times
  // are kept whole and the figures are medians, which a neighbour's burst of work on the shared
  // host moves far less than a mean.
  struct Times {
    std::vector<double> cold, warm;
  };
  Times oursTimes, sameTimes, stockTimes;
  for (Times* t : {&oursTimes, &sameTimes, &stockTimes}) {
    t->cold.reserve(static_cast<std::size_t>(state.max_iterations));
    t->warm.reserve(static_cast<std::size_t>(state.max_iterations));
  }
  auto twice = [](Times& t, auto&& run) {
    t.cold.push_back(run());
    t.warm.push_back(run());
  };
  std::uint64_t allocations = 0;
  int round = 0;
  for (auto _ : state) {
    const std::uint64_t before = AllocationCount();
    switch (round++ % 3) {
      case 0:
        twice(oursTimes, ours), twice(sameTimes, same), twice(stockTimes, stock);
        break;
      case 1:
        twice(sameTimes, same), twice(stockTimes, stock), twice(oursTimes, ours);
        break;
      default:
        twice(stockTimes, stock), twice(oursTimes, ours), twice(sameTimes, same);
        break;
    }
    allocations += AllocationCount() - before;
  }
  benchmark::DoNotOptimize(hits);
  auto median = [](std::vector<double>& times) {
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    return times[times.size() / 2];
  };
  const double o = median(oursTimes.warm), sa = median(sameTimes.warm), st = median(stockTimes.warm);
  state.counters["engine_us"] = o * 1e6;
  state.counters["raw_same_walk_us"] = sa * 1e6;
  state.counters["raw_stock_walk_us"] = st * 1e6;
  state.counters["ratio_to_same_walk"] = o / sa;
  state.counters["ratio_to_stock_walk"] = o / st;
  state.counters["cold_engine_us"] = median(oursTimes.cold) * 1e6;
  state.counters["cold_raw_same_walk_us"] = median(sameTimes.cold) * 1e6;
  state.counters["cold_ratio_to_same_walk"] = median(oursTimes.cold) / median(sameTimes.cold);
  state.counters["allocs_per_round"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Physics1000ClosestRaysAgainstRawBullet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Ember::Bench
