#pragma once
// One frame of the windowed game, in the order every windowed run keeps: the window's events,
// the caller's checks, the engine's tick (which draws the frame in its Render stage), the caller's
// look at the drawn frame, then showing it with the GPU kept at most one frame behind
// (GameWindow::Present). The game's windowed run and the window benchmarks call this same Frame,
// so what a benchmark times is what a player's frame costs.
//
// Game time per frame is the wall time the previous frame took, capped so a stall does not leap
// the game ahead; a fixed step instead makes every run the same (screenshots).
#include <chrono>
#include <optional>

namespace Ember {

class Engine;
class GameWindow;

struct WindowLoopOptions {
  // Every frame advances this much game time; none: the wall time since the previous frame.
  std::optional<double> fixedStep;
  double maxFrameSeconds = 0.25;
};

// What a caller adds to a frame. Both run once per frame, on the main loop.
class WindowFrameHooks {
 public:
  virtual ~WindowFrameHooks() = default;
  // After the events, before the tick; false ends the loop instead of ticking.
  virtual bool BeforeTick() { return true; }
  // After the tick drew the frame, before it is shown: the only time the frame can be read back.
  virtual void BeforePresent() {}
};

enum class WindowFrameEnd {
  Shown,    // the frame ran and is on the screen
  Closed,   // the player closed the window; no frame ran
  Stopped,  // BeforeTick said stop; no frame ran
};

class WindowLoop {
 public:
  WindowLoop(Engine& engine, GameWindow& window, WindowLoopOptions options = {});

  WindowFrameEnd Frame(WindowFrameHooks* hooks = nullptr);
  // Frames ticked so far.
  long long Frames() const { return frames_; }

 private:
  double NextDelta();

  Engine& engine_;
  GameWindow& window_;
  WindowLoopOptions options_;
  std::optional<std::chrono::steady_clock::time_point> last_;
  long long frames_ = 0;
};

}  // namespace Ember
