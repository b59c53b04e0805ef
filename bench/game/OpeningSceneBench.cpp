// The shipped opening scene (the consent dialog of a first launch) in the window on the software
// renderer (llvmpipe through SDL's offscreen driver), through the loop the game runs
// (WindowLoop::Frame: events, tick, drawing, showing with the GPU at most a frame behind).
//   BM_WindowFrameOpeningScene: one frame at 540 x 960. Goal: under 8 ms and no allocation.
//   BM_WindowLoopMemoryOpeningScene: 3,000 frames at 540 x 960, a window run of nearly a minute
//     at 60 Hz; the resident memory at the end and its growth from frame 500 on (until then the
//     driver's threads still touch memory for the first time, by a varying few MB). Goal: flat
//     (growth within a few MB, whatever the run's length).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "bench/BenchWindow.h"
#include "bench/Measure.h"
#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/window/GameWindow.h"
#include "engine/window/WindowLoop.h"
#include "game/foundation/open/OpenComponents.h"
#include "game/foundation/open/OpenManager.h"
#include "game/foundation/sdk/SDKComponents.h"
#include "game/foundation/sdk/SDKManager.h"
#include "game/foundation/tween/TweenComponents.h"
#include "game/foundation/ui/UIKitComponents.h"

namespace {

constexpr int kMemoryRunFrames = 3000;
constexpr int kMemorySettledFrame = 500;

// The opening scene in an offscreen window of `size`, its dialog up and its glyphs in the atlas.
// The warm-up steps a fixed 1/60 s as a screenshot run does, so the dialog is up however fast
// the machine is; the measured frames then take their wall time, as a player's do.
struct OpeningWindow {
  explicit OpeningWindow(Ember::Vec2 size) : engine(Ember::EngineOptions{1, VESMARK_CONTENT_DIR}) {
    Ember::WindowOptions options;
    options.size = size;
    options.vsync = false;
    window = Ember::GameWindow::Open(engine, options, error);
    if (!window) return;
    if (!engine.Scenes().LoadScene("SC Opening")) {
      error = "the opening scene did not load";
      window.reset();
      return;
    }
    Ember::WindowLoop warmUp(engine, *window, {.fixedStep = Ember::Bench::kFrame});
    for (int i = 0; i < Ember::Bench::kWarmUpFrames; ++i) warmUp.Frame();
    loop.emplace(engine, *window);
  }

  Ember::LogCapture quiet;
  Ember::Engine engine;
  std::string error;
  std::unique_ptr<Ember::GameWindow> window;
  std::optional<Ember::WindowLoop> loop;
};

void Prepare() {
  Ember::Bench::UseOffscreenDrivers();
  auto& registry = Ember::ComponentRegistry::Global();
  Ember::RegisterEngineComponents(registry);
  Vesmark::RegisterSDKComponents(registry);
  Vesmark::RegisterTweenComponents(registry);
  Vesmark::RegisterUIKitComponents(registry);
  Vesmark::RegisterOpenComponents(registry);
}

void BM_WindowFrameOpeningScene(benchmark::State& state) {
  Prepare();
  OpeningWindow w(Ember::Vec2{540, 960});
  if (!w.window) {
    state.SkipWithError(("no window: " + w.error).c_str());
    return;
  }
  long long labels = 0;
  bool shown = true;
  Ember::Bench::MeasureFrames(
      state,
      [&] {
        shown = shown && w.loop->Frame() == Ember::WindowFrameEnd::Shown;
        labels += w.window->Stats().labels;
      },
      [&] { return static_cast<std::uint64_t>(labels); });
  if (!shown) state.SkipWithError("the window closed during the run");
  state.SetLabel(w.window->RendererName());
  state.counters["glyphs"] = w.window->Stats().glyphs;
}
BENCHMARK(BM_WindowFrameOpeningScene)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowLoopMemoryOpeningScene(benchmark::State& state) {
  Prepare();
  OpeningWindow w(Ember::Vec2{540, 960});
  if (!w.window) {
    state.SkipWithError(("no window: " + w.error).c_str());
    return;
  }
  double start = 0, end = 0;
  for (auto _ : state) {
    for (int i = 0; i < kMemoryRunFrames; ++i) {
      if (i == kMemorySettledFrame) start = Ember::Bench::ResidentMegabytes();
      if (w.loop->Frame() != Ember::WindowFrameEnd::Shown) {
        state.SkipWithError("the window closed during the run");
        return;
      }
    }
    end = Ember::Bench::ResidentMegabytes();
  }
  state.counters["frames"] = kMemoryRunFrames;
  state.counters["rss_end_mb"] = end;
  state.counters["rss_growth_mb"] = end - start;
  state.SetLabel(w.window->RendererName());
}
// One long run: the figure is the memory, not the time.
BENCHMARK(BM_WindowLoopMemoryOpeningScene)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
