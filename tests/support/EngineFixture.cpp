/*
 * Steps an engine by whole frames and keeps the list of resets that clear process-wide state
 * between tests. Time in seconds is turned into a frame count first, so it goes through the same
 * loop as a plain count.
 */
#include "tests/support/EngineFixture.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"

namespace Ember::Testing {

int FramesFor(double seconds, double dt) {
  // Written as a negation so that NaN also gives 0.
  if (!(seconds > 0)) return 0;
  return static_cast<int>(std::ceil(seconds / dt - 1e-9));
}

void RunFrames(Engine& engine, int count, double dt) {
  for (int i = 0; i < count; ++i) engine.Tick(dt);
}

void RunSeconds(Engine& engine, double seconds, double dt) { RunFrames(engine, FramesFor(seconds, dt), dt); }

void WatchFrames(Engine& engine, int count, const std::function<void()>& afterEach, double dt) {
  for (int i = 0; i < count; ++i) {
    engine.Tick(dt);
    afterEach();
  }
}

// A return of `limit` is ambiguous: `done` held on the last frame, or never.
int RunUntil(Engine& engine, const std::function<bool()>& done, int limit, double dt) {
  for (int frame = 1; frame <= limit; ++frame) {
    engine.Tick(dt);
    if (done()) return frame;
  }
  return limit;
}

namespace {

std::vector<StateReset>& Resets() {
  // Made on first use, so registration works even during static initialisation.
  static std::vector<StateReset> resets;
  return resets;
}

}  // namespace

void AddStateReset(StateReset reset) {
  for (StateReset known : Resets())
    if (known == reset) return;
  Resets().push_back(reset);
}

void ResetProcessState() {
  // The layers above first: their state may hold what the engine's part is about to forget.
  for (auto it = Resets().rbegin(); it != Resets().rend(); ++it) (*it)();
  ComponentRegistry::Global().Clear();
}

}  // namespace Ember::Testing
