#include "app/HeadlessLoop.h"

#include <fmt/format.h>

#include <cassert>

#include "app/Scenario.h"
#include "engine/runtime/Engine.h"

namespace Vesmark::App {

HeadlessRunResult RunHeadless(Ember::Engine& engine, ScenarioRunner* scenario, std::optional<long long> maxFrames) {
  assert((scenario || maxFrames) && "a headless run needs a frame limit or a scenario to end it");
  HeadlessRunResult result;
  for (;;) {
    // Steps see the state the previous frame left and act before this frame runs.
    if (scenario) {
      ScenarioState state = scenario->Advance(engine);
      if (state == ScenarioState::Finished) {
        result.end = RunEnd::ScenarioFinished;
        return result;
      }
      if (state == ScenarioState::Failed) {
        result.end = RunEnd::ScenarioFailed;
        return result;
      }
    }
    if (engine.QuitRequested()) {
      if (scenario) scenario->Abort("the game quit before the step finished");
      result.end = scenario ? RunEnd::ScenarioFailed : RunEnd::QuitRequested;
      return result;
    }
    if (maxFrames && result.frames >= *maxFrames) {
      if (scenario) scenario->Abort(fmt::format("the run reached its frame limit ({} frames) first", *maxFrames));
      result.end = scenario ? RunEnd::ScenarioFailed : RunEnd::FrameLimit;
      return result;
    }
    engine.Tick(kHeadlessFrameSeconds);
    ++result.frames;
  }
}

}  // namespace Vesmark::App
