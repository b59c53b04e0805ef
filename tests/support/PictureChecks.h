#pragma once
// Looking at a captured frame the way a person would: average colours of regions and the share
// of "ink" (pixels far from a ground colour), never exact pixels. Screen rectangles are bottom-up
// (origin lower left), pictures top-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "engine/window/GameWindow.h"
#include "engine/window/PixelImage.h"
#include "tests/support/EngineFixture.h"

namespace Ember::Testing {

// Frames as the app's loop runs them with a window: events in, the frame, the picture out.
// Returns the last frame's picture.
inline PixelImage RenderFrames(Engine& engine, GameWindow& window, int count) {
  PixelImage image;
  for (int i = 0; i < count; ++i) {
    window.PumpEvents();
    RunFrames(engine, 1);
    image = window.Capture();
    window.Present();
  }
  return image;
}

// An offscreen window of `size` for the engine, without vsync; none (the test failed, with why)
// when OpenGL cannot be had.
inline std::unique_ptr<GameWindow> OpenOffscreenWindow(Engine& engine, Vec2 size) {
  WindowOptions options;
  options.size = size;
  options.vsync = false;
  std::string error;
  std::unique_ptr<GameWindow> window = GameWindow::Open(engine, options, error);
  EXPECT_TRUE(window) << "the offscreen OpenGL window could not be opened: " << error;
  return window;
}

struct Average {
  float r = 0, g = 0, b = 0;
  float Distance(const Average& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

inline Color PixelAt(const PixelImage& image, Vec2 screen) {
  int x = std::clamp(static_cast<int>(screen.x), 0, image.width - 1);
  int y = std::clamp(image.height - 1 - static_cast<int>(screen.y), 0, image.height - 1);
  return image.At(x, y);
}

inline Average Mean(const PixelImage& image, Rect screen) {
  Average sum;
  int n = 0;
  for (int y = static_cast<int>(screen.y); y < static_cast<int>(screen.y + screen.height); ++y)
    for (int x = static_cast<int>(screen.x); x < static_cast<int>(screen.x + screen.width); ++x) {
      Color c = PixelAt(image, {static_cast<float>(x), static_cast<float>(y)});
      sum.r += c.r, sum.g += c.g, sum.b += c.b, ++n;
    }
  if (n) sum.r /= static_cast<float>(n), sum.g /= static_cast<float>(n), sum.b /= static_cast<float>(n);
  return sum;
}

// Pixels of the rectangle far from `ground`: the ink of text drawn on it.
inline float InkFraction(const PixelImage& image, Rect screen, Color ground, float threshold = 0.3f) {
  int ink = 0, n = 0;
  for (int y = static_cast<int>(screen.y); y < static_cast<int>(screen.y + screen.height); ++y)
    for (int x = static_cast<int>(screen.x); x < static_cast<int>(screen.x + screen.width); ++x) {
      Color c = PixelAt(image, {static_cast<float>(x), static_cast<float>(y)});
      ink += std::abs(c.r - ground.r) + std::abs(c.g - ground.g) + std::abs(c.b - ground.b) > threshold;
      ++n;
    }
  return n ? static_cast<float>(ink) / static_cast<float>(n) : 0;
}

// SDL's offscreen video (no display needed: CI has none) and no sound card; call before a window
// opens, in SetUpTestSuite.
inline void UseOffscreenDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The screen rectangle of a UI object found by path; an empty one, and a failure, when it is not
// there.
inline Rect ScreenRectOf(Engine& engine, const std::string& path) {
  GameObject* o = engine.Find(path);
  EXPECT_TRUE(o) << path;
  const RectTransform* rect = o ? o->GetComponent<RectTransform>() : nullptr;
  return rect ? rect->ScreenRect() : Rect{};
}

inline Rect Inset(Rect r, float by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

}  // namespace Ember::Testing
