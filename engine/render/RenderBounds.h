#pragma once
// Helpers for the world boxes of drawables, on the engine's one Bounds type (the physics
// module's, so a renderer's box and a collider's box compare directly).
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/core/Matrix.h"

namespace Ember {

inline Bounds PointBounds(Vec3 p) { return {p, Vec3::Zero()}; }

// The box around `local` carried through an affine transform (all eight corners).
inline Bounds TransformBounds(const Bounds& local, const Matrix4& m) {
  const Vec3 lo = local.Min(), hi = local.Max();
  Bounds out = PointBounds(m.MultiplyPoint3x4(lo));
  for (int i = 1; i < 8; ++i)
    out.Encapsulate(m.MultiplyPoint3x4({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
  return out;
}

// Grown by `amount` in total on every axis (half of it each side).
inline Bounds ExpandBounds(Bounds b, float amount) {
  b.extents += Vec3{amount, amount, amount} * 0.5f;
  return b;
}

}  // namespace Ember
