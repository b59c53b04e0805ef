/*
 * Turns the header's function table into null pointer variables, then has Load fill them, going on
 * past a missing symbol so that the error lists all that are missing.
 */
#include "engine/window/GlApi.h"

#include <SDL.h>

namespace Ember::Gl {

#define EMBER_GL_DEFINE(type, name, symbol) type name = nullptr;
EMBER_GL_FUNCTIONS(EMBER_GL_DEFINE)
#undef EMBER_GL_DEFINE

bool Load(std::string& error) {
  std::string missing;
#define EMBER_GL_LOAD(type, name, symbol)                        \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#symbol)); \
  if (!name) missing += missing.empty() ? #symbol : ", " #symbol;
  EMBER_GL_FUNCTIONS(EMBER_GL_LOAD)
#undef EMBER_GL_LOAD
  if (!missing.empty()) {
    error = "OpenGL entry points missing: " + missing;
    return false;
  }
  return true;
}

}  // namespace Ember::Gl
