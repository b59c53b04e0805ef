// What navigation costs the battle: one crowd step of 100 and of 300 walking agents, and building
// the mesh of a 100 m and a 200 m level from their colliders (ground plus about 500 blocks), as
// the level does when it starts, plus the periodic update after one block has moved. Each reports
// its heap allocations, Recast's and Detour's own included (LibraryAllocations.cpp): a crowd step
// is a steady frame's work and should make none; builds and updates are not, and say how many.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/Measure.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"

namespace Ember::Bench {
namespace {

constexpr int kBlocks = 500;
constexpr int kGroundLayer = 0;
constexpr int kBuildingLayer = 9;

// A square level `size` metres wide: a ground slab and kBlocks buildings of 1 to 4 m, placed by
// a fixed seed so every run times the same level.
struct Level {
  explicit Level(float size) : size(size) {
    GameObject* ground = engine.CreateObject("Ground");
    ground->SetLayer(kGroundLayer);
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {size, 1, size};
    Random random(7);
    const float half = size * 0.5f - 3;
    for (int i = 0; i < kBlocks; ++i) {
      GameObject* block = engine.CreateObject("Block " + std::to_string(i));
      block->SetLayer(kBuildingLayer);
      const Vec3 blockSize{random.Range(1.0f, 4.0f), random.Range(1.0f, 6.0f), random.Range(1.0f, 4.0f)};
      block->GetTransform().SetPosition({random.Range(-half, half), blockSize.y * 0.5f, random.Range(-half, half)});
      block->GetTransform().SetEulerAngles({0, random.Range(0.0f, 90.0f), 0});
      block->AddComponent<BoxCollider>()->size = blockSize;
      blocks.push_back(block);
    }
    surface = engine.CreateObject("Navigation")->AddComponent<NavMeshSurface>();
    surface->layerMask = (1u << kGroundLayer) | (1u << kBuildingLayer);
    surface->walkableLayerMask = 1u << kGroundLayer;
  }

  Vec3 RandomPoint(Random& random) const {
    const float half = size * 0.5f - 3;
    return {random.Range(-half, half), 0, random.Range(-half, half)};
  }

  Engine engine;
  float size;
  std::vector<GameObject*> blocks;
  NavMeshSurface* surface = nullptr;
};

void BM_NavigationBuild(benchmark::State& state) {
  Level level(static_cast<float>(state.range(0)));
  std::uint64_t polygons = 0;
  bool built = true;
  MeasureFrames(
      state,
      [&] {
        built = built && level.surface->BuildNavMesh();
        if (built) polygons += static_cast<std::uint64_t>(level.surface->Data()->PolygonCount());
      },
      [&] { return polygons; }, {.allocations = "allocs_per_build", .work = "polygons"});
  if (!built) {
    state.SkipWithError("the level built no mesh");
    return;
  }
  state.counters["tiles"] = level.surface->Data()->TileCount();
}
BENCHMARK(BM_NavigationBuild)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The battle's periodic refresh: one block has fallen over since the last update.
void BM_NavigationUpdateAfterOneBlockMoved(benchmark::State& state) {
  Level level(static_cast<float>(state.range(0)));
  if (!level.surface->BuildNavMesh()) {
    state.SkipWithError("the level built no mesh");
    return;
  }
  Transform& moved = level.blocks.front()->GetTransform();
  const Vec3 home = moved.Position();
  bool away = false;
  // mesh_changes: how often the update changed the mesh (1 per update: it really rebuilt tiles).
  const std::uint64_t versionBefore = level.surface->Data()->Version();
  MeasureFrames(
      state,
      [&] {
        away = !away;
        moved.SetPosition(away ? home + Vec3{3, 0, 0} : home);
        level.surface->UpdateNavMesh();
      },
      [&] { return level.surface->Data()->Version() - versionBefore; },
      {.allocations = "allocs_per_update", .work = "mesh_changes"});
}
BENCHMARK(BM_NavigationUpdateAfterOneBlockMoved)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Soldiers as the battle has them: a kinematic body, a capsule and an agent, each walking to a
// random point and given a new one when it gets there.
void BM_CrowdStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Level level(100);
  if (!level.surface->BuildNavMesh()) {
    state.SkipWithError("the level built no mesh");
    return;
  }
  Random random(11);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    GameObject* o = level.engine.CreateObject("Soldier " + std::to_string(i));
    o->SetLayer(10);
    auto hit = level.surface->Data()->SamplePosition(level.RandomPoint(random), 10);
    o->GetTransform().SetPosition(hit ? hit->position : Vec3{});
    o->AddComponent<Rigidbody>()->isKinematic = true;
    o->AddComponent<CapsuleCollider>();
    agents.push_back(o->AddComponent<NavMeshAgent>());
  }
  NavigationWorld& world = level.engine.GetModule<NavigationWorld>();
  auto retarget = [&] {
    for (NavMeshAgent* a : agents)
      if (!a->HasPath() || (a->GetTransform().Position() - a->Destination()).Length() < 1)
        a->SetDestination(level.RandomPoint(random));
  };
  retarget();
  for (int i = 0; i < kWarmUpFrames; ++i) world.Step(static_cast<float>(kFrame));
  if (world.AgentsOnMesh() != count) {
    state.SkipWithError("not every agent stands on the mesh");
    return;
  }
  if (!CounterInstalled()) {
    state.SkipWithError("the counting operator new is not linked in");
    return;
  }
  int steps = 0;
  std::uint64_t moving = 0;
  std::uint64_t allocations = 0;  // of the steps only: new destinations are not the step's work
  for (auto _ : state) {
    const std::uint64_t before = AllocationCount();
    world.Step(static_cast<float>(kFrame));
    allocations += AllocationCount() - before;
    if (++steps % 60 == 0) {
      state.PauseTiming();
      for (NavMeshAgent* a : agents) moving += a->Velocity().Length() > 0.5f ? 1 : 0;
      retarget();
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["agents_moving"] =
      benchmark::Counter(static_cast<double>(moving) / std::max(1, steps / 60), benchmark::Counter::kDefaults);
}
BENCHMARK(BM_CrowdStep)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Ember::Bench
