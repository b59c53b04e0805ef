#include "engine/window/Display.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdlib>

#include "engine/window/DriverAllocations.h"

namespace Ember {

namespace {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

DisplayCheck CheckDisplay() {
  DisplayCheck check;
  const std::string asked = EnvironmentValue("SDL_VIDEODRIVER");
  const std::string x11 = EnvironmentValue("DISPLAY");
  const std::string wayland = EnvironmentValue("WAYLAND_DISPLAY");
  // SDL would only end up offscreen, and on the way its Wayland attempt prints a line of its own.
  if (asked.empty() && x11.empty() && wayland.empty()) {
    check.reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return check;
  }
  {
    DriverAllocations lookingForADisplay;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      check.reason = fmt::format("SDL video cannot start: {}", SDL_GetError());
      return check;
    }
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  check.driver = driver ? driver : "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Neither driver shows a window on any screen (and "dummy" cannot draw at all).
  if (check.driver != "offscreen" && check.driver != "dummy") {
    check.visible = true;
    return check;
  }
  if (!asked.empty())
    check.reason = fmt::format("SDL_VIDEODRIVER={} shows no window", asked);
  else if (!x11.empty())
    check.reason = fmt::format("DISPLAY={} cannot be reached", x11);
  else
    check.reason = fmt::format("WAYLAND_DISPLAY={} cannot be reached", wayland);
  return check;
}

}  // namespace Ember
