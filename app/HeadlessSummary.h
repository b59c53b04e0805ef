#pragma once
// The lines a headless run ends with, for the person who started it: what it played (the scene
// reached, frames, game seconds and why it ended), where the player stopped (a dialog waiting
// for an answer, the controls a finger can reach, or none) and how to see it.
#include <string>

#include "app/HeadlessLoop.h"

namespace Ember {
class Engine;
}

namespace Vesmark::App {

class ScreenReader;

struct HeadlessSummaryFacts {
  HeadlessRunResult result;
  bool scenario = false;  // the run followed a scenario
};

std::string HeadlessSummary(Ember::Engine& engine, const ScreenReader& screen, const HeadlessSummaryFacts& facts);

}  // namespace Vesmark::App
