// Scene queries. Every query walks Bullet's broadphase itself (BroadphaseWalk.h) and tests each
// candidate collider on its own, a body's children one by one: boxes, spheres and capsules
// exactly (ExactShapeTests.h), convex meshes and swept shapes through Bullet's convex tests.
// Bullet's stock queries test filters both ways, keep only the closest hit, walk a closest ray's
// whole length, and go through compound algorithms that allocate; these test the collider's own
// layer against the query's mask, keep every hit, sort, and allocate nothing once the caller's
// buffer and the world's scratch lists have grown.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/BroadphaseWalk.h"
#include "engine/physics/ExactShapeTests.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace Ember {

namespace {

// Hits closer together than this are equally near, and tie by creation order: sweeps find their
// distances by iteration, so two faces at one distance come back a few micrometres apart.
constexpr float kTieDistance = 1e-4f;
// Distances are never negative, so truncating after adding a half rounds to the nearest step.
long long DistanceStep(float d) { return static_cast<long long>(static_cast<double>(d) / kTieDistance + 0.5); }

// Nearest first, ties by creation order.
bool NearerHit(const RaycastHit& a, const RaycastHit& b) {
  const long long ka = DistanceStep(a.distance), kb = DistanceStep(b.distance);
  if (ka != kb) return ka < kb;
  return a.collider->CreationIndex() < b.collider->CreationIndex();
}

bool ByCreation(const ColliderProxy* a, const ColliderProxy* b) { return a->order < b->order; }

struct QueryFilter {
  std::uint32_t mask;
  bool triggers;

  // The collider's own object's layer, not the matrix, as the world last took it (the step or
  // SyncTransforms), like the rest of the world's state; read from the shape's query bits.
  bool Passes(const btCollisionShape& shape) const {
    const int bits = shape.getUserIndex();
    return (triggers || !(bits & kQueryTriggerBit)) &&
           (mask & (1u << static_cast<unsigned>(bits & kQueryLayerBits))) != 0;
  }
};

QueryFilter Filter(std::uint32_t mask, QueryTriggers triggers) { return {mask, triggers == QueryTriggers::Collide}; }

ColliderProxy& ProxyOf(const btCollisionShape& shape) { return *static_cast<ColliderProxy*>(shape.getUserPointer()); }

// Calls test(shape, its pose, its Bullet object) for the shape of every collider of a broadphase
// proxy's object that passes the filter: the object's own collider, or each child of a body's
// compound. A collider's shape carries its filter bits and points at its proxy, so a plain shape
// (a collider's own object, a body that carries its one collider's shape) needs nothing else.
template <typename Test>
void ForEachCollider(const btBroadphaseProxy* proxy, const QueryFilter& filter, Test&& test) {
  auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
  const btCollisionShape& shape = *o->getCollisionShape();
  if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
    if (filter.Passes(shape)) test(shape, o->getWorldTransform(), o);
    return;
  }
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    const btCollisionShape& child = *compound.getChildShape(i);
    if (filter.Passes(child)) test(child, o->getWorldTransform() * compound.getChildTransform(i), o);
  }
}

RaycastHit MakeHit(const ColliderProxy& p, float distance, Vec3 point, Vec3 normal) {
  RaycastHit r;
  r.point = point;
  r.normal = normal;
  r.distance = distance;
  r.collider = p.collider;
  r.rigidbody = p.attached;
  r.gameObject = p.gameObject;
  return r;
}

const btDbvtBroadphase& Broadphase(const PhysicsWorld::Impl& impl) {
  return static_cast<const btDbvtBroadphase&>(*impl.broadphase);
}

bool ValidCast(Vec3& direction, float& maxDistance) {
  direction = direction.Normalized();
  if (std::isnan(maxDistance) || maxDistance < 0) return false;
  maxDistance = std::min(maxDistance, kMaxQueryDistance);
  return direction != Vec3{};
}

// --- rays -----------------------------------------------------------------------------------

// A ray against the candidates of the walk. Closest-only, it keeps one hit and lowers the reach
// of the walk (and Bullet's m_closestHitFraction, for convex meshes) to it, one tie step beyond
// so that an equally near collider created earlier is still seen; otherwise it keeps every hit.
struct RayQuery : btCollisionWorld::RayResultCallback {
  // The nearest hit so far: what comparing it needs; the hit itself, which reads the collider's
  // proxy, is made once at the end.
  struct Nearest {
    const btCollisionShape* shape = nullptr;
    float distance = 0;
    long long step = 0;
    Vec3 normal;
  };

