/*
 * Turns the canvases of one camera into batched triangles in screen pixels. DrawCanvases sets the
 * GL state and projection, then Visit recurses through each canvas's objects, handing the clip
 * rectangle down and passing graphics to DrawImage or DrawLabel. Those two map local corners
 * through a ScreenMap and add vertices to the shared batch. Init has to run first, since the
 * batch, atlas and caches are reached through plain pointers. Triangles may wait in the batch
 * until the final Flush, so GL state must hold until then.
 */
#include "engine/window/UiRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiModule.h"
#include "engine/window/GlApi.h"
#include "engine/window/GlyphAtlas.h"
#include "engine/window/SpriteLibrary.h"

namespace Ember {

namespace {

// Local box coordinates to screen pixels. A UI box is flat and faces its camera (or is the
// screen itself), so the map is affine: its origin and the images of the two unit axes.
struct ScreenMap {
  // ux and uy are pixel offsets for one local unit, not unit vectors, so their length is the
  // canvas scale; DrawLabel relies on that to choose a glyph size.
  Vec2 origin, ux, uy;
  Vec2 operator()(Vec2 p) const { return origin + ux * p.x + uy * p.y; }
  static ScreenMap Of(const Transform& t, const Camera* camera) {
    Vec2 o = RectTransformUtility::WorldToScreenPoint(camera, t.TransformPoint({0, 0, 0}));
    Vec2 x = RectTransformUtility::WorldToScreenPoint(camera, t.TransformPoint({1, 0, 0}));
    Vec2 y = RectTransformUtility::WorldToScreenPoint(camera, t.TransformPoint({0, 1, 0}));
    return {o, x - o, y - o};
  }
};

BatchVertex V(Vec2 screen, Vec2 uv, Color c) { return {{screen.x, screen.y, 0}, uv, c}; }

// No first rectangle means nothing clips yet. Rectangles that do not meet give a size of 0, not a
// negative one: spans 0 to 10 and 20 to 30 give x0 = 20, x1 = 10 and width 0, which still clips
// everything below.
std::optional<ScissorRect> Intersect(std::optional<ScissorRect> a, ScissorRect b) {
  if (!a) return b;
  int x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  int x1 = std::min(a->x + a->width, b.x + b.width), y1 = std::min(a->y + a->height, b.y + b.height);
  return ScissorRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Where a ray from `c` at `degrees` leaves the rectangle (c inside or on its edge).
Vec2 RayExit(const Rect& r, Vec2 c, float degrees) {
  float a = degrees * kDeg2Rad;
  Vec2 d{std::cos(a), std::sin(a)};
  float t = 1e30f;
  // The nearest edge ahead wins. The 1e-6 threshold matters when c lies on an edge: the cosine of
  // 90 degrees comes out as a tiny nonzero float, and without the threshold a ray straight up the
  // left edge would seem to leave at once, with t = 0.
  if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
  return c + d * std::max(0.0f, t);
}

// The filled part of a radial image as a fan: the centre, then points along the box's edge.
void RadialFan(const Rect& r, FillMethod method, int origin, bool clockwise, float amount, std::vector<Vec2>& fan) {
  Vec2 centre;
  float start = 0, span = 0;
  const float dir = clockwise ? -1.0f : 1.0f;  // y up: clockwise turns to smaller angles
  if (method == FillMethod::Radial360) {
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    centre = r.Center();
    // The clamp keeps an out-of-range origin inside the four-entry table.
    start = kStart[std::clamp(origin, 0, 3)];
    span = 360;
  } else if (method == FillMethod::Radial180) {
    // The centre sits on the origin's edge; the half disc opens towards the opposite edge.
    static constexpr float kFacing[4] = {90, 0, -90, 180};  // bottom, left, top, right
    const int o = std::clamp(origin, 0, 3);
    const Vec2 centres[4] = {
        {r.Center().x, r.y}, {r.x, r.Center().y}, {r.Center().x, r.y + r.height}, {r.x + r.width, r.Center().y}};
    centre = centres[o];
    // Starting a quarter turn before the facing direction centres the half disc on it. Bottom
    // origin, clockwise: 90 + 90 = 180, so the fill runs from left over the top to right.
    start = kFacing[o] - dir * 90;
    span = 180;
  } else {
    static constexpr float kFacing[4] = {45, -45, -135, 135};  // lower left, upper left, upper right, lower right
    const int o = std::clamp(origin, 0, 3);
    const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    centre = corners[o];
    // Same idea with half of 90 degrees. Lower left, clockwise: 45 + 45 = 90, so the fill starts
    // along the left edge and turns down to the bottom edge.
    start = kFacing[o] - dir * 45;
    span = 90;
  }
  // Example: Radial360 from the bottom, clockwise, amount 0.25 on a square sweeps 90 degrees. The
  // lower-left corner lies at 45, so the fan is centre, bottom middle, lower-left corner, left
  // middle: two triangles.
  const float sweep = span * Clamp01(amount);
  // At most the two ends and four corners.
  std::array<float, 6> angles{};
  std::size_t count = 0;
  angles[count++] = 0;
  // Corners strictly inside the sweep bend the edge; between them it is straight.
  for (Vec2 corner :
       {Vec2{r.x, r.y}, Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x + r.width, r.y}}) {
    Vec2 d = corner - centre;
    // For a corner origin one corner is the centre itself and has no direction.
    if (d.SqrLength() < 1e-8f) continue;
    float a = std::atan2(d.y, d.x) * kRad2Deg;
    // Degrees travelled from the start in the fill direction, from 0 up to 360. fmod keeps the
    // sign of its first argument, and the difference can go down to -450, so 720 is added first.
    // With start -90, clockwise, a corner at -135 gives 45.
    float rel = std::fmod((a - start) * dir + 720.0f, 360.0f);
    // The margins drop corners that coincide with an end of the sweep, which would add zero-area
    // triangles.
    if (rel > 1e-3f && rel < sweep - 1e-3f) angles[count++] = rel;
  }
  angles[count++] = sweep;
  // Corners were collected in a fixed order; the fan needs them in sweep order or its triangles
  // would overlap. Only the filled part of the array is sorted.
  std::sort(angles.begin(), angles.begin() + static_cast<std::ptrdiff_t>(count));
  fan.clear();
  fan.push_back(centre);
  for (std::size_t i = 0; i < count; ++i) fan.push_back(RayExit(r, centre, start + dir * angles[i]));
}

}  // namespace

// What stays the same through the walk of one canvas. It holds references and lives only for that
// walk; the clip rectangle is passed separately because it changes from branch to branch.
struct UiRenderer::Walk {
  Canvas& canvas;
  const Camera* camera;
  const UiModule& ui;
};

void UiRenderer::Init(TriangleBatch& batch, unsigned whiteTexture, GlyphAtlas& atlas, ShapedTextCache& shaped,
                      SpriteLibrary& sprites, const FontMetrics& fonts) {
  batch_ = &batch;
  white_ = whiteTexture;
  atlas_ = &atlas;
  shaped_ = &shaped;
  sprites_ = &sprites;
  fonts_ = &fonts;
}

void UiRenderer::EndFrame() { shaped_->EndFrame(); }

void UiRenderer::DrawCanvases(Engine& engine, const Camera* camera, int width, int height) {
  UiModule& ui = engine.GetModule<UiModule>();
  Gl::Disable(GL_DEPTH_TEST);
  Gl::DepthMask(GL_FALSE);
  Gl::Enable(GL_BLEND);
  // Alpha has its own source factor of one, so drawing over an opaque picture keeps it opaque:
  // source alpha 0.5 over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  Gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // One unit is one pixel with the origin at the lower left, the space ScreenMap produces.
  batch_->Begin(Matrix4::Orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1));
  for (Canvas* canvas : ui.SortedCanvases()) {
    if (!canvas->IsActiveAndEnabled()) continue;
    const Camera* own = canvas->EventCamera();
    if (own != camera) continue;
    Walk walk{*canvas, own, ui};
    // Groups and masks above a nested canvas still reach it; masks are rare there, groups are
    // already in every graphic's final colour.
    Visit(walk, canvas->GetGameObject(), std::nullopt);
  }
  // Whatever is still batched has to be drawn before depth testing and depth writes come back.
  batch_->Flush();
  batch_->SetScissor(std::nullopt);
  Gl::DepthMask(GL_TRUE);
  Gl::Enable(GL_DEPTH_TEST);
}

