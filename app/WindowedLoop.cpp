/*
 * Shows frames until the window closes or a hook stops the loop, then turns the cause into a run
 * result. RunHooks checks the end conditions before each tick and captures the limit frame before
 * it is presented. Asking for a screenshot also switches the loop to a fixed time step.
 */
#include "app/WindowedLoop.h"

#include "app/Scenario.h"
#include "engine/window/GameWindow.h"
#include "engine/window/WindowLoop.h"

namespace Vesmark::App {

namespace {

struct RunHooks final : Ember::WindowFrameHooks {
  RunHooks(Ember::Engine& e, Ember::GameWindow& w, const Ember::WindowLoop& l, ScenarioRunner* s,
           std::optional<long long> m, std::optional<Ember::PixelImage>* p)
      : engine(e), window(w), loop(l), scenario(s), maxFrames(m), shot(p) {}

  bool BeforeTick() override {
    // The reason is stored because the return value can only say stop or go on; RunWindowed reads
    // it afterwards.
    end = RunEndBeforeFrame(engine, scenario, loop.Frames(), maxFrames);
    return !end;
  }
  void BeforePresent() override {
    if (shot && maxFrames && loop.Frames() == *maxFrames) *shot = window.Capture();
  }

  Ember::Engine& engine;
  Ember::GameWindow& window;
  const Ember::WindowLoop& loop;
  ScenarioRunner* scenario;
  std::optional<long long> maxFrames;
  std::optional<Ember::PixelImage>* shot;
  std::optional<RunEnd> end;
};

}  // namespace

HeadlessRunResult RunWindowed(Ember::Engine& engine, Ember::GameWindow& window, ScenarioRunner* scenario,
                              std::optional<long long> maxFrames, std::optional<Ember::PixelImage>* shot) {
  Ember::WindowLoopOptions options;
  if (shot) options.fixedStep = kHeadlessFrameSeconds;
  Ember::WindowLoop loop(engine, window, options);
  // Comes after the loop because the hooks keep a reference to it and read its frame count.
  RunHooks hooks(engine, window, loop, scenario, maxFrames, shot);
  HeadlessRunResult result;
  Ember::WindowFrameEnd frame = Ember::WindowFrameEnd::Shown;
  while (frame == Ember::WindowFrameEnd::Shown) frame = loop.Frame(&hooks);
  if (frame == Ember::WindowFrameEnd::Closed) {
    // Closing the window during a scenario counts as a failure, while without one it is an
    // ordinary quit.
    if (scenario) scenario->Abort("the window was closed before the step finished");
    result.end = scenario ? RunEnd::ScenarioFailed : RunEnd::QuitRequested;
  } else {
    // Relies on BeforeTick having stopped the loop, since nothing else sets this value.
    result.end = *hooks.end;
  }
  result.frames = loop.Frames();
  // Ended some other way (the scenario, a quit): draw the state it ended in once more.
  if (shot && !*shot) {
    window.Draw();
    *shot = window.Capture();
  }
  return result;
}

}  // namespace Vesmark::App
