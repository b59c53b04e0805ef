/*
 * Maps points between world, viewport and screen space and keeps the list of cameras drawn over
 * this one. Going out, a point passes through the view and projection matrices, then is scaled by
 * the pixel size. Coming back, no matrix is inverted: the view-space point is rebuilt from the
 * field of view or orthographic size, then turned and moved by the object's pose, so both
 * directions must keep using the same half height and aspect. The screen size comes from
 * CameraSystem, where the camera is listed between OnEnable and OnDisable.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

namespace Ember {

void Camera::Fields(FieldList<Camera>& f) {
  f.Add("fieldOfView", &Camera::fieldOfView);
  f.Add("nearClip", &Camera::nearClip);
  f.Add("farClip", &Camera::farClip);
  f.Add("orthographic", &Camera::orthographic);
  f.Add("orthographicSize", &Camera::orthographicSize);
  f.Add("backgroundColor", &Camera::backgroundColor);
  f.Add("depth", &Camera::depth);
  f.Add("cullingMask", &Camera::cullingMask);
  f.Add("renderType", &Camera::renderType);
  f.Add("stack", &Camera::stack);
}

bool Camera::AddToStack(Camera& camera) {
  if (&camera == this) {
    Log::Warningf("camera \"{}\": cannot stack a camera on itself", GetGameObject().Path());
    return false;
  }
  // An entry that resolves to null never equals &camera, so it does not block the add.
  for (const Ref<Camera>& c : stack)
    if (c.Get() == &camera) {
      Log::Warningf("camera \"{}\": \"{}\" is already in its stack", GetGameObject().Path(),
                    camera.GetGameObject().Path());
      return false;
    }
  stack.emplace_back(&camera);
  return true;
}

std::vector<Camera*> Camera::StackedCameras() const {
  std::vector<Camera*> out;
  AppendStackedCameras(out);
  return out;
}

// The duplicate search covers what the caller already had in `out`, which lets
// CameraSystem::DrawOrder place a camera shared by two bases once. Stacks of the stacked cameras
// are not followed.
void Camera::AppendStackedCameras(std::vector<Camera*>& out) const {
  for (const Ref<Camera>& ref : stack) {
    Camera* c = ref.Get();
    if (c && c != this && c->IsActiveAndEnabled() && std::find(out.begin(), out.end(), c) == out.end())
      out.push_back(c);
  }
}

Camera* Camera::Main() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetModule<CameraSystem>().Main() : nullptr;
}

void Camera::OnEnable() { GetEngine().GetModule<CameraSystem>().Add(*this); }
void Camera::OnDisable() { GetEngine().GetModule<CameraSystem>().Remove(*this); }

int Camera::PixelWidth() const { return GetEngine().GetModule<CameraSystem>().ScreenWidth(); }
int Camera::PixelHeight() const { return GetEngine().GetModule<CameraSystem>().ScreenHeight(); }
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

Matrix4 Camera::WorldToCameraMatrix() const {
  const Transform& t = GetTransform();
  return Matrix4::View(t.Position(), t.Rotation());
}

// Orthographic extents are half sizes: size 5 on a 1080 x 1920 screen has aspect 0.5625, so x
// spans -2.8125..2.8125 and y spans -5..5.
Matrix4 Camera::ProjectionMatrix() const {
  if (orthographic) {
    float h = orthographicSize;
    float w = h * Aspect();
    return Matrix4::Orthographic(-w, w, -h, h, nearClip, farClip);
  }
  return Matrix4::Perspective(fieldOfView, Aspect(), nearClip, farClip);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
  Vec4 clip = ProjectionMatrix() * Vec4{view.x, view.y, view.z, 1};
  // Orthographic clip w is 1; perspective clip w is the depth, 0 only on the camera's plane.
  float w = clip.w != 0 ? clip.w : 1e-20f;
  // Maps -1..1 to 0..1, so a centred point gives 0.5. z is the view depth, not the projected one,
  // because ViewportToWorldPoint expects that depth back.
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

float Camera::HalfHeightAtUnitDepth() const { return std::tan(fieldOfView * kDeg2Rad * 0.5f); }

// Undoes the projection at a known depth. With a 60 degree field of view, viewport (0.5, 1) at
// depth 10 gives ny = 1 and h = 0.577 * 10, so the point is (0, 5.77, 10). In orthographic mode x
// and y do not depend on depth.
Vec3 Camera::ViewportToView(Vec3 viewport) const {
  const float nx = viewport.x * 2 - 1;
  const float ny = viewport.y * 2 - 1;
  if (orthographic) return {nx * orthographicSize * Aspect(), ny * orthographicSize, viewport.z};
  const float h = HalfHeightAtUnitDepth() * viewport.z;
  return {nx * h * Aspect(), ny * h, viewport.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * ViewportToView(viewport);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
  const Transform& t = GetTransform();
  const Quat rotation = t.Rotation();
  // The eye is the view-space origin, so in perspective the near-plane point is also the ray's
  // direction; this relies on nearClip being above 0. Orthographic rays all run parallel to
  // forward.
  const Vec3 onNear = ViewportToView({viewport.x, viewport.y, nearClip});
  const Vec3 direction = orthographic ? Vec3::Forward() : onNear.Normalized();
  return {t.Position() + rotation * onNear, (rotation * direction).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace Ember
