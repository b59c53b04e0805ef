#pragma once
// A view of the scene from its object's pose: the object's forward (+z) is where it looks, its up
// is up on screen. Scale is ignored.
//
// Coordinates, as game code and input use them:
//   screen   - pixels, origin at the bottom-left, y up; z is the depth along the view direction.
//   viewport - 0..1 across and up the screen, same z.
// A point behind the camera has a negative z, and its x and y are mirrored as a projection
// leaves them.
//
// Stacking: a base camera draws the scene over its background colour; the overlay cameras in its
// stack draw after it, in stack order, over the same picture without clearing it (the UI camera
// stacked on the main camera, so the interface is drawn over the scene). CameraSystem::DrawOrder
// gives the resulting order.
//
// Content fields: fieldOfView (vertical, degrees), nearClip, farClip, orthographic,
// orthographicSize (half the view height in world units), backgroundColor, depth (draw order of
// base cameras, lower first), cullingMask (bit per layer), renderType (0 base, 1 overlay), stack
// (list of {"ref": ...} to cameras).
#include <cstdint>
#include <vector>

#include "engine/camera/Ray.h"
#include "engine/core/Math.h"
#include "engine/core/Matrix.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Ember {

template <typename T>
class FieldList;

inline constexpr const char* kMainCameraTag = "MainCamera";

// Authored by integer value in content documents.
enum class CameraRenderType { Base = 0, Overlay = 1 };

class Camera : public Component {
  EMBER_COMPONENT(Camera)

 public:
  static void Fields(FieldList<Camera>& f);

  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
  bool orthographic = false;
  float orthographicSize = 5;
  Color backgroundColor{0.1f, 0.12f, 0.16f, 1};
  float depth = 0;
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  CameraRenderType renderType = CameraRenderType::Base;
  std::vector<Ref<Camera>> stack;

  // The main camera of the running engine (see CameraSystem::Main), or none.
  static Camera* Main();

  // The stack: cameras drawn over this one, in order.
  void ClearStack() { stack.clear(); }
  // Appends `camera`; refused with a warning for this camera itself or one already in the stack.
  bool AddToStack(Camera& camera);
  // The stacked cameras that are alive, enabled and on active objects, in stack order.
  std::vector<Camera*> StackedCameras() const;
  // The same appended to `out`, leaving out cameras already in it; reuses its storage.
  void AppendStackedCameras(std::vector<Camera*>& out) const;

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;
  bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

  Matrix4 WorldToCameraMatrix() const;
  Matrix4 ProjectionMatrix() const;
  Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  // The world point at a viewport / screen position and depth z in front of the camera.
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // From the near plane through the point (z is ignored).
  Ray ViewportPointToRay(Vec3 viewport) const;
  Ray ScreenPointToRay(Vec3 screen) const;
  Ray ViewportPointToRay(Vec2 viewport) const { return ViewportPointToRay(Vec3{viewport.x, viewport.y, 0}); }
  Ray ScreenPointToRay(Vec2 screen) const { return ScreenPointToRay(Vec3{screen.x, screen.y, 0}); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The view-space point at a viewport position and depth.
  Vec3 ViewportToView(Vec3 viewport) const;
  float HalfHeightAtUnitDepth() const;
};

}  // namespace Ember
