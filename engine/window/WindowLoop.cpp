#include "engine/window/WindowLoop.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/window/GameWindow.h"

namespace Ember {

namespace {
// The first frame has no previous one to measure: it counts as one frame of a 60 Hz display.
constexpr double kFirstFrameSeconds = 1.0 / 60.0;
}  // namespace

WindowLoop::WindowLoop(Engine& engine, GameWindow& window, WindowLoopOptions options)
    : engine_(engine), window_(window), options_(options) {}

double WindowLoop::NextDelta() {
  if (options_.fixedStep) return *options_.fixedStep;
  const auto now = std::chrono::steady_clock::now();
  const double delta = last_ ? std::chrono::duration<double>(now - *last_).count() : kFirstFrameSeconds;
  last_ = now;
  return std::min(delta, options_.maxFrameSeconds);
}

WindowFrameEnd WindowLoop::Frame(WindowFrameHooks* hooks) {
  if (!window_.PumpEvents()) return WindowFrameEnd::Closed;
  if (hooks && !hooks->BeforeTick()) return WindowFrameEnd::Stopped;
  engine_.Tick(NextDelta());  // draws the frame in its Render stage
  ++frames_;
  if (hooks) hooks->BeforePresent();
  window_.Present();
  return WindowFrameEnd::Shown;
}

}  // namespace Ember