  QueryFilter filter;
  Vec3 origin, direction;
  float length;
  btScalar reach;
  std::vector<RaycastHit>* all;  // every hit, or none for closest-only
  Nearest nearest;
  // The convex mesh Bullet is testing, and its pose: Bullet reports its hits by object.
  const btCollisionShape* testing = nullptr;
  const btTransform* testingPose = nullptr;

  RayQuery(QueryFilter f, Vec3 o, Vec3 d, float len, std::vector<RaycastHit>* hits)
      : filter(f), origin(o), direction(d), length(len), reach(len), all(hits) {}

  void Found(const btCollisionShape& shape, float distance, Vec3 normal) {
    if (all) {
      all->push_back(MakeHit(ProxyOf(shape), distance, origin + direction * distance, normal));
      return;
    }
    // NearerHit's rule; the proxies' creation orders are read only for a tie.
    const long long step = DistanceStep(distance);
    if (nearest.shape &&
        (step > nearest.step || (step == nearest.step && ProxyOf(shape).order > ProxyOf(*nearest.shape).order)))
      return;
    nearest = {&shape, distance, step, normal};
    reach = std::min(length, distance + kTieDistance);
  }

  std::optional<RaycastHit> Closest() const {
    if (!nearest.shape) return std::nullopt;
    return MakeHit(ProxyOf(*nearest.shape), nearest.distance, origin + direction * nearest.distance, nearest.normal);
  }

  void Test(const btCollisionShape& shape, const btTransform& pose, btCollisionObject* o) {
    if (IsPrimitive(shape)) {
      if (const std::optional<ShapeHit> hit = RayPrimitive(shape, pose, origin, direction, length))
        Found(shape, hit->t, hit->normal);
      return;
    }
    const btTransform from(btQuaternion::getIdentity(), ToBt<btVector3>(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt<btVector3>(origin + direction * length));
    testing = &shape;
    testingPose = &pose;
    m_closestHitFraction = reach / length;  // Bullet reports only what is nearer
    btCollisionWorld::rayTestSingle(from, to, o, &shape, pose, *this);
    testing = nullptr;
  }

  // Out of line, returning the reach: the walk's loop stays small enough to keep its segment and
  // its reach in registers.
  [[gnu::noinline]] btScalar Visit(const btBroadphaseProxy* proxy) {
    ForEachCollider(proxy, filter, [&](const btCollisionShape& shape, const btTransform& pose, btCollisionObject* o) {
      Test(shape, pose, o);
    });
    return reach;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A ray that starts inside a shape does not see it.
    if (!testing || ProxyOf(*testing).collider->ContainsPoint(origin)) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : testingPose->getBasis() * r.m_hitNormalLocal;
    Found(*testing, static_cast<float>(r.m_hitFraction) * length, FromBt(n).Normalized());
    return m_closestHitFraction;
  }
};

// Fills `all` (every hit, unsorted) or returns the closest hit.
std::optional<RaycastHit> Ray(PhysicsWorld::Impl& impl, Vec3 origin, Vec3 direction, float maxDistance,
                              QueryFilter filter, std::vector<RaycastHit>* all) {
  if (!ValidCast(direction, maxDistance) || maxDistance <= 0) return std::nullopt;
  RayQuery query(filter, origin, direction, maxDistance, all);
  btScalar reach = maxDistance;
  WalkRay(Broadphase(impl), WalkSegment(ToBt<btVector3>(origin), ToBt<btVector3>(direction)), reach, impl.walkStack,
          [&](const btBroadphaseProxy* proxy) { reach = query.Visit(proxy); });
  return query.Closest();
}

// --- overlaps -------------------------------------------------------------------------------

// Whether two convex shapes touch, by Bullet's GJK and EPA on these two shapes alone (its
// contact test would run a compound algorithm per body, which allocates).
bool ConvexTouch(const btConvexShape& a, const btTransform& poseA, const btCollisionShape& b,
                 const btTransform& poseB) {
  if (!b.isConvex()) return false;  // an empty hull touches nothing
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver penetration;
  btGjkPairDetector gjk(&a, static_cast<const btConvexShape*>(&b), &simplex, &penetration);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = poseA;
  input.m_transformB = poseB;
  btPointCollector result;
  gjk.getClosestPoints(input, result, nullptr);
  return result.m_hasResult && result.m_distance <= 0;
}

// Whether a sphere touches a collider's shape: primitives exactly, convex meshes through GJK.
bool SphereTouches(const btCollisionShape& shape, const btTransform& pose, Vec3 center, float radius,
                   const btSphereShape& sphere) {
  if (IsPrimitive(shape)) return SpherePrimitive(shape, pose, center, radius);
  return ConvexTouch(sphere, btTransform(btQuaternion::getIdentity(), ToBt<btVector3>(center)), shape, pose);
}

// The colliders a sphere touches, into `found` (cleared first), in creation order; with `any`,
// at most one.
void SphereOverlapping(PhysicsWorld::Impl& impl, Vec3 center, float radius, QueryFilter filter, bool any,
                       std::vector<ColliderProxy*>& found) {
  found.clear();
  radius = std::max(std::abs(radius), 1e-4f);
  const btSphereShape sphere(radius);
  const Vec3 reach = Vec3::One() * radius;
  WalkBox(Broadphase(impl), ToBt<btVector3>(center - reach), ToBt<btVector3>(center + reach), impl.walkStack,
          [&](const btBroadphaseProxy* proxy) {
            ForEachCollider(proxy, filter,
                            [&](const btCollisionShape& shape, const btTransform& pose, btCollisionObject*) {
                              if ((!any || found.empty()) && SphereTouches(shape, pose, center, radius, sphere))
                                found.push_back(&ProxyOf(shape));
                            });
            return !any || found.empty();
          });
  std::sort(found.begin(), found.end(), ByCreation);
}

// The colliders a convex shape in `pose` touches, into `found` (cleared first), in creation order.
void ShapeOverlapping(PhysicsWorld::Impl& impl, const btConvexShape& shape, const btTransform& pose, QueryFilter filter,
                      std::vector<ColliderProxy*>& found) {
  found.clear();
  btVector3 lo, hi;
  shape.getAabb(pose, lo, hi);
  WalkBox(Broadphase(impl), lo, hi, impl.walkStack, [&](const btBroadphaseProxy* proxy) {
    ForEachCollider(proxy, filter,
                    [&](const btCollisionShape& other, const btTransform& otherPose, btCollisionObject*) {
                      if (ConvexTouch(shape, pose, other, otherPose)) found.push_back(&ProxyOf(other));
                    });
    return true;
  });
  std::sort(found.begin(), found.end(), ByCreation);
}

// --- casts ----------------------------------------------------------------------------------

// Every hit of a sweep, straight into the caller's list. Bullet lowers nothing here: an
// all-hits sweep that lowered m_closestHitFraction would drop the farther hits.
struct SweepQuery : btCollisionWorld::ConvexResultCallback {
  std::vector<RaycastHit>& out;
  float length;
  ColliderProxy* testing = nullptr;
  const btTransform* testingPose = nullptr;

