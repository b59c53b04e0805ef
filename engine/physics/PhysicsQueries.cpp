// Scene queries. Bullet's stock callbacks test filters both ways and keep only the closest hit;
// ours test the collider's own layer against the query's mask, keep every hit, and sort.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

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
      case HostKind::None: break;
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

struct RayCallback : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  Vec3 origin, target;
  bool closestOnly;
  std::vector<Hit> hits;

  RayCallback(QueryFilter f, Vec3 from, Vec3 to, bool closest) : filter(f), origin(from), target(to), closestOnly(closest) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderProxy* p = filter.Accept(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
    // A ray that starts inside a shape does not see it.
    if (!p || p->collider->ContainsPoint(origin)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    float fraction = static_cast<float>(r.m_hitFraction);
    Hit h{p, fraction, Vec3::Lerp(origin, target, fraction), FromBt(n).Normalized()};
    if (closestOnly) {
      hits.assign(1, h);
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
    } else {
      Record(hits, h);
    }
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
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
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
  // Bullet's sweep does not report every shape it starts in: ask for those first.
  std::vector<ColliderProxy*> start = Overlapping(impl, shape, from, filter);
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
  Vec3 target = origin + direction * maxDistance;
  RayCallback callback(filter, origin, target, closest);
  impl.world->rayTest(ToBt<btVector3>(origin), ToBt<btVector3>(target), callback);
  for (const Hit& h : callback.hits) out.push_back(ToHit(h, maxDistance));
  SortHits(out);
  return out;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask,
                                                QueryTriggers triggers) const {
  auto hits = Ray(*impl_, origin, direction, maxDistance, {impl_.get(), mask, triggers == QueryTriggers::Collide}, true);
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
  btSphereShape sphere(std::max(std::abs(radius), 1e-4f));
  btTransform pose(btQuaternion::getIdentity(), ToBt<btVector3>(center));
  std::vector<Collider*> out;
  for (ColliderProxy* p : Overlapping(*impl_, sphere, pose, {impl_.get(), mask, triggers == QueryTriggers::Collide}))
    out.push_back(p->collider);
  return out;
}

bool PhysicsWorld::CheckSphere(Vec3 center, float radius, std::uint32_t mask, QueryTriggers triggers) const {
  return !OverlapSphere(center, radius, mask, triggers).empty();
}

}  // namespace Ember
