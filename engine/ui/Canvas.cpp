/*
 * Works out how canvas units map to screen pixels and where the root canvas stands in the world.
 * Scale, size and camera queries climb to the root canvas first, so a nested canvas answers with
 * the root's values, while sorting climbs only to the nearest canvas that sorts on its own.
 * DriveRootRect turns the same scale into the root's rect and transform.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace Ember {

UiModule& Canvas::Ui() const {
  if (!ui_) ui_ = &GetEngine().GetModule<UiModule>();
  return *ui_;
}

bool Canvas::IsRootCanvas() const {
  GameObject* parent = GetGameObject().Parent();
  return !parent || !parent->GetComponent<RectTransform>();
}

Canvas* Canvas::RootCanvas() const {
  // Starts at this object, so a root finds itself; nested canvases on the way up are passed over.
  for (GameObject* o = &GetGameObject(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) return c;
  return nullptr;
}

float Canvas::OwnScaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  Vec2 screen = Ui().ScreenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  float logWidth = std::log2(screen.x / referenceResolution.x);
  float logHeight = std::log2(screen.y / referenceResolution.y);
  // A 2160x1920 screen against a 1080x1920 reference gives logs 1 and 0, so a match of 0.5 yields
  // 2^0.5, about 1.41.
  return std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

float Canvas::ScaleFactor() const {
  const Canvas* root = RootCanvas();
  return root ? root->OwnScaleFactor() : 1.0f;
}

Camera* Canvas::EventCamera() const {
  const Canvas* root = RootCanvas();
  if (!root || root->renderMode != CanvasRenderMode::ScreenSpaceCamera) return nullptr;
  Camera* camera = root->worldCamera.Get();
  if (!camera || !camera->IsActiveAndEnabled()) return nullptr;
  // A camera inside the canvas would move with the canvas that follows it.
  for (const GameObject* o = &camera->GetGameObject(); o; o = o->Parent()) {
    if (o != &root->GetGameObject()) continue;
    // The flag sits on the root, so all canvases below it share one warning.
    if (!root->warnedCameraInside_) {
      Log::Warningf("ui: \"{}\" Canvas field \"worldCamera\": \"{}\" is inside the canvas; drawing as an overlay",
                    root->GetGameObject().Path(), camera->GetGameObject().Path());
      root->warnedCameraInside_ = true;
    }
    return nullptr;
  }
  return camera;
}

bool Canvas::SortsOnItsOwn() const { return IsRootCanvas() || overrideSorting; }

int Canvas::SortingOrder() const {
  if (SortsOnItsOwn()) return sortingOrder;
  // Canvases without overrideSorting are skipped; with no sorting canvas above, this one's own
  // order stands.
  for (GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->SortsOnItsOwn()) return c->sortingOrder;
  return sortingOrder;
}

Vec2 Canvas::CanvasSize() const { return Ui().ScreenSize() / ScaleFactor(); }

Vec2 Canvas::ScreenToCanvas(Vec2 screenPoint) const { return screenPoint / ScaleFactor(); }

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint * ScaleFactor(); }

void Canvas::DriveRootRect(const RectTransform& rect) const {
  Vec2 screen = Ui().ScreenSize();
  float scale = OwnScaleFactor();
  rect.sizeDelta_ = screen / scale;
  Transform& t = GetTransform();
  Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
  Quat rotation = Quat::Identity();
  float worldScale = scale;  // world units per canvas unit
  // This is the root canvas: only its own mode decides whether a camera places it.
  if (const Camera* camera = renderMode == CanvasRenderMode::ScreenSpaceCamera ? EventCamera() : nullptr) {
    const Transform& view = camera->GetTransform();
    rotation = view.Rotation();
    float distance = planeDistance;
    // Written as a negation so that a NaN distance also takes the fallback.
    if (!(distance > camera->nearClip && std::isfinite(distance))) {
      distance = std::max(camera->nearClip * 2, 1.0f);
      if (!warnedPlaneDistance_) {
        Log::Warningf("ui: \"{}\" Canvas field \"planeDistance\": {} is not beyond the camera's near clip {}; using {}",
                      GetGameObject().Path(), planeDistance, camera->nearClip, distance);
        warnedPlaneDistance_ = true;
      }
    }
    centre = view.Position() + rotation * Vec3::Forward() * distance;
    // The height of the view at that distance, in world units, spread over the screen's pixels.
    float viewHeight = camera->orthographic ? 2 * camera->orthographicSize
                                            : 2 * distance * std::tan(camera->fieldOfView * 0.5f * kDeg2Rad);
    // With scale 1, an orthographicSize of 5 and a 1920 pixel high screen, this is 10 / 1920, so
    // 1920 canvas units span the view's 10 world units.
    worldScale = scale * viewHeight / screen.y;
  }
  if (!(t.Position() == centre)) t.SetPosition(centre);
  if (!(t.Rotation() == rotation)) t.SetRotation(rotation);
  Vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vec3::One();
  // Divides out the parent's world scale: under a parent scaled by 2, a worldScale of 1 needs a
  // local 0.5. A zero axis is left undivided.
  auto part = [worldScale](float p) { return p != 0 ? worldScale / p : worldScale; };
  Vec3 localScale{part(parentScale.x), part(parentScale.y), part(parentScale.z)};
  if (!(t.LocalScale() == localScale)) t.SetLocalScale(localScale);
  // Read after SetPosition, so the rect records the position just driven, relative to the parent.
  Vec3 local = t.LocalPosition();
  rect.anchoredPosition_ = {local.x, local.y};
  rect.lastWritten_ = local;
  rect.written_ = true;
}

void Canvas::OnEnable() { Ui().RegisterCanvas(*this); }

void Canvas::OnDisable() {
  // Uses FindModule and a null check instead of Ui(), so disabling does nothing when the module
  // isn't found.
  if (auto* ui = GetEngine().FindModule<UiModule>()) ui->UnregisterCanvas(*this);
}

}  // namespace Ember