  SweepQuery(std::vector<RaycastHit>& hits, float len) : out(hits), length(len) {}

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (!testing) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : testingPose->getBasis() * r.m_hitNormalLocal;
    out.push_back(MakeHit(*testing, static_cast<float>(r.m_hitFraction) * length, FromBt(r.m_hitPointLocal),
                          FromBt(n).Normalized()));
    return m_closestHitFraction;
  }
};

void CastAll(PhysicsWorld::Impl& impl, const btConvexShape& shape, Vec3 origin, Quat rotation, Vec3 direction,
             float maxDistance, QueryFilter filter, std::vector<RaycastHit>& out) {
  out.clear();
  if (!ValidCast(direction, maxDistance)) return;
  const btTransform from(ToBtQuat<btQuaternion>(rotation.Normalized()), ToBt<btVector3>(origin));
  // Bullet's sweep does not report every shape it starts in: those are found first, by an
  // overlap test of the start pose (a sphere's the exact one).
  std::vector<ColliderProxy*>& start = impl.startOverlaps;
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
    SphereOverlapping(impl, origin, static_cast<const btSphereShape&>(shape).getRadius(), filter, false, start);
  else
    ShapeOverlapping(impl, shape, from, filter, start);
  for (const ColliderProxy* p : start) out.push_back(MakeHit(*p, 0, {}, -direction));
  if (maxDistance <= 0) return;

  const btTransform to(from.getBasis(), ToBt<btVector3>(origin + direction * maxDistance));
  WalkSegment segment(from.getOrigin(), ToBt<btVector3>(direction));
  // The walk grows every box by the shape's own box around its origin, turned as it is cast.
  shape.getAabb(btTransform(from.getBasis()), segment.shapeMin, segment.shapeMax);
  SweepQuery sweep(out, maxDistance);
  const btScalar reach = maxDistance;
  WalkRay(Broadphase(impl), segment, reach, impl.walkStack, [&](const btBroadphaseProxy* proxy) {
    ForEachCollider(proxy, filter, [&](const btCollisionShape& other, const btTransform& pose, btCollisionObject* o) {
      ColliderProxy& p = ProxyOf(other);
      if (std::find(start.begin(), start.end(), &p) != start.end()) return;
      sweep.testing = &p;
      sweep.testingPose = &pose;
      btCollisionWorld::objectQuerySingle(&shape, from, to, o, &other, pose, sweep, 0);
    });
  });
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(start.size()), out.end(), NearerHit);
}

