#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Ember {

namespace RectTransformUtility {

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec3& world) {
  rect.SyncTransform();
  const Transform& t = rect.GetTransform();
  Vec3 origin = t.Position();
  Vec3 normal = t.Rotation() * Vec3::Forward();
  if (std::abs(normal.z) < 1e-6f) return false;
  float z = origin.z - (normal.x * (screenPoint.x - origin.x) + normal.y * (screenPoint.y - origin.y)) / normal.z;
  world = {screenPoint.x, screenPoint.y, z};
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& local) {
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
  Vec3 p = rect.GetTransform().InverseTransformPoint(world);
  local = {p.x, p.y};
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.GetRect().Contains(local);
}

Vec2 WorldToScreenPoint(Vec3 world) { return {world.x, world.y}; }

Vec2 ScreenCenter(const RectTransform& rect) {
  rect.SyncTransform();
  Vec2 centre = rect.GetRect().Center();
  return WorldToScreenPoint(rect.GetTransform().TransformPoint({centre.x, centre.y, 0}));
}

}  // namespace RectTransformUtility

}  // namespace Ember
