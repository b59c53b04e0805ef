#pragma once
// The root of a UI tree, filling the screen.
//
// Screen space is pixels of the (virtual) screen, origin at the lower left, y up; the camera
// system holds the screen size (1080x1920 headless until a window sets it), and UiModule reads it
// from there so the UI and the cameras never disagree. Two render modes:
// - screen space overlay: drawn over everything. The canvas's Transform sits at the screen's
//   centre with a world scale of ScaleFactor, so world space in its tree is screen pixels.
// - screen space camera: drawn by worldCamera (the UI camera). The canvas faces the camera at
//   planeDistance in front of it, scaled so that it exactly fills the camera's view; world space
//   in its tree is the camera's world, and screen points go through the camera
//   (RectTransformUtility). Without a usable camera it falls back to overlay.
// Either way one canvas unit is ScaleFactor screen pixels. Scale-with-screen mode
// picks the factor that fits the reference resolution to the screen, matching the width (0), the
// height (1) or a blend in between (in log space, so 0.5 is the geometric mean).
//
// A canvas is a root when its object's parent is not a UI object. A canvas below a UI object is
// nested: it lays out like any box; with overrideSorting its subtree draws and takes pointer hits
// in its own sorting order (pop-ups over everything), otherwise it is part of its parent canvas.
// Overlay canvases are above camera canvases. Among canvases of the same mode, a higher sorting
// order is on top; equal orders stack in the order the
// canvases were enabled, the later on top. Inside one canvas, later in the hierarchy is on top
// (children over their parent, later siblings over earlier ones).
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/ui/UiTypes.h"

namespace Ember {

class RectTransform;
class UiModule;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };
enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas : public Component {
  EMBER_COMPONENT(Canvas)
 public:
  static constexpr Vec2 kReferenceResolution{1080, 1920};

  static void Fields(FieldList<Canvas>& f) {
    f.Add("renderMode", &Canvas::renderMode);
    f.Add("worldCamera", &Canvas::worldCamera);
    f.Add("planeDistance", &Canvas::planeDistance);
    f.Add("sortingOrder", &Canvas::sortingOrder);
    f.Add("overrideSorting", &Canvas::overrideSorting);
    f.Add("scaleMode", &Canvas::scaleMode);
    f.Add("referenceResolution", &Canvas::referenceResolution);
    f.Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.Add("scaleFactor", &Canvas::scaleFactor);
  }

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;    // screen space camera: the UI camera
  float planeDistance = 100;  // from the camera to the canvas, world units
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvases only
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution = kReferenceResolution;
  float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height
  float scaleFactor = 1;         // constant-pixel-size mode

  bool IsRootCanvas() const;
  // This canvas when it is a root, else the root canvas above it (null when there is none).
  Canvas* RootCanvas() const;
  // The camera that screen points of this canvas's tree go through: the root canvas's
  // worldCamera in camera mode, when it is enabled on an active object; null for overlay.
  Camera* EventCamera() const;
  // Screen pixels per canvas unit, the root canvas's.
  float ScaleFactor() const;
  // The sorting order this canvas's graphics use: its own when it sorts on its own, else its
  // parent canvas's.
  int SortingOrder() const;
  // A root canvas, or a nested one with overrideSorting.
  bool SortsOnItsOwn() const;
  // The root canvas's size in canvas units (the screen size divided by the scale factor).
  Vec2 CanvasSize() const;
  // Screen pixels to canvas units measured from the root canvas's lower left corner, and back.
  Vec2 ScreenToCanvas(Vec2 screenPoint) const;
  Vec2 CanvasToScreen(Vec2 canvasPoint) const;

  // Order in which the enabled canvases registered with the UI module (for equal sorting orders).
  long long EnableOrder() const { return enableOrder_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RectTransform;
  friend class UiModule;
  void DriveRootRect(const RectTransform& rect) const;
  float OwnScaleFactor() const;
  UiModule& Ui() const;

  mutable UiModule* ui_ = nullptr;
  long long enableOrder_ = 0;
  Vec2 laidOutSize_{-1, -1};  // the root box's size at the last canvas update
  mutable bool warnedCameraInside_ = false;
  mutable bool warnedPlaneDistance_ = false;
};

}  // namespace Ember
