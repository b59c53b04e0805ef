#pragma once
// A half-line from an origin along a unit direction, as cameras cast them through screen points.
#include "engine/core/Math.h"

namespace Ember {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
  // Distance along the ray to the point of the ray nearest to p (negative: behind the origin).
  float Project(Vec3 p) const { return Vec3::Dot(p - origin, direction); }
  // How far p lies from the ray's line.
  float DistanceToLine(Vec3 p) const { return Vec3::Distance(p, GetPoint(Project(p))); }
};

}  // namespace Ember
