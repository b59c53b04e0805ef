// The cost of one engine frame under the loads the game puts on it, and how many heap
// allocations a steady frame makes. Each benchmark builds its scene, runs warm-up frames so every
// Start has run and every list has grown to its working size, then times Engine::Tick.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/Measure.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Scheduler.h"

namespace Ember::Bench {
namespace {

// Work small enough that the frame's own bookkeeping dominates, but observable, so the calls
// cannot be dropped.
class Spinner : public Component {
  EMBER_COMPONENT(Spinner)
 public:
  std::uint64_t updates = 0;
  void Update() override { ++updates; }
};

class Beat : public Component {
  EMBER_COMPONENT(Beat)
 public:
  std::uint64_t beats = 0;
  void Start() override {
    InvokeRepeating("Beat", 0, static_cast<float>(kFrame), [this] { ++beats; });
  }
};

class Looper : public Component {
  EMBER_COMPONENT(Looper)
 public:
  std::uint64_t steps = 0;
  void Start() override { StartCoroutine(Loop()); }

 private:
  Routine Loop() {
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  }
};

void BM_FrameWithUpdateHooks(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  std::vector<Spinner*> spinners;
  spinners.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    GameObject* o = engine.CreateObject("Spinner " + std::to_string(i));
    spinners.push_back(o->AddComponent<Spinner>());
  }
  for (int i = 0; i < kWarmUpFrames; ++i) engine.Tick(kFrame);
  if (engine.BehaviourCount() != count) {
    state.SkipWithError("the engine does not list every component as a behaviour");
    return;
  }
  MeasureFrames(
      state, [&] { engine.Tick(kFrame); },
      [&] {
        std::uint64_t total = 0;
        for (const Spinner* s : spinners) total += s->updates;
        return total;
      });
}
BENCHMARK(BM_FrameWithUpdateHooks)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithInvokesAndRoutines(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  std::vector<Beat*> beats;
  std::vector<Looper*> loopers;
  for (int i = 0; i < count; ++i) {
    beats.push_back(engine.CreateObject("Beat " + std::to_string(i))->AddComponent<Beat>());
    loopers.push_back(engine.CreateObject("Looper " + std::to_string(i))->AddComponent<Looper>());
  }
  // The calls are scheduled in the first frame's Start and first fire in that frame. Half a
  // frame then puts every due time half a frame behind the clock, so the float repeat interval,
  // a hair longer than the double frame time, never makes a call skip a frame during the run.
  engine.Tick(kFrame);
  engine.Tick(kFrame / 2);
  for (int i = 0; i < kWarmUpFrames; ++i) engine.Tick(kFrame);
  if (engine.GetScheduler().InvokeCount() != count || engine.GetScheduler().RoutineCount() != count) {
    state.SkipWithError("the delayed calls or routines did not all start");
    return;
  }
  MeasureFrames(
      state, [&] { engine.Tick(kFrame); },
      [&] {
        std::uint64_t total = 0;
        for (const Beat* b : beats) total += b->beats;
        for (const Looper* l : loopers) total += l->steps;
        return total;
      });
}
BENCHMARK(BM_FrameWithInvokesAndRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Ember::Bench
