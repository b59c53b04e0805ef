// What physics costs the battle, on the level of BattleLevel.h. The query benchmarks time a batch
// of 1,000 queries from the level's fixed poses (the same poses every batch), through the forms a
// frame uses: the closest ray, and the buffer forms of the others, refilling lists the caller
// keeps. The step benchmark times one fixed step with every soldier moved before it, as the
// agents move them each frame. Each reports its heap allocations (the goal is none: Bullet's own
// allocations count too, LibraryAllocations.cpp) and what the batch found, which shows the queries
// really reach the world.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/BattleLevel.h"
#include "bench/Measure.h"
#include "engine/physics/Collider.h"

namespace Ember::Bench {
namespace {

constexpr CounterNames kQueryCounters{.allocations = "allocs_per_batch", .work = "found_per_batch"};

// `batch` runs the 1,000 queries and returns what they found. Three batches first, so the lists
// and the world's scratch storage have grown.
template <typename Batch>
void MeasureBatch(benchmark::State& state, Batch batch) {
  auto world = std::make_unique<BattleWorld>();
  BattleWorld& w = *world;
  if (!w.Complete()) {
    state.SkipWithError("the world does not hold every body and collider");
    return;
  }
  std::uint64_t found = 0;
  for (int i = 0; i < 3; ++i) batch(w);
  MeasureFrames(
      state, [&] { found += batch(w); }, [&] { return found; }, kQueryCounters);
}

// The sight ray and the aim ray: closest hit within 80 m on every layer.
void BM_Physics1000ClosestRays(benchmark::State& state) {
  MeasureBatch(state, [](BattleWorld& w) {
    std::uint64_t hits = 0;
    for (const QueryPose& p : w.Poses()) hits += w.World().Raycast(p.origin, p.direction, 80).has_value();
    return hits;
  });
}
BENCHMARK(BM_Physics1000ClosestRays)->Unit(benchmark::kMicrosecond);

// A piercing shot: every hit within 80 m.
void BM_Physics1000RaysAllHits(benchmark::State& state) {
  MeasureBatch(state, [](BattleWorld& w) {
    std::uint64_t hits = 0;
    for (const QueryPose& p : w.Poses())
      hits += static_cast<std::uint64_t>(w.World().RaycastAll(p.origin, p.direction, w.hits, 80));
    return hits;
  });
}
BENCHMARK(BM_Physics1000RaysAllHits)->Unit(benchmark::kMicrosecond);

// A projectile's hit test: an oriented box (0.5 x 0.5 x 1 m) cast 20 m, every hit.
void BM_Physics1000BoxCastsAll(benchmark::State& state) {
  MeasureBatch(state, [](BattleWorld& w) {
    std::uint64_t hits = 0;
    for (const QueryPose& p : w.Poses()) {
      const Quat facing = Quat::LookRotation(p.direction, Vec3::Up());
      hits += static_cast<std::uint64_t>(
          w.World().BoxCastAll(p.origin, {0.25f, 0.25f, 0.5f}, p.direction, w.hits, facing, 20));
    }
    return hits;
  });
}
BENCHMARK(BM_Physics1000BoxCastsAll)->Unit(benchmark::kMicrosecond);

// A round shell's hit test: a 0.3 m sphere cast 20 m, every hit.
void BM_Physics1000SphereCastsAll(benchmark::State& state) {
  MeasureBatch(state, [](BattleWorld& w) {
    std::uint64_t hits = 0;
    for (const QueryPose& p : w.Poses())
      hits += static_cast<std::uint64_t>(w.World().SphereCastAll(p.origin, 0.3f, p.direction, w.hits, 20));
    return hits;
  });
}
BENCHMARK(BM_Physics1000SphereCastsAll)->Unit(benchmark::kMicrosecond);

// A blast: every collider within 5 m.
void BM_Physics1000SphereOverlaps(benchmark::State& state) {
  MeasureBatch(state, [](BattleWorld& w) {
    std::uint64_t hits = 0;
    for (const QueryPose& p : w.Poses())
      hits += static_cast<std::uint64_t>(w.World().OverlapSphere(p.origin, 5, w.colliders));
    return hits;
  });
}
BENCHMARK(BM_Physics1000SphereOverlaps)->Unit(benchmark::kMicrosecond);

// A clearance check: is anything within 1 m (the first collider found is enough).
void BM_Physics1000SphereChecks(benchmark::State& state) {
  MeasureBatch(state, [](BattleWorld& w) {
    std::uint64_t hits = 0;
    for (const QueryPose& p : w.Poses()) hits += w.World().CheckSphere(p.origin, 1) ? 1 : 0;
    return hits;
  });
}
BENCHMARK(BM_Physics1000SphereChecks)->Unit(benchmark::kMicrosecond);

// A blast's fall-off: the nearest point of a building to each pose (found: the points outside
// the building, which are all of them unless a pose stands inside one).
void BM_Physics1000ClosestPoints(benchmark::State& state) {
  MeasureBatch(state, [](BattleWorld& w) {
    std::uint64_t outside = 0;
    const std::vector<Collider*>& boxes = w.Boxes();
    for (std::size_t i = 0; i < w.Poses().size(); ++i) {
      const Vec3 from = w.Poses()[i].origin;
      outside += boxes[i % boxes.size()]->ClosestPoint(from) != from ? 1 : 0;
    }
    return outside;
  });
}
BENCHMARK(BM_Physics1000ClosestPoints)->Unit(benchmark::kMicrosecond);

// One fixed step: the 300 soldiers moved, the world stepped, contacts compared and delivered.
void BM_PhysicsStep(benchmark::State& state) {
  auto w = std::make_unique<BattleWorld>();
  if (!w->Complete()) {
    state.SkipWithError("the world does not hold every body and collider");
    return;
  }
  for (int i = 0; i < kWarmUpFrames; ++i) {
    w->Walk();
    w->World().Step(kPhysicsStep);
    w->World().DeliverEvents();
  }
  std::uint64_t touching = 0;
  MeasureFrames(
      state,
      [&] {
        w->Walk();
        w->World().Step(kPhysicsStep);
        w->World().DeliverEvents();
        touching += static_cast<std::uint64_t>(w->World().TouchingPairCount());
      },
      [&] { return touching; }, {.allocations = "allocs_per_step", .work = "touching_pairs"});
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Ember::Bench
