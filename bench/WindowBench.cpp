// Frame time of the window on the software renderer (llvmpipe through SDL's offscreen driver):
// a scene of 200 lit primitive objects and 50 labels at 540 x 960, one frame of the loop the game
// runs (WindowLoop::Frame: events, tick, drawing, showing with the GPU at most a frame behind).
// Goal: under 8 ms and no allocation a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchWindow.h"
#include "bench/Measure.h"
#include "engine/camera/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/GameWindow.h"
#include "engine/window/WindowLoop.h"

namespace Ember {
namespace {

void BuildScene(Engine& engine) {
  GameObject* camera = engine.CreateObject("Main Camera");
  camera->SetTag(kMainCameraTag);
  camera->GetTransform().SetPosition({0, 12, -30});
  camera->GetTransform().LookAt({0, 0, 0});
  camera->AddComponent<Camera>();
  GameObject* sun = engine.CreateObject("Sun");
  sun->GetTransform().SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>();
  for (int i = 0; i < 200; ++i) {
    GameObject* o = engine.CreateObject("Shape " + std::to_string(i));
    o->GetTransform().SetPosition({static_cast<float>(i % 20 - 10) * 1.5f, 0, static_cast<float>(i / 20 - 5) * 2.0f});
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(static_cast<PrimitiveMesh>(i % 4));
    r->SetColor({0.2f + 0.04f * static_cast<float>(i % 20), 0.5f, 0.8f - 0.07f * static_cast<float>(i / 20), 1});
  }
  RectTransform& canvas = CreateUiObject(engine, "Canvas");
  canvas.GetGameObject().AddComponent<Canvas>();
  for (int i = 0; i < 50; ++i) {
    RectTransform& rect = CreateUiObject(engine, "Label " + std::to_string(i), &canvas.GetGameObject());
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetSizeDelta({520, 70});
    rect.SetAnchoredPosition({20 + static_cast<float>(i % 2) * 540, -20 - static_cast<float>(i / 2) * 74});
    auto* label = rect.GetGameObject().AddComponent<Label>();
    label->SetFontSize(40);
    label->SetText("得分 <color=#FFD700>" + std::to_string(1000 + i * 37) + "</color> 击毁 " + std::to_string(i));
  }
}

void BM_WindowFrame200Shapes50Labels(benchmark::State& state) {
  Engine engine;
  auto window = Bench::OpenBenchWindow(engine, state);
  if (!window) return;
  BuildScene(engine);
  WindowLoop loop(engine, *window);
  for (int i = 0; i < Bench::kWarmUpFrames; ++i) loop.Frame();  // the glyphs go into the atlas
  long long drawn = 0;                                          // meshes and labels
  bool shown = true;
  Bench::MeasureFrames(
      state,
      [&] {
        shown = shown && loop.Frame() == WindowFrameEnd::Shown;
        drawn += window->Stats().meshes + window->Stats().labels;
      },
      [&] { return static_cast<std::uint64_t>(drawn); });
  if (!shown) state.SkipWithError("the window closed during the run");
  state.SetLabel(window->RendererName());
  state.counters["meshes"] = window->Stats().meshes;
  state.counters["glyphs"] = window->Stats().glyphs;
  state.counters["batchDraws"] = window->Stats().batchDrawCalls;
}
BENCHMARK(BM_WindowFrame200Shapes50Labels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Ember