// The scissor is passed by value, so a mask narrows it for its own descendants and leaves siblings
// alone. An inactive object ends the walk of its whole subtree.
void UiRenderer::Visit(Walk& walk, GameObject& o, std::optional<ScissorRect> scissor) {
  if (!o.IsAlive() || !o.ActiveInHierarchy()) return;
  bool clips = false;
  bool hideGraphic = false;
  // A full pass before any drawing, so component order does not matter: a Mask listed after an
  // Image can still hide it, and a separately sorted canvas is left before anything of it is
  // drawn.
  for (const auto& c : o.Components()) {
    if (!c->IsAlive() || !c->Enabled()) continue;
    if (auto* nested = dynamic_cast<Canvas*>(c.get()); nested && nested != &walk.canvas && nested->SortsOnItsOwn())
      return;  // drawn in its own turn
    if (auto* mask = dynamic_cast<Mask*>(c.get())) {
      clips = true;
      hideGraphic = !mask->showMaskGraphic;
    }
    if (dynamic_cast<RectMask2D*>(c.get())) clips = true;
  }
  // Set again for each object, since an earlier sibling's subtree may have left a narrower
  // rectangle. The object's own mask is not in it yet: it clips children, not its own graphic.
  batch_->SetScissor(scissor);
  if (!hideGraphic)
    for (const auto& c : o.Components()) {
      if (!c->IsAlive() || !c->Enabled()) continue;
      if (auto* image = dynamic_cast<Image*>(c.get()))
        DrawImage(walk, *image);
      else if (auto* label = dynamic_cast<Label*>(c.get()))
        DrawLabel(walk, *label);
    }
  if (clips)
    if (const RectTransform* rect = o.GetComponent<RectTransform>()) {
      // The scissor is aligned to the screen, so a rotated mask clips to the bounding box of its
      // four mapped corners.
      ScreenMap map = ScreenMap::Of(rect->GetTransform(), walk.camera);
      Rect r = rect->GetRect();
      Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
      for (Vec2 p : {r.Min(), r.Max(), Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y}}) {
        Vec2 s = map(p);
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
      }
      // Rounded outwards so partly covered pixels stay visible: 10.4 to 20.2 becomes x0 = 10 and
      // width 11.
      int x0 = static_cast<int>(std::floor(lo.x)), y0 = static_cast<int>(std::floor(lo.y));
      scissor =
          Intersect(scissor, {x0, y0, static_cast<int>(std::ceil(hi.x)) - x0, static_cast<int>(std::ceil(hi.y)) - y0});
    }
  for (int i = 0; i < o.ChildCount(); ++i)
    if (GameObject* child = o.Child(i)) Visit(walk, *child, scissor);
}