btBoxShape QueryBox(Vec3 halfExtents) {
  const Vec3 h{std::max(std::abs(halfExtents.x), 1e-4f), std::max(std::abs(halfExtents.y), 1e-4f),
               std::max(std::abs(halfExtents.z), 1e-4f)};
  btBoxShape box(ToBt<btVector3>(h));
  box.setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
  return box;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask,
                                                QueryTriggers triggers) const {
  return Ray(*impl_, origin, direction, maxDistance, Filter(mask, triggers), nullptr);
}

int PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                             std::uint32_t mask, QueryTriggers triggers) const {
  hits.clear();
  Ray(*impl_, origin, direction, maxDistance, Filter(mask, triggers), &hits);
  std::sort(hits.begin(), hits.end(), NearerHit);
  return static_cast<int>(hits.size());
}

int PhysicsWorld::BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, std::vector<RaycastHit>& hits,
                             Quat orientation, float maxDistance, std::uint32_t mask, QueryTriggers triggers) const {
  const btBoxShape box = QueryBox(halfExtents);
  CastAll(*impl_, box, center, orientation, direction, maxDistance, Filter(mask, triggers), hits);
  return static_cast<int>(hits.size());
}

int PhysicsWorld::SphereCastAll(Vec3 origin, float radius, Vec3 direction, std::vector<RaycastHit>& hits,
                                float maxDistance, std::uint32_t mask, QueryTriggers triggers) const {
  const btSphereShape sphere(std::max(std::abs(radius), 1e-4f));
  CastAll(*impl_, sphere, origin, Quat::Identity(), direction, maxDistance, Filter(mask, triggers), hits);
  return static_cast<int>(hits.size());
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& colliders, std::uint32_t mask,
                                QueryTriggers triggers) const {
  std::vector<ColliderProxy*>& found = impl_->startOverlaps;
  SphereOverlapping(*impl_, center, radius, Filter(mask, triggers), false, found);
  colliders.clear();
  for (const ColliderProxy* p : found) colliders.push_back(p->collider);
  return static_cast<int>(colliders.size());
}

bool PhysicsWorld::CheckSphere(Vec3 center, float radius, std::uint32_t mask, QueryTriggers triggers) const {
  std::vector<ColliderProxy*>& found = impl_->startOverlaps;
  SphereOverlapping(*impl_, center, radius, Filter(mask, triggers), true, found);
  return !found.empty();
}

// The returning forms: the same queries into a list of their own.

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask,
                                                 QueryTriggers triggers) const {
  std::vector<RaycastHit> hits;
  RaycastAll(origin, direction, hits, maxDistance, mask, triggers);
  return hits;
}

std::vector<RaycastHit> PhysicsWorld::BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation,
                                                 float maxDistance, std::uint32_t mask, QueryTriggers triggers) const {
  std::vector<RaycastHit> hits;
  BoxCastAll(center, halfExtents, direction, hits, orientation, maxDistance, mask, triggers);
  return hits;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                    std::uint32_t mask, QueryTriggers triggers) const {
  std::vector<RaycastHit> hits;
  SphereCastAll(origin, radius, direction, hits, maxDistance, mask, triggers);
  return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::uint32_t mask,
                                                   QueryTriggers triggers) const {
  std::vector<Collider*> colliders;
  OverlapSphere(center, radius, colliders, mask, triggers);
  return colliders;
}

std::vector<Collider*> PhysicsWorld::Colliders(std::uint32_t mask, QueryTriggers triggers) const {
  std::vector<ColliderProxy*> found;
  for (const auto& p : impl_->colliders)
    if ((mask & (1u << static_cast<unsigned>(p->collider->Layer()))) &&
        (triggers == QueryTriggers::Collide || !p->collider->isTrigger))
      found.push_back(p.get());
  std::sort(found.begin(), found.end(), ByCreation);
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (ColliderProxy* p : found) out.push_back(p->collider);
  return out;
}

}  // namespace Ember
