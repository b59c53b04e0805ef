// Frame time of the shipped opening scene (the consent dialog of a first launch) in the window on
// the software renderer (llvmpipe through SDL's offscreen driver) at 540 x 960, engine tick and
// drawing included, the GPU waited for each frame. Goal: under 8 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/window/GameWindow.h"
#include "game/foundation/open/OpenComponents.h"
#include "game/foundation/open/OpenManager.h"
#include "game/foundation/sdk/SDKComponents.h"
#include "game/foundation/sdk/SDKManager.h"
#include "game/foundation/tween/TweenComponents.h"
#include "game/foundation/ui/UIKitComponents.h"

namespace {

void BM_WindowFrameOpeningScene(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Ember::LogCapture quiet;
  auto& registry = Ember::ComponentRegistry::Global();
  Ember::RegisterEngineComponents(registry);
  Vesmark::RegisterSDKComponents(registry);
  Vesmark::RegisterTweenComponents(registry);
  Vesmark::RegisterUIKitComponents(registry);
  Vesmark::RegisterOpenComponents(registry);
  Ember::Engine engine(Ember::EngineOptions{1, VESMARK_CONTENT_DIR});
  Ember::WindowOptions options;
  options.size = Ember::Vec2{540, 960};
  options.vsync = false;
  std::string error;
  auto window = Ember::GameWindow::Open(engine, options, error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  if (!engine.Scenes().LoadScene("SC Opening")) {
    state.SkipWithError("the opening scene did not load");
    return;
  }
  for (int i = 0; i < 90; ++i) engine.Tick(1.0 / 60.0);  // the dialog is up, its glyphs in the atlas
  for (auto _ : state) {
    window->PumpEvents();
    engine.Tick(1.0 / 60.0);
    window->Finish();
    window->Present();
  }
  state.SetLabel(window->RendererName());
  state.counters["glyphs"] = window->Stats().glyphs;
}
BENCHMARK(BM_WindowFrameOpeningScene)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
