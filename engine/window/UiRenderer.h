#pragma once
// The interface part of a frame: the canvases in the UI module's order (the raycaster's order,
// so what is drawn on top is what a tap hits), each walked depth first so children draw over
// their parent and later siblings over earlier ones. Images are a plain colour or a sprite,
// cropped or cut into a wedge by their fill; labels draw from the glyph atlas, laid out by the
// label itself with the UI's text measurer, each string shaped once (ShapedTextCache);
// canvas-group alpha comes in through each graphic's final colour; masks clip by the scissor box
// of their rectangle. Internal to the window module.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/window/GlResources.h"

namespace Ember {

class Camera;
class Canvas;
class Engine;
class FontMetrics;
class GameObject;
class GlyphAtlas;
class Image;
class Label;
class ShapedTextCache;
class SpriteLibrary;

struct UiDrawStats {
  int images = 0;
  int labels = 0;
  int glyphs = 0;
};

class UiRenderer {
 public:
  void Init(TriangleBatch& batch, unsigned whiteTexture, GlyphAtlas& atlas, ShapedTextCache& shaped,
            SpriteLibrary& sprites, const FontMetrics& fonts);
  void BeginFrame() { stats_ = {}; }
  void EndFrame();
  // The canvases drawn by `camera` (screen-space-camera canvases whose camera it is), or with
  // none the overlay canvases (and camera canvases without a usable camera).
  void DrawCanvases(Engine& engine, const Camera* camera, int width, int height);
  const UiDrawStats& Stats() const { return stats_; }

 private:
  struct Walk;
  void Visit(Walk& walk, GameObject& object, std::optional<ScissorRect> scissor);
  void DrawImage(Walk& walk, const Image& image);
  void DrawLabel(Walk& walk, const Label& label);

  TriangleBatch* batch_ = nullptr;
  unsigned white_ = 0;
  GlyphAtlas* atlas_ = nullptr;
  ShapedTextCache* shaped_ = nullptr;
  SpriteLibrary* sprites_ = nullptr;
  const FontMetrics* fonts_ = nullptr;
  UiDrawStats stats_;
  std::vector<Vec2> fan_;  // scratch of a radial fill, kept so a steady frame allocates nothing
};

}  // namespace Ember
