#pragma once
// An axis-aligned box in world space: the extent colliders report, meshes and lines draw in and
// navigation builds over.
#include <algorithm>

#include "engine/core/Math.h"

namespace Ember {

struct Bounds {
  Vec3 center;
  Vec3 extents;  // half the size on each axis, never negative

  static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }

  bool Contains(Vec3 p) const {
    Vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  bool Intersects(const Bounds& o) const {
    Vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
  }
  // Grows to hold p as well.
  void Encapsulate(Vec3 p) {
    Vec3 lo = Min(), hi = Max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = FromMinMax(lo, hi);
  }
  void Encapsulate(const Bounds& o) {
    Encapsulate(o.Min());
    Encapsulate(o.Max());
  }
};

}  // namespace Ember
