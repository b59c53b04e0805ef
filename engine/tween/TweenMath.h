#pragma once
// Arithmetic the tween player needs on top of core/Math.h. Internal to engine/tween.
#include <cmath>

#include "engine/core/Math.h"

namespace Ember::TweenMath {

inline Vec4 Add(const Vec4& a, const Vec4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vec4 Sub(const Vec4& a, const Vec4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vec4 Scale(const Vec4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }

inline Vec4 QuatToVec4(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat Vec4ToQuat(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

// Shortest-arc spherical interpolation; t outside 0..1 carries on along the same arc.
inline Quat Slerp(Quat a, Quat b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa;
  float wb;
  if (dot > 0.9995f) {  // nearly the same rotation: the arc is a line to float precision
    wa = 1 - t;
    wb = t;
  } else {
    float theta = std::acos(dot);
    float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

// The rotation q applied `k` times (k may be fractional).
inline Quat Power(Quat q, float k) {
  q = q.Normalized();
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  if (s < 1e-7f) return Quat::Identity();
  float half = std::atan2(s, q.w) * k;
  float f = std::sin(half) / s;
  return {q.x * f, q.y * f, q.z * f, std::cos(half)};
}

// A punch's offset as a fraction of the punch at progress t: `vibrato` half-swings of a sine,
// shrinking to nothing at the end; swings past the start are scaled by `elasticity`.
inline float PunchWave(float t, int vibrato, float elasticity) {
  float wave = std::sin(kPi * static_cast<float>(vibrato) * t);
  if (wave < 0) wave *= elasticity;
  return wave * (1 - t);
}

}  // namespace Ember::TweenMath
