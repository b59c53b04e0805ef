/*
 * Builds the closing text of a headless run from the recorded run result, the live engine and what
 * the screen reader finds there. The result supplies the frame count and the reason for the end,
 * while time, scene and controls are read at the moment of the call. Call it while the engine is
 * still in the state the run ended in.
 */
#include "app/HeadlessSummary.h"

#include <fmt/format.h>

#include "app/ScreenReading.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"

namespace Vesmark::App {

namespace {

const char* EndText(RunEnd end) {
  switch (end) {
    case RunEnd::FrameLimit:
      return "ended at its frame limit";
    case RunEnd::ScenarioFinished:
      return "the scenario passed";
    case RunEnd::ScenarioFailed:
      return "the scenario failed";
    case RunEnd::QuitRequested:
      return "the game quit";
  }
  // The switch covers each enumerator, so only a value outside RunEnd gets here.
  return "ended";
}

// Quotes each control by its text, or by its path when it has none, so that an unlabelled control
// can still be told apart. An empty list gives an empty string.
std::string Choices(const std::vector<ScreenControl>& controls) {
  std::string out;
  for (const ScreenControl& c : controls) {
    if (!out.empty()) out += ", ";
    out += c.text.empty() ? fmt::format("\"{}\" (no text)", c.path) : fmt::format("\"{}\"", c.text);
  }
  return out;
}

}  // namespace

std::string HeadlessSummary(Ember::Engine& engine, const ScreenReader& screen, const HeadlessSummaryFacts& facts) {
  const long long frames = facts.result.frames;
  std::string out = fmt::format("vesmark: played {} frame{} headless, {:.1f} s of game time; {}\n", frames,
                                frames == 1 ? "" : "s", engine.GetTime().TimeSinceStart(), EndText(facts.result.end));
  out += fmt::format("  scene:      {}\n", engine.ActiveScene().Name());
  // A waiting dialog takes precedence: the reachable controls are looked up only when there is
  // none.
  if (auto dialog = screen.WaitingDialog(engine)) {
    out += fmt::format("  stopped at: the dialog \"{}\", waiting for a choice: {}\n", dialog->path,
                       Choices(dialog->choices));
    out +=
        "              (a person answers it in a window; headless, a scenario does: --scenario FILE,\n"
        "              see docs/SCENARIOS.md)\n";
  } else if (auto controls = screen.ReachableControls(engine); !controls.empty()) {
    out += fmt::format("  stopped at: no dialog; a finger can press {}\n", Choices(controls));
  } else {
    out += "  stopped at: nothing on the screen takes a press\n";
  }
  // Without a scenario the hint carries the frame count, so a run of 600 frames suggests --frames
  // 600.
  if (facts.scenario)
    out += "  to see it:  add --screenshot FILE to the command (without --headless) for a picture of the end\n";
  else
    out += fmt::format(
        "  to see it:  add --screenshot FILE --frames {} to the command (without --headless) for a "
        "picture of that frame\n",
        frames);
  return out;
}

}  // namespace Vesmark::App
