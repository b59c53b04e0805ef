#pragma once
// Exact ray and sphere tests of the primitive shapes (boxes, spheres, capsules) in the pose and at
// the size Bullet holds them. Bullet's general ray-against-convex cast iterates a simplex solver
// per candidate, costs most of a ray's time and is a few millimetres off; these are exact.
// Internal to engine/physics (Bullet types), and shared with the physics benchmark, whose raw
// Bullet baseline must run the very same tests to be a fair comparison.
//
// The shape forms (RayPrimitive, SpherePrimitive) read the sizes from the Bullet shape itself:
// a query then touches nothing of a candidate but its Bullet object and shape.
//
// Rules: a ray that starts inside (or on) a shape does not see it; `direction` is a unit vector
// and hits lie within `length` of the origin.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btTransform.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"

namespace Ember {

struct ShapeHit {
  float t = 0;  // metres along the ray
  Vec3 normal;  // unit, facing the ray
};

namespace ExactShapes {

inline float Axis(Vec3 v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }

// Entry into a sphere the ray starts outside of.
inline std::optional<ShapeHit> RaySphereFromOutside(Vec3 o, Vec3 d, Vec3 c, float r) {
  const Vec3 m = o - c;
  const float b = Vec3::Dot(m, d);
  const float cc = m.SqrLength() - r * r;
  if (b > 0) return std::nullopt;
  const float disc = b * b - cc;
  if (disc < 0) return std::nullopt;
  const float t = std::max(0.0f, -b - std::sqrt(disc));
  return ShapeHit{t, (m + d * t) / r};
}

}  // namespace ExactShapes

// A box of half extents `h` centred on `pose`.
inline std::optional<ShapeHit> RayBox(Vec3 o, Vec3 d, float length, const btTransform& pose, Vec3 h) {
  using ExactShapes::Axis;
  const btTransform inverse = pose.inverse();
  const Vec3 lo = FromBt(inverse * ToBt<btVector3>(o));
  const Vec3 ld = FromBt(inverse.getBasis() * ToBt<btVector3>(d));
  float tNear = -kInfinity, tFar = kInfinity;
  int nearAxis = -1;
  float nearSign = 0;
  for (int a = 0; a < 3; ++a) {
    const float oa = Axis(lo, a), da = Axis(ld, a), ha = Axis(h, a);
    if (std::abs(da) < 1e-12f) {
      if (oa < -ha || oa > ha) return std::nullopt;
      continue;
    }
    float t1 = (-ha - oa) / da, t2 = (ha - oa) / da, sign = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > tNear) {
      tNear = t1;
      nearAxis = a;
      nearSign = sign;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return std::nullopt;
  }
  if (nearAxis < 0 || tNear <= 0 || tNear > length) return std::nullopt;
  btVector3 n(0, 0, 0);
  n[nearAxis] = nearSign;
  return ShapeHit{tNear, FromBt(pose.getBasis() * n)};
}

inline std::optional<ShapeHit> RaySphere(Vec3 o, Vec3 d, float length, Vec3 c, float r) {
  if ((o - c).SqrLength() <= r * r) return std::nullopt;
  auto hit = ExactShapes::RaySphereFromOutside(o, d, c, r);
  if (!hit || hit->t > length) return std::nullopt;
  return hit;
}

// A capsule round the segment a-b.
inline std::optional<ShapeHit> RayCapsule(Vec3 o, Vec3 d, float length, Vec3 a, Vec3 b, float r) {
  using ExactShapes::RaySphereFromOutside;
  const Vec3 ab = b - a;
  const float segment = ab.Length();
  const Vec3 u = segment > 1e-6f ? ab / segment : Vec3::Up();
  const Vec3 m = o - a;
  const float along = std::clamp(Vec3::Dot(m, u), 0.0f, segment);
  if ((m - u * along).SqrLength() <= r * r) return std::nullopt;
  // The union's entry is the first entry into one of its parts: two spheres and the side.
  std::optional<ShapeHit> best = RaySphereFromOutside(o, d, a, r);
  auto keep = [&](std::optional<ShapeHit> h) {
    if (h && (!best || h->t < best->t)) best = h;
  };
  if (segment > 1e-6f) {
    keep(RaySphereFromOutside(o, d, b, r));
    const Vec3 dp = d - u * Vec3::Dot(d, u);
    const Vec3 mp = m - u * Vec3::Dot(m, u);
    const float qa = dp.SqrLength(), qb = Vec3::Dot(mp, dp), qc = mp.SqrLength() - r * r;
    const float disc = qb * qb - qa * qc;
    if (qa > 1e-12f && disc >= 0) {
      const float t = (-qb - std::sqrt(disc)) / qa;
      const float s = Vec3::Dot(m + d * t, u);
      if (t >= 0 && s >= 0 && s <= segment) keep(ShapeHit{t, (mp + dp * t) / r});
    }
  }
  if (!best || best->t > length) return std::nullopt;
  return best;
}

// Whether a sphere touches (or overlaps) a box of half extents `h` centred on `pose`.
inline bool SphereTouchesBox(Vec3 center, float radius, const btTransform& pose, Vec3 h) {
  const Vec3 local = FromBt(pose.inverse() * ToBt<btVector3>(center));
  const Vec3 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y), std::clamp(local.z, -h.z, h.z)};
  return (local - clamped).SqrLength() <= radius * radius;
}

