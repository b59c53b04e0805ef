// A frame in which the pool recycles a volley of shots: each frame takes `count` objects from the
// pool, places them, runs the frame, and returns them all. After the warm-up every object is a
// recycled one, so this is the steady cost of shooting.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/Measure.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/runtime/Engine.h"

namespace Ember::Bench {
namespace {

class BenchShot : public Component {
  EMBER_COMPONENT(BenchShot)
 public:
  static inline std::uint64_t enables = 0;
  void OnEnable() override { ++enables; }
  void Update() override { GetTransform().SetLocalPosition(GetTransform().LocalPosition() + Vec3::Forward()); }
};

void BM_FramePoolRecycle(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ComponentRegistry::Global().Register<BenchShot>();
  Engine engine(EngineOptions{.contentDir = VESMARK_BENCH_DATA_DIR});
  auto* pool = engine.CreateObject("Pools")->AddComponent<ObjectPool>();
  if (!pool->Prewarm("Bench Shot", count)) {
    state.SkipWithError("the benchmark template did not load");
    return;
  }
  std::vector<GameObject*> volley;
  volley.reserve(static_cast<std::size_t>(count));
  auto frame = [&] {
    for (int i = 0; i < count; ++i)
      volley.push_back(pool->Spawn("Bench Shot", Vec3(static_cast<float>(i), 0, 0), Quat::Identity()));
    engine.Tick(kFrame);
    for (GameObject* shot : volley) pool->Despawn(shot);
    volley.clear();
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  if (pool->IdleCount("Bench Shot") != count) {
    state.SkipWithError("the pool made new objects after the warm-up");
    return;
  }
  MeasureFrames(state, frame, [] { return BenchShot::enables; });
}
BENCHMARK(BM_FramePoolRecycle)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Ember::Bench
