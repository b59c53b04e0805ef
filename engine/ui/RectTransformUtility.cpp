/*
 * Turns a screen point into a world point on a box's plane, then into the box's local space, and
 * from there into a hit test. Each step calls the one before it and passes on its false result,
 * leaving the output unset. The forms without a camera argument look it up with CanvasCamera and
 * forward to the explicit forms. WorldToScreenPoint goes the opposite way, and ScreenCenter builds
 * on it.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Ember {

namespace RectTransformUtility {

Camera* CanvasCamera(const RectTransform& rect) {
  const Canvas* canvas = rect.GetGameObject().GetComponentInParent<Canvas>();
  return canvas ? canvas->EventCamera() : nullptr;
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                        Vec3& world) {
  rect.SyncTransform();
  const Transform& t = rect.GetTransform();
  Vec3 origin = t.Position();
  Vec3 normal = t.Rotation() * Vec3::Forward();
  if (!camera) {
    // A normal without z means the plane runs along the z line and never crosses it at one point;
    // the division below would blow up.
    if (std::abs(normal.z) < 1e-6f) return false;
    // Solves the plane equation for z at the given x and y. With origin (0, 0, 0), normal (0.6, 0,
    // 0.8) and a point at x = 8, z is -(0.6 * 8) / 0.8 = -6.
    float z = origin.z - (normal.x * (screenPoint.x - origin.x) + normal.y * (screenPoint.y - origin.y)) / normal.z;
    world = {screenPoint.x, screenPoint.y, z};
    return true;
  }
  Ray ray = camera->ScreenPointToRay(screenPoint);
  float facing = Vec3::Dot(ray.direction, normal);
  if (std::abs(facing) < 1e-6f) return false;
  float distance = Vec3::Dot(origin - ray.origin, normal) / facing;
  // The plane is met behind the ray's start.
  if (distance < 0) return false;
  world = ray.GetPoint(distance);
  return true;
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec3& world) {
  return ScreenPointToWorldPointInRectangle(rect, screenPoint, CanvasCamera(rect), world);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, const Camera* camera,
                                        Vec2& local) {
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  // The point lies in the plane through the box's origin, so its local z is about 0 and can be
  // dropped.
  Vec3 p = rect.GetTransform().InverseTransformPoint(world);
  local = {p.x, p.y};
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& local) {
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, CanvasCamera(rect), local);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera* camera) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.GetRect().Contains(local);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
  return RectangleContainsScreenPoint(rect, screenPoint, CanvasCamera(rect));
}

Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world) {
  if (!camera) return {world.x, world.y};
  Vec3 screen = camera->WorldToScreenPoint(world);
  return {screen.x, screen.y};
}

Vec2 ScreenCenter(const RectTransform& rect) {
  rect.SyncTransform();
  Vec2 centre = rect.GetRect().Center();
  return WorldToScreenPoint(CanvasCamera(rect), rect.GetTransform().TransformPoint({centre.x, centre.y, 0}));
}

}  // namespace RectTransformUtility

}  // namespace Ember
