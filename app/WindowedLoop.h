#pragma once
// The windowed frame loop of a run: the headless loop's order (the scenario's steps, a quit, the
// frame limit, then the frame), each frame drawn and shown through Ember::WindowLoop, the loop the
// window benchmarks time. Frames take the wall time they took, and the player can close the
// window. A screenshot run steps 1/60 s like a headless one, so frame N's picture is the same on
// every machine; its picture is frame N, captured before it is shown, or the state the run ended
// in when a scenario or a quit ended it first.
#include <optional>

#include "app/HeadlessLoop.h"
#include "engine/window/PixelImage.h"

namespace Ember {
class Engine;
class GameWindow;
}  // namespace Ember

namespace Vesmark::App {

class ScenarioRunner;

// `shot`: none for a run without a screenshot.
HeadlessRunResult RunWindowed(Ember::Engine& engine, Ember::GameWindow& window, ScenarioRunner* scenario,
                              std::optional<long long> maxFrames, std::optional<Ember::PixelImage>* shot);

}  // namespace Vesmark::App
