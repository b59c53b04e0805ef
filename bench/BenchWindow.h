#pragma once
// The window every window benchmark draws into: SDL's offscreen driver (and no sound card), 540 x
// 960, no vsync, so a frame costs what the game's drawing costs and nothing waits for a display.
// None, with the benchmark skipped and saying why, where no OpenGL context can be had.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/window/GameWindow.h"

namespace Ember::Bench {

inline void UseOffscreenDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

inline std::unique_ptr<GameWindow> OpenBenchWindow(Engine& engine, benchmark::State& state) {
  UseOffscreenDrivers();
  WindowOptions options;
  options.size = Vec2{540, 960};
  options.vsync = false;
  std::string error;
  std::unique_ptr<GameWindow> window = GameWindow::Open(engine, options, error);
  if (!window) state.SkipWithError(("no window: " + error).c_str());
  return window;
}

}  // namespace Ember::Bench
