#pragma once
// Whether a window opened now would be seen by anyone. SDL picks its video driver from the
// environment and, when the display it is given cannot be reached (a DISPLAY with no server
// behind it), falls back on its offscreen driver without a word. That driver draws where nobody
// looks: a window there is worth opening only to take a screenshot, never to play in.
#include <string>

namespace Ember {

struct DisplayCheck {
  bool visible = false;
  std::string driver;  // SDL's video driver; empty when SDL video cannot start
  std::string reason;  // why nothing would be seen, when not visible
};

// Starts SDL video to see which driver it gets, then stops it again. With none of DISPLAY,
// WAYLAND_DISPLAY and SDL_VIDEODRIVER set there is nothing to reach, and nothing is started.
DisplayCheck CheckDisplay();

}  // namespace Ember
