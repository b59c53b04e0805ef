#pragma once
// The headless frame loop: a fixed frame time, no sleeping, so a run takes as long as the
// computer needs and its result depends only on the seed and the inputs.
#include <optional>

namespace Ember {
class Engine;
}

namespace Vesmark::App {

class ScenarioRunner;

// Every headless frame is this long in wall time.
inline constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

enum class RunEnd { FrameLimit, ScenarioFinished, ScenarioFailed, QuitRequested };

struct HeadlessRunResult {
  long long frames = 0;  // engine ticks run
  RunEnd end = RunEnd::FrameLimit;
};

// Runs frames until `maxFrames` ticks have run, the scenario has finished or failed, or the
// engine requests quit. Each frame the scenario's steps run first, then the engine ticks; after
// the last tick the scenario gets one more turn, so a step satisfied by the final frame counts.
// A scenario still running when the frame limit ends the run fails with that reason; a quit is
// the scenario's to judge (ScenarioRunner::Advance).
// Without a scenario and without `maxFrames` it would never end: that is a caller's bug.
HeadlessRunResult RunHeadless(Ember::Engine& engine, ScenarioRunner* scenario, std::optional<long long> maxFrames);

// The checks every frame loop makes before its next tick, in the order the headless loop
// defines: the scenario's steps, a quit request, the frame limit. None: run another frame.
std::optional<RunEnd> RunEndBeforeFrame(Ember::Engine& engine, ScenarioRunner* scenario, long long framesRun,
                                        std::optional<long long> maxFrames);

}  // namespace Vesmark::App