void UiRenderer::DrawImage(Walk& walk, const Image& image) {
  const RectTransform* rect = image.GetRectTransform();
  if (!rect) return;
  const Color color = image.FinalColor();
  if (color.a <= 0) return;
  const GlTexture* texture = image.sprite.empty() ? nullptr : sprites_->Get(image.sprite, &image.GetGameObject());
  batch_->SetTexture(texture ? texture->Id() : white_);
  const ScreenMap map = ScreenMap::Of(rect->GetTransform(), walk.camera);
  const Rect box = image.DrawRect();
  // Also protects the divisions in uv below.
  if (box.width <= 0 || box.height <= 0) return;
  // Texture v runs down the picture; local y runs up the box.
  auto uv = [&box](Vec2 p) { return Vec2{(p.x - box.x) / box.width, 1 - (p.y - box.y) / box.height}; };
  // Counted before the fill is checked, so an image with an empty fill is still in the statistics.
  ++stats_.images;
  const bool radial = image.type == ImageType::Filled && image.fillMethod != FillMethod::Horizontal &&
                      image.fillMethod != FillMethod::Vertical;
  if (radial) {
    if (image.FillAmount() <= 0) return;
    RadialFan(box, image.fillMethod, image.fillOrigin, image.fillClockwise, image.FillAmount(), fan_);
    for (std::size_t i = 1; i + 1 < fan_.size(); ++i)
      batch_->Triangle(V(map(fan_[0]), uv(fan_[0]), color), V(map(fan_[i]), uv(fan_[i]), color),
                       V(map(fan_[i + 1]), uv(fan_[i + 1]), color));
    return;
  }
  // uv measures against the whole box, so a partial fill crops the picture instead of squeezing
  // it: a rectangle over the left 50 of a 100-wide box spans u from 0 to 0.5.
  const Rect f = image.FilledRect();
  if (f.width <= 0 || f.height <= 0) return;
  const Vec2 a{f.x, f.y}, b{f.x + f.width, f.y}, c{f.x + f.width, f.y + f.height}, d{f.x, f.y + f.height};
  batch_->Quad(V(map(a), uv(a), color), V(map(b), uv(b), color), V(map(c), uv(c), color), V(map(d), uv(d), color));
}

