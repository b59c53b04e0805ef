// Scene queries. Bullet's stock callbacks test filters both ways and keep only the closest hit;
// ours test the collider's own layer against the query's mask, keep every hit, and sort.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Ember {

namespace {

struct QueryFilter {
  const PhysicsWorld::Impl* impl;
  std::uint32_t mask;
  bool triggers;

  bool Layer(const ColliderProxy& p) const { return (mask & (1u << static_cast<unsigned>(p.collider->Layer()))) != 0; }

  // Broadphase test of a whole Bullet object: could any of its colliders pass?
  bool Accepts(const btBroadphaseProxy* proxy) const {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    switch (static_cast<HostKind>(o->getUserIndex())) {
      case HostKind::StaticCollider:
      case HostKind::MovingCollider: {
        const auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
        return (triggers || !p->trigger) && Layer(*p);
      }
      case HostKind::Body: {
        const auto* b = static_cast<const BodyProxy*>(o->getUserPointer());
        return std::any_of(b->children.begin(), b->children.end(), [&](const ColliderProxy* c) { return Layer(*c); });
      }
      case HostKind::None:
        break;
    }
    return false;
  }

  ColliderProxy* Accept(const btCollisionObject* o, int childIndex) const {
    ColliderProxy* p = impl->Resolve(o, childIndex);
    if (!p || (!triggers && p->trigger) || !Layer(*p)) return nullptr;
    return p;
  }
};

struct Hit {
  ColliderProxy* proxy;
  float fraction;
  Vec3 point;
  Vec3 normal;
};

// Keeps the nearest hit per collider.
void Record(std::vector<Hit>& hits, const Hit& h) {
  for (Hit& existing : hits)
    if (existing.proxy == h.proxy) {
      if (h.fraction < existing.fraction) existing = h;
      return;
    }
  hits.push_back(h);
}

int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Exact ray tests of the primitive shapes, in the pose Bullet holds and at the size it was built
// with. Bullet's general ray-against-convex cast iterates a simplex solver per candidate and cost
// most of a ray's time; convex meshes still take that path.
struct ShapeHit {
  float t = 0;
  Vec3 normal;
};

float Axis(Vec3 v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }

// Rays starting inside (or on) a shape do not see it: the same rule as Bullet's path below.
std::optional<ShapeHit> RayBox(Vec3 o, Vec3 d, float length, const btTransform& pose, Vec3 h) {
  btTransform inverse = pose.inverse();
  Vec3 lo = FromBt(inverse * ToBt<btVector3>(o));
  Vec3 ld = FromBt(inverse.getBasis() * ToBt<btVector3>(d));
  float tNear = -kInfinity, tFar = kInfinity;
  int nearAxis = -1;
  float nearSign = 0;
  for (int a = 0; a < 3; ++a) {
    float oa = Axis(lo, a), da = Axis(ld, a), ha = Axis(h, a);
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

// Entry into a sphere the ray starts outside of.
std::optional<ShapeHit> RaySphereFromOutside(Vec3 o, Vec3 d, Vec3 c, float r) {
  Vec3 m = o - c;
  float b = Vec3::Dot(m, d);
  float cc = m.SqrLength() - r * r;
  if (b > 0) return std::nullopt;
  float disc = b * b - cc;
  if (disc < 0) return std::nullopt;
  float t = std::max(0.0f, -b - std::sqrt(disc));
  return ShapeHit{t, (m + d * t) / r};
}

std::optional<ShapeHit> RaySphere(Vec3 o, Vec3 d, float length, Vec3 c, float r) {
  if ((o - c).SqrLength() <= r * r) return std::nullopt;
  auto hit = RaySphereFromOutside(o, d, c, r);
  if (!hit || hit->t > length) return std::nullopt;
  return hit;
}

std::optional<ShapeHit> RayCapsule(Vec3 o, Vec3 d, float length, Vec3 a, Vec3 b, float r) {
  Vec3 ab = b - a;
  float segment = ab.Length();
  Vec3 u = segment > 1e-6f ? ab / segment : Vec3::Up();
  Vec3 m = o - a;
  float along = std::clamp(Vec3::Dot(m, u), 0.0f, segment);
  if ((m - u * along).SqrLength() <= r * r) return std::nullopt;
  // The union's entry is the first entry into one of its parts: two spheres and the side.
  std::optional<ShapeHit> best = RaySphereFromOutside(o, d, a, r);
  auto keep = [&](std::optional<ShapeHit> h) {
    if (h && (!best || h->t < best->t)) best = h;
  };
  if (segment > 1e-6f) {
    keep(RaySphereFromOutside(o, d, b, r));
    Vec3 dp = d - u * Vec3::Dot(d, u);
    Vec3 mp = m - u * Vec3::Dot(m, u);
    float qa = dp.SqrLength(), qb = Vec3::Dot(mp, dp), qc = mp.SqrLength() - r * r;
    float disc = qb * qb - qa * qc;
    if (qa > 1e-12f && disc >= 0) {
      float t = (-qb - std::sqrt(disc)) / qa;
      float s = Vec3::Dot(m + d * t, u);
      if (t >= 0 && s >= 0 && s <= segment) keep(ShapeHit{t, (mp + dp * t) / r});
    }
  }
  if (!best || best->t > length) return std::nullopt;
  return best;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  Vec3 origin, target, direction;
  float length;
  bool closestOnly;
  std::vector<Hit> hits;

  RayCallback(QueryFilter f, Vec3 from, Vec3 dir, float len, bool closest)
      : filter(f), origin(from), target(from + dir * len), direction(dir), length(len), closestOnly(closest) {}

  // Objects made only of boxes, spheres and capsules are tested here, and Bullet is told to skip
  // them.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!filter.Accepts(proxy)) return false;
    return !const_cast<RayCallback*>(this)->TestExactly(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  void Found(ColliderProxy* p, float fraction, Vec3 normal, const btCollisionObject* o) {
    Hit h{p, fraction, Vec3::Lerp(origin, target, fraction), normal.Normalized()};
    if (closestOnly) {
      if (fraction >= m_closestHitFraction) return;
      hits.assign(1, h);
      m_closestHitFraction = fraction;
      m_collisionObject = o;
    } else {
      Record(hits, h);
    }
  }

  void TestShape(ColliderProxy& p, const btTransform& pose, const btCollisionObject* o) {
    if ((!filter.triggers && p.trigger) || !filter.Layer(p)) return;
    const ColliderGeometry& g = p.built;
    Vec3 c = FromBt(pose.getOrigin());
    std::optional<ShapeHit> hit;
    switch (g.shape) {
      case ColliderShape::Box:
        hit = RayBox(origin, direction, length, pose, BuiltHalfExtents(g));
        break;
      case ColliderShape::Sphere:
        hit = RaySphere(origin, direction, length, c, BuiltRadius(g));
        break;
      case ColliderShape::Capsule: {
        const CapsuleInPose capsule = BuiltCapsule(g, pose);
        hit = RayCapsule(origin, direction, length, capsule.a, capsule.b, capsule.radius);
        break;
      }
      case ColliderShape::ConvexMesh:
        return;
    }
    if (hit) Found(&p, length > 0 ? hit->t / length : 0, hit->normal, o);
  }

  bool TestExactly(const btCollisionObject* o) {
    switch (static_cast<HostKind>(o->getUserIndex())) {
      case HostKind::StaticCollider:
      case HostKind::MovingCollider: {
        auto* p = static_cast<ColliderProxy*>(o->getUserPointer());
        if (p->built.shape == ColliderShape::ConvexMesh) return false;
        TestShape(*p, o->getWorldTransform(), o);
        return true;
      }
      case HostKind::Body: {
        const auto* b = static_cast<const BodyProxy*>(o->getUserPointer());
        const btCompoundShape& compound = *b->compound;
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
          if (static_cast<const ColliderProxy*>(compound.getChildShape(i)->getUserPointer())->built.shape ==
              ColliderShape::ConvexMesh)
            return false;
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
          TestShape(*static_cast<ColliderProxy*>(compound.getChildShape(i)->getUserPointer()),
                    o->getWorldTransform() * compound.getChildTransform(i), o);
        return true;
      }
      case HostKind::None:
        break;
    }
    return false;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderProxy* p = filter.Accept(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
    // A ray that starts inside a shape does not see it.
    if (!p || p->collider->ContainsPoint(origin)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Found(p, static_cast<float>(r.m_hitFraction), FromBt(n), r.m_collisionObject);
    return m_closestHitFraction;
  }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  std::vector<Hit> hits;

  explicit SweepCallback(QueryFilter f) : filter(f) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    ColliderProxy* p = filter.Accept(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
    if (!p) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Record(hits, {p, static_cast<float>(r.m_hitFraction), FromBt(r.m_hitPointLocal), FromBt(n).Normalized()});
    // Never lower the closest fraction: that would drop the farther hits.
    return m_closestHitFraction;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* self;
  std::vector<ColliderProxy*> found;

  OverlapCallback(QueryFilter f, const btCollisionObject* query) : filter(f), self(query) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;  // near, not overlapping
    bool firstIsQuery = w0->getCollisionObject() == self;
    const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
    int index = firstIsQuery ? index1 : index0;
    // Inside a compound the wrapper carries the child's own shape, which knows its collider.
    auto* p = static_cast<ColliderProxy*>(other->getCollisionShape()->getUserPointer());
    if (!p) p = filter.impl->Resolve(other->getCollisionObject(), index);
    if (!p || (!filter.triggers && p->trigger) || !filter.Layer(*p)) return 0;
    if (std::find(found.begin(), found.end(), p) == found.end()) found.push_back(p);
    return 0;
  }
};

// Whether a sphere touches a primitive shape, exactly, in the pose Bullet holds.
bool SphereTouches(const ColliderGeometry& g, const btTransform& pose, Vec3 center, float radius) {
  Vec3 c = FromBt(pose.getOrigin());
  switch (g.shape) {
    case ColliderShape::Box: {
      Vec3 local = FromBt(pose.inverse() * ToBt<btVector3>(center));
      const Vec3 h = BuiltHalfExtents(g);
      Vec3 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y), std::clamp(local.z, -h.z, h.z)};
      return (local - clamped).SqrLength() <= radius * radius;
    }
    case ColliderShape::Sphere: {
      float reach = radius + BuiltRadius(g);
      return (center - c).SqrLength() <= reach * reach;
    }
    case ColliderShape::Capsule: {
      const CapsuleInPose capsule = BuiltCapsule(g, pose);
      const Vec3 ab = capsule.b - capsule.a;
      const float lengthSq = ab.SqrLength();
      const float t = lengthSq > 0 ? std::clamp(Vec3::Dot(center - capsule.a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
      const float reach = radius + capsule.radius;
      return (center - (capsule.a + ab * t)).SqrLength() <= reach * reach;
    }
    case ColliderShape::ConvexMesh:
      break;
  }
  return false;
}

// The colliders a sphere touches: candidates from the broadphase, primitives tested exactly here
// (Bullet's contact test costs several times as much), convex meshes by Bullet against that one
// object.
struct SphereOverlap : btBroadphaseAabbCallback {
  const PhysicsWorld::Impl& impl;
  QueryFilter filter;
  Vec3 center;
  float radius;
  bool any;  // one is enough
  btSphereShape shape;
  btCollisionObject query;
  std::vector<ColliderProxy*> found;

  SphereOverlap(const PhysicsWorld::Impl& i, QueryFilter f, Vec3 c, float r, bool anyOne)
      : impl(i), filter(f), center(c), radius(r), any(anyOne), shape(r) {
    query.setCollisionShape(&shape);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt<btVector3>(c)));
    found.reserve(16);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if ((any && !found.empty()) || !filter.Accepts(proxy)) return true;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    switch (static_cast<HostKind>(o->getUserIndex())) {
      case HostKind::StaticCollider:
      case HostKind::MovingCollider:
        Test(*static_cast<ColliderProxy*>(o->getUserPointer()), o->getWorldTransform(), o);
        break;
      case HostKind::Body: {
        const auto* b = static_cast<const BodyProxy*>(o->getUserPointer());
        const btCompoundShape& compound = *b->compound;
        for (int k = 0; k < compound.getNumChildShapes(); ++k)
          Test(*static_cast<ColliderProxy*>(compound.getChildShape(k)->getUserPointer()),
               o->getWorldTransform() * compound.getChildTransform(k), o);
        break;
      }
      case HostKind::None:
        break;
    }
    return true;
  }

  void Test(ColliderProxy& p, const btTransform& pose, btCollisionObject* o) {
    if ((!filter.triggers && p.trigger) || !filter.Layer(p)) return;
    if (std::find(found.begin(), found.end(), &p) != found.end()) return;
    if (p.built.shape != ColliderShape::ConvexMesh) {
      if (SphereTouches(p.built, pose, center, radius)) found.push_back(&p);
      return;
    }
    OverlapCallback callback(filter, &query);
    impl.world->contactPairTest(&query, o, callback);
    if (std::find(callback.found.begin(), callback.found.end(), &p) != callback.found.end()) found.push_back(&p);
  }
};

std::vector<ColliderProxy*> SphereOverlapping(const PhysicsWorld::Impl& impl, Vec3 center, float radius,
                                              QueryFilter filter, bool any) {
  radius = std::max(std::abs(radius), 1e-4f);
  SphereOverlap overlap(impl, filter, center, radius, any);
  Vec3 reach = Vec3::One() * radius;
  impl.world->getBroadphase()->aabbTest(ToBt<btVector3>(center - reach), ToBt<btVector3>(center + reach), overlap);
  std::sort(overlap.found.begin(), overlap.found.end(),
            [](const ColliderProxy* a, const ColliderProxy* b) { return a->order < b->order; });
  return std::move(overlap.found);
}

RaycastHit ToHit(const Hit& h, float length) {
  RaycastHit r;
  r.point = h.point;
  r.normal = h.normal;
  r.distance = h.fraction * length;
  r.collider = h.proxy->collider;
  r.rigidbody = h.proxy->attached;
  r.gameObject = &h.proxy->collider->GetGameObject();
  return r;
}

// Nearest first, ties by creation order. Sweeps find their distances by iteration, so two faces
// at one distance come back a few micrometres apart: distances are compared in steps of 0.1 mm.
void SortHits(std::vector<RaycastHit>& hits) {
  auto bucket = [](float d) { return std::llround(static_cast<double>(d) * 1e4); };
  std::sort(hits.begin(), hits.end(), [&](const RaycastHit& a, const RaycastHit& b) {
    auto ka = bucket(a.distance), kb = bucket(b.distance);
    if (ka != kb) return ka < kb;
    return a.collider->CreationIndex() < b.collider->CreationIndex();
  });
}

bool ValidCast(Vec3& direction, float& maxDistance) {
  direction = direction.Normalized();
  if (std::isnan(maxDistance) || maxDistance < 0) return false;
  maxDistance = std::min(maxDistance, kMaxQueryDistance);
  return direction != Vec3{};
}

std::vector<ColliderProxy*> Overlapping(const PhysicsWorld::Impl& impl, const btCollisionShape& shape,
                                        const btTransform& pose, QueryFilter filter) {
  btCollisionObject query;
  query.setCollisionShape(const_cast<btCollisionShape*>(&shape));  // Bullet's API is not const
  query.setWorldTransform(pose);
  OverlapCallback callback(filter, &query);
  impl.world->contactTest(&query, callback);
  std::sort(callback.found.begin(), callback.found.end(),
            [](const ColliderProxy* a, const ColliderProxy* b) { return a->order < b->order; });
  return callback.found;
}

std::vector<RaycastHit> CastAll(const PhysicsWorld::Impl& impl, const btConvexShape& shape, Vec3 origin, Quat rotation,
                                Vec3 direction, float maxDistance, QueryFilter filter) {
  std::vector<RaycastHit> out;
  if (!ValidCast(direction, maxDistance)) return out;
  btTransform from(ToBtQuat<btQuaternion>(rotation.Normalized()), ToBt<btVector3>(origin));
  // Bullet's sweep does not report every shape it starts in: ask for those first (a sphere
  // through the exact overlap test).
  std::vector<ColliderProxy*> start =
      shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE
          ? SphereOverlapping(impl, origin, static_cast<const btSphereShape&>(shape).getRadius(), filter, false)
          : Overlapping(impl, shape, from, filter);
  for (ColliderProxy* p : start) {
    RaycastHit r;
    r.normal = -direction;
    r.collider = p->collider;
    r.rigidbody = p->attached;
    r.gameObject = &p->collider->GetGameObject();
    out.push_back(r);
  }
  if (maxDistance <= 0) return out;
  btTransform to(from.getBasis(), ToBt<btVector3>(origin + direction * maxDistance));
  SweepCallback sweep(filter);
  impl.world->convexSweepTest(&shape, from, to, sweep);
  std::vector<RaycastHit> moving;
  for (const Hit& h : sweep.hits)
    if (std::find(start.begin(), start.end(), h.proxy) == start.end()) moving.push_back(ToHit(h, maxDistance));
  SortHits(moving);
  out.insert(out.end(), moving.begin(), moving.end());
  return out;
}

std::vector<RaycastHit> Ray(const PhysicsWorld::Impl& impl, Vec3 origin, Vec3 direction, float maxDistance,
                            QueryFilter filter, bool closest) {
  std::vector<RaycastHit> out;
  if (!ValidCast(direction, maxDistance) || maxDistance <= 0) return out;
  RayCallback callback(filter, origin, direction, maxDistance, closest);
  impl.world->rayTest(ToBt<btVector3>(origin), ToBt<btVector3>(callback.target), callback);
  for (const Hit& h : callback.hits) out.push_back(ToHit(h, maxDistance));
  SortHits(out);
  return out;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask,
                                                QueryTriggers triggers) const {
  auto hits =
      Ray(*impl_, origin, direction, maxDistance, {impl_.get(), mask, triggers == QueryTriggers::Collide}, true);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask,
                                                 QueryTriggers triggers) const {
  return Ray(*impl_, origin, direction, maxDistance, {impl_.get(), mask, triggers == QueryTriggers::Collide}, false);
}

std::vector<RaycastHit> PhysicsWorld::BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation,
                                                 float maxDistance, std::uint32_t mask, QueryTriggers triggers) const {
  Vec3 h{std::max(std::abs(halfExtents.x), 1e-4f), std::max(std::abs(halfExtents.y), 1e-4f),
         std::max(std::abs(halfExtents.z), 1e-4f)};
  btBoxShape box(ToBt<btVector3>(h));
  box.setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
  return CastAll(*impl_, box, center, orientation, direction, maxDistance,
                 {impl_.get(), mask, triggers == QueryTriggers::Collide});
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                    std::uint32_t mask, QueryTriggers triggers) const {
  btSphereShape sphere(std::max(std::abs(radius), 1e-4f));
  return CastAll(*impl_, sphere, origin, Quat::Identity(), direction, maxDistance,
                 {impl_.get(), mask, triggers == QueryTriggers::Collide});
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::uint32_t mask,
                                                   QueryTriggers triggers) const {
  std::vector<Collider*> out;
  std::vector<ColliderProxy*> found =
      SphereOverlapping(*impl_, center, radius, {impl_.get(), mask, triggers == QueryTriggers::Collide}, false);
  out.reserve(found.size());
  for (ColliderProxy* p : found) out.push_back(p->collider);
  return out;
}

std::vector<Collider*> PhysicsWorld::Colliders(std::uint32_t mask, QueryTriggers triggers) const {
  std::vector<ColliderProxy*> found;
  for (const auto& p : impl_->colliders)
    if ((mask & (1u << static_cast<unsigned>(p->collider->Layer()))) &&
        (triggers == QueryTriggers::Collide || !p->collider->isTrigger))
      found.push_back(p.get());
  std::sort(found.begin(), found.end(),
            [](const ColliderProxy* a, const ColliderProxy* b) { return a->order < b->order; });
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (ColliderProxy* p : found) out.push_back(p->collider);
  return out;
}

bool PhysicsWorld::CheckSphere(Vec3 center, float radius, std::uint32_t mask, QueryTriggers triggers) const {
  return !SphereOverlapping(*impl_, center, radius, {impl_.get(), mask, triggers == QueryTriggers::Collide}, true)
              .empty();
}

}  // namespace Ember
