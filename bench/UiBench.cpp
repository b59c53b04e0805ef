// A steady frame of a UI page: a scrolling list's content of 24 rows, each a name, a value with
// a rich-text colour and a button with its caption, in layout groups sized by a fitter (72 labels,
// 24 buttons). Nothing on it changes, so a frame should lay out nothing and allocate nothing
// (goal: 0 allocations per frame, 0 layout rebuilds). Headless, each frame also asks every label
// for its drawn lines, as the window's renderer does; in the window the frame is the game's own
// (WindowLoop::Frame), drawn at 540 x 960 on the software renderer (llvmpipe through SDL's
// offscreen driver), the GPU at most a frame behind.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchWindow.h"
#include "bench/Measure.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "engine/window/GameWindow.h"
#include "engine/window/WindowLoop.h"

namespace Ember::Bench {
namespace {

constexpr int kRows = 24;

Label& AddLabel(Engine& engine, GameObject& parent, const std::string& name, const std::string& text, int size) {
  RectTransform& rect = CreateUiObject(engine, name, &parent);
  auto* label = rect.GetGameObject().AddComponent<Label>();
  label->SetFontSize(size);
  label->SetText(text);
  label->raycastTarget = false;
  return *label;
}

// The page's labels, for the headless frame's reading of them.
std::vector<Label*> BuildPage(Engine& engine) {
  std::vector<Label*> labels;
  RectTransform& canvas = CreateUiObject(engine, "Canvas");
  canvas.GetGameObject().AddComponent<Canvas>();
  RectTransform& list = CreateUiObject(engine, "List", &canvas.GetGameObject());
  list.SetAnchors({0, 1}, {1, 1});
  list.SetPivot({0.5f, 1});
  list.SetSizeDelta({-40, 0});
  auto* column = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
  column->spacing = 12;
  column->childForceExpandHeight = false;
  list.GetGameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < kRows; ++i) {
    RectTransform& row = CreateUiObject(engine, "Row " + std::to_string(i), &list.GetGameObject());
    auto* cells = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    cells->spacing = 20;
    cells->childForceExpandWidth = false;
    row.GetGameObject().AddComponent<LayoutElement>()->preferredHeight = 64;
    row.GetGameObject().AddComponent<Image>()->color = {0.1f, 0.15f, 0.2f, 1};
    labels.push_back(&AddLabel(engine, row.GetGameObject(), "Name", "武器 " + std::to_string(i + 1) + " 级", 36));
    labels.push_back(&AddLabel(engine, row.GetGameObject(), "Value",
                               "攻击 <color=#FFD700>" + std::to_string(1200 + i * 35) + "</color>", 36));
    RectTransform& button = CreateUiObject(engine, "Upgrade", &row.GetGameObject());
    button.GetGameObject().AddComponent<Image>()->color = {0.9f, 0.45f, 0.1f, 1};
    button.GetGameObject().AddComponent<Button>();
    button.GetGameObject().AddComponent<LayoutElement>()->preferredWidth = 220;
    Label& caption = AddLabel(engine, button.GetGameObject(), "Caption", "升级", 36);
    RectTransform* captionRect = caption.GetRectTransform();
    captionRect->SetAnchors({0, 0}, {1, 1});
    captionRect->SetSizeDelta({0, 0});
    caption.SetAlignment(TextAnchor::MiddleCenter);
    labels.push_back(&caption);
  }
  return labels;
}

void ReportPage(benchmark::State& state, const UiModule& ui, long long rebuildsBefore) {
  state.counters["rebuilds_per_frame"] = benchmark::Counter(
      static_cast<double>(ui.LayoutRebuildCount() - rebuildsBefore), benchmark::Counter::kAvgIterations);
  state.counters["labels"] = 3 * kRows;
  state.counters["buttons"] = kRows;
}

void BM_UiSteadyPage(benchmark::State& state) {
  Engine engine;
  const std::vector<Label*> labels = BuildPage(engine);
  UiModule& ui = engine.GetModule<UiModule>();
  std::uint64_t linesRead = 0;
  auto frame = [&] {
    engine.Tick(kFrame);
    for (const Label* label : labels) linesRead += label->Layout().lines.size();
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  if (ui.LayoutRebuildCount() == 0) {
    state.SkipWithError("the page was never laid out");
    return;
  }
  const long long rebuilds = ui.LayoutRebuildCount();
  MeasureFrames(state, frame, [&] { return linesRead; });
  ReportPage(state, ui, rebuilds);
}
BENCHMARK(BM_UiSteadyPage)->Unit(benchmark::kMicrosecond);

void BM_UiSteadyPageInWindow(benchmark::State& state) {
  Engine engine;
  auto window = Bench::OpenBenchWindow(engine, state);
  if (!window) return;
  BuildPage(engine);
  UiModule& ui = engine.GetModule<UiModule>();
  // The loop the game runs, stepping the headless frame's 1/60 s so both pages see the same time.
  WindowLoop loop(engine, *window, {.fixedStep = kFrame});
  for (int i = 0; i < kWarmUpFrames; ++i) loop.Frame();
  const long long rebuilds = ui.LayoutRebuildCount();
  const long long shaped = window->Stats().stringsShaped;
  std::uint64_t glyphs = 0;
  MeasureFrames(
      state,
      [&] {
        loop.Frame();
        glyphs += static_cast<std::uint64_t>(window->Stats().glyphs);
      },
      [&] { return glyphs; });
  ReportPage(state, ui, rebuilds);
  state.counters["shaped_per_frame"] = benchmark::Counter(static_cast<double>(window->Stats().stringsShaped - shaped),
                                                          benchmark::Counter::kAvgIterations);
  state.SetLabel(window->RendererName());
}
BENCHMARK(BM_UiSteadyPageInWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Ember::Bench