void UiRenderer::DrawLabel(Walk& walk, const Label& label) {
  const RectTransform* rect = label.GetRectTransform();
  if (!rect || label.Text().empty()) return;
  const Color base = label.FinalColor();
  if (base.a <= 0) return;
  const ScreenMap map = ScreenMap::Of(rect->GetTransform(), walk.camera);
  const float pixelsPerUnit = map.ux.Length();
  if (pixelsPerUnit <= 1e-4f) return;
  const Color tint = label.Tint();
  const float groupAlpha = CanvasGroup::AlphaAt(label.GetGameObject());
  const Rect box = rect->GetRect();
  // Both as the label measured them: the same measurer places every glyph.
  const TextLayout& layout = label.Layout();
  const std::vector<TextRun>& runs = label.Runs();
  const TextMeasurer& measurer = walk.ui.GetTextMeasurer();
  auto flush = [this] { batch_->Flush(); };
  batch_->SetTexture(atlas_->Texture());
  ++stats_.labels;
  for (const TextLine& line : layout.lines) {
    float ascent = 0;
    for (const TextLinePiece& piece : line.pieces) ascent = std::max(ascent, fonts_->Ascent(runs[piece.run].size));
    // The largest ascent puts runs of different sizes on one baseline. line.y counts down from the
    // box top: height 100, line.y 20 and ascent 16 put it 64 above the bottom.
    const float baseline = box.y + box.height - line.y - ascent;
    for (const TextLinePiece& piece : line.pieces) {
      const TextRun& run = runs[piece.run];
      Color c = base;
      // A run's own colour replaces the label's but must still fade with it, so tint, label alpha
      // and group alpha are multiplied in here. Alphas 0.8, 0.5, 1 and 0.5 give 0.2.
      if (run.color)
        c = {run.color->r * tint.r, run.color->g * tint.g, run.color->b * tint.b,
             run.color->a * label.color.a * tint.a * groupAlpha};
      // Very large text is drawn from the largest glyphs the atlas keeps, scaled up.
      const int pixelSize =
          std::clamp(static_cast<int>(std::lround(run.size * pixelsPerUnit)), 1, GlyphAtlas::kMaxPixelSize);
      // Glyphs come in whole pixel sizes, and this factor brings them back to the size the layout
      // measured. Size 24 at 1.5 pixels per unit asks for 36 pixels; if the clamp leaves that
      // alone, each is 0.667 units.
      const float unitsPerPixel = run.size / static_cast<float>(pixelSize);
      const ShapedTextCache::Style style{label.Font(), run.size, pixelSize, run.bold, run.italic};
      const std::vector<ShapedGlyph>& glyphs =
          shaped_->Get(piece.text, style, measurer, walk.ui.MeasurerVersion(), *atlas_, flush);
      batch_->SetTexture(atlas_->Texture());
      const float start = box.x + line.x + piece.x;
      for (const ShapedGlyph& shaped : glyphs) {
        const AtlasGlyph& g = shaped.glyph;
        // pen is already in local units, while left, width, ascent and height are atlas pixels and
        // need the factor.
        const float x0 = start + shaped.pen + static_cast<float>(g.left) * unitsPerPixel;
        const float x1 = x0 + static_cast<float>(g.width) * unitsPerPixel;
        const float y1 = baseline + static_cast<float>(g.ascent) * unitsPerPixel;
        const float y0 = y1 - static_cast<float>(g.height) * unitsPerPixel;
        // The lower corners take uvMax.y because atlas rows run downwards while local y runs up.
        batch_->Quad(V(map({x0, y0}), {g.uvMin.x, g.uvMax.y}, c), V(map({x1, y0}), {g.uvMax.x, g.uvMax.y}, c),
                     V(map({x1, y1}), {g.uvMax.x, g.uvMin.y}, c), V(map({x0, y1}), {g.uvMin.x, g.uvMin.y}, c));
        ++stats_.glyphs;
      }
    }
  }
}

}  // namespace Ember
