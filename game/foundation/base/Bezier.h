#pragma once
// Bezier curves for effects that fly along an arc.
#include "engine/core/Math.h"

namespace Vesmark::Bezier {

// The quadratic Bezier point (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2; t is not limited to 0..1,
// so a mover may overshoot its end along the curve.
constexpr Ember::Vec3 Quad(Ember::Vec3 p0, Ember::Vec3 p1, Ember::Vec3 p2, float t) {
  float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

constexpr Ember::Vec2 Quad(Ember::Vec2 p0, Ember::Vec2 p1, Ember::Vec2 p2, float t) {
  float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

}  // namespace Vesmark::Bezier
