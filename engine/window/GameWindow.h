#pragma once
// The window backend: the same engine that runs headless, drawn in an SDL2 window with OpenGL
// 3.3 and driven by mouse, touch and keys.
//
// Opening a window on an engine sets the screen size (CameraSystem, through the UI module) to the
// picture's pixels, gives the UI module sprite sizes, and adds the drawing as the last system of
// the Render stage, after the canvas update, so each Tick draws its frame into the back buffer.
// Text is drawn with the font the UI module measures with (its FontMetrics), so what the labels
// laid out headless is what is drawn. The caller shows the frame with Present (after Capture,
// for a screenshot); WindowLoop is the frame the game runs. Closing the window (destroying this)
// takes all of that back out: the engine keeps its last screen size.
//
// The picture is the whole drawable, except in a window wider than the portrait reference: there
// it is letterboxed (Letterbox.h), full height with black bars at the sides, and input maps
// through the same box, a press on a bar reaching nothing.
//
// Present never lets the CPU run more than one frame ahead of the GPU, on every driver: the
// software renderer does not wait at the swap, and a loop that never waits queues frames until
// memory runs out.
//
// Per frame: every camera of CameraSystem::DrawOrder, a base camera clearing to its background
// colour, an overlay camera clearing depth only; each draws the 3D scene it sees (SceneRenderer)
// and then the canvases it is the camera of; the overlay canvases come last, over everything.
// With no camera the picture is cleared to black.
//
// SDL's offscreen video driver works with OpenGL on the software renderer and no X server
// (SDL_VIDEODRIVER=offscreen), which is how tests and CI draw; SDL picks it by itself when there
// is no display. Its "dummy" driver has no OpenGL, and Open says so.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/window/Letterbox.h"
#include "engine/window/PixelImage.h"

namespace Ember {

class Engine;
class WindowInput;

struct WindowOptions {
  // The window's size in points; none: the 1080 x 1920 reference, shrunk to fit the screen (the
  // whole reference with the offscreen driver, which has no real screen to fit).
  std::optional<Vec2> size;
  std::string title = "Vesmark";
  // Wait for the display between frames. Runs that must not wait (screenshots, benchmarks) turn
  // it off.
  bool vsync = true;
};

struct WindowFrameStats {
  int cameras = 0;
  int meshes = 0;  // opaque and transparent
  int particles = 0;
  int lineSegments = 0;
  int outlines = 0;
  int images = 0;
  int labels = 0;
  int glyphs = 0;  // glyph quads drawn
  int batchDrawCalls = 0;
  long long glyphsRasterised = 0;  // since the window opened
  long long stringsShaped = 0;     // since the window opened: still while the screen's texts stay
};

class GameWindow {
 public:
  // None, with the reason in `error`, when SDL video, the window, the GL 3.3 context, the GL
  // entry points, the shaders or the font cannot be had.
  static std::unique_ptr<GameWindow> Open(Engine& engine, const WindowOptions& options, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Handles the window's pending events, input included (queued in the event system for the
  // next Input stage). False once the player has closed the window.
  bool PumpEvents();
  // Draws the engine's current state into the back buffer; the Render stage calls it every frame.
  void Draw();
  // The back buffer as drawn, bars included: call before Present. Opaque RGBA, top row first.
  PixelImage Capture() const;
  // Shows the frame drawn, then waits until the GPU has finished the one before it.
  void Present();

  Vec2 DrawableSize() const;
  // Where the picture sits in the drawable (the whole of it unless letterboxed).
  Letterbox Picture() const;
  // The GL renderer's name ("llvmpipe ..." on the software renderer).
  std::string RendererName() const;
  const WindowFrameStats& Stats() const;
  WindowInput& Input();

 private:
  struct Impl;
  explicit GameWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace Ember