inline bool SphereTouchesSphere(Vec3 center, float radius, Vec3 c, float r) {
  const float reach = radius + r;
  return (center - c).SqrLength() <= reach * reach;
}

inline bool SphereTouchesCapsule(Vec3 center, float radius, Vec3 a, Vec3 b, float r) {
  const Vec3 ab = b - a;
  const float lengthSq = ab.SqrLength();
  const float t = lengthSq > 0 ? std::clamp(Vec3::Dot(center - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
  const float reach = radius + r;
  return (center - (a + ab * t)).SqrLength() <= reach * reach;
}

// Whether a shape is one the tests here take: the others go through Bullet's own tests.
inline bool IsPrimitive(const btCollisionShape& shape) {
  const int type = shape.getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

namespace ExactShapes {
// A capsule shape's cap centres in `pose`.
inline void CapsuleSegment(const btCapsuleShape& capsule, const btTransform& pose, Vec3& a, Vec3& b) {
  const Vec3 axis = FromBt(pose.getBasis().getColumn(capsule.getUpAxis())) * capsule.getHalfHeight();
  const Vec3 c = FromBt(pose.getOrigin());
  a = c - axis;
  b = c + axis;
}
}  // namespace ExactShapes

// The ray against a primitive shape in `pose`; none for a miss or another kind of shape.
inline std::optional<ShapeHit> RayPrimitive(const btCollisionShape& shape, const btTransform& pose, Vec3 o, Vec3 d,
                                            float length) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return RayBox(o, d, length, pose, FromBt(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()));
    case SPHERE_SHAPE_PROXYTYPE:
      return RaySphere(o, d, length, FromBt(pose.getOrigin()), static_cast<const btSphereShape&>(shape).getRadius());
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      Vec3 a, b;
      ExactShapes::CapsuleSegment(capsule, pose, a, b);
      return RayCapsule(o, d, length, a, b, capsule.getRadius());
    }
    default:
      return std::nullopt;
  }
}

// Whether a sphere touches a primitive shape in `pose`; false for another kind of shape.
inline bool SpherePrimitive(const btCollisionShape& shape, const btTransform& pose, Vec3 center, float radius) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return SphereTouchesBox(center, radius, pose,
                              FromBt(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()));
    case SPHERE_SHAPE_PROXYTYPE:
      return SphereTouchesSphere(center, radius, FromBt(pose.getOrigin()),
                                 static_cast<const btSphereShape&>(shape).getRadius());
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      Vec3 a, b;
      ExactShapes::CapsuleSegment(capsule, pose, a, b);
      return SphereTouchesCapsule(center, radius, a, b, capsule.getRadius());
    }
    default:
      return false;
  }
}

}  // namespace Ember
