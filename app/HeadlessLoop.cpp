/*
 * Ticks an engine with a constant time step until one of the end checks gives a result. The loop
 * asks the checks before each tick, and that same call moves the scenario on, so a loop that skips
 * it also stops the scenario. The scenario and the frame limit may each be missing, but not both.
 */
#include "app/HeadlessLoop.h"

#include <fmt/format.h>

#include <cassert>

#include "app/Scenario.h"
#include "engine/runtime/Engine.h"

namespace Vesmark::App {

std::optional<RunEnd> RunEndBeforeFrame(Ember::Engine& engine, ScenarioRunner* scenario, long long framesRun,
                                        std::optional<long long> maxFrames) {
  // Steps see the state the previous frame left and act before this frame runs.
  if (scenario) {
    ScenarioState state = scenario->Advance(engine);
    if (state == ScenarioState::Finished) return RunEnd::ScenarioFinished;
    if (state == ScenarioState::Failed) return RunEnd::ScenarioFailed;
  }
  if (engine.QuitRequested()) {
    if (scenario) scenario->Abort("the game quit before the step finished");
    return scenario ? RunEnd::ScenarioFailed : RunEnd::QuitRequested;
  }
  // The scenario has had its turn by now, so a limit of 10 gives it eleven turns, at frame counts
  // 0 to 10, for ten ticks. A limit of 0 ends the run without a tick.
  if (maxFrames && framesRun >= *maxFrames) {
    if (scenario) scenario->Abort(fmt::format("the run reached its frame limit ({} frames) first", *maxFrames));
    return scenario ? RunEnd::ScenarioFailed : RunEnd::FrameLimit;
  }
  return std::nullopt;
}

HeadlessRunResult RunHeadless(Ember::Engine& engine, ScenarioRunner* scenario, std::optional<long long> maxFrames) {
  assert((scenario || maxFrames) && "a headless run needs a frame limit or a scenario to end it");
  HeadlessRunResult result;
  for (;;) {
    if (auto end = RunEndBeforeFrame(engine, scenario, result.frames, maxFrames)) {
      result.end = *end;
      return result;
    }
    engine.Tick(kHeadlessFrameSeconds);
    ++result.frames;
  }
}

}  // namespace Vesmark::App
