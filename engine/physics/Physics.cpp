/*
 * Forwards the static physics calls to the current PhysicsWorld and holds no state of its own.
 * Each call looks the world up again through World(), so nothing here keeps a pointer to a world
 * that has been replaced. When there is none, queries return an empty or zero result and setters
 * do nothing. The overloads that fill a caller's list empty it before the lookup.
 */
#include "engine/physics/Physics.h"

#include <cassert>

#include "engine/physics/PhysicsWorld.h"

namespace Ember {

namespace {
// Queries without a running engine are a programming error; they find nothing.
PhysicsWorld* World() {
  PhysicsWorld* world = PhysicsWorld::Current();
  // With NDEBUG defined the assert compiles away and a null pointer is returned, so callers still
  // have to test for it.
  assert(world && "physics query without a running engine");
  return world;
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                           QueryTriggers triggers) {
  PhysicsWorld* w = World();
  return w ? w->Raycast(origin, direction, maxDistance, layerMask, triggers) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                            QueryTriggers triggers) {
  PhysicsWorld* w = World();
  // The empty vector is spelled out because both branches of the conditional need a common type.
  return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation,
                                            float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = World();
  return w ? w->BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers)
           : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               std::uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = World();
  return w ? w->SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                              QueryTriggers triggers) {
  PhysicsWorld* w = World();
  return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

int Physics::RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                        std::uint32_t layerMask, QueryTriggers triggers) {
  // Cleared ahead of the lookup so that, without a world, hits from an earlier call can't pass for
  // results and the list agrees with the returned 0.
  hits.clear();
  PhysicsWorld* w = World();
  return w ? w->RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers) : 0;
}

int Physics::BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, std::vector<RaycastHit>& hits, Quat orientation,
                        float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
  hits.clear();
  PhysicsWorld* w = World();
  return w ? w->BoxCastAll(center, halfExtents, direction, hits, orientation, maxDistance, layerMask, triggers) : 0;
}

int Physics::SphereCastAll(Vec3 origin, float radius, Vec3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers) {
  hits.clear();
  PhysicsWorld* w = World();
  return w ? w->SphereCastAll(origin, radius, direction, hits, maxDistance, layerMask, triggers) : 0;
}

int Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& colliders, std::uint32_t layerMask,
                           QueryTriggers triggers) {
  // Emptied first for the same reason as in the list form of RaycastAll.
  colliders.clear();
  PhysicsWorld* w = World();
  return w ? w->OverlapSphere(center, radius, colliders, layerMask, triggers) : 0;
}

bool Physics::CheckSphere(Vec3 center, float radius, std::uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = World();
  // Without a world the && stops early and the answer is false, the same as for a sphere that
  // touches nothing.
  return w && w->CheckSphere(center, radius, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // Without a world the setting is dropped, not stored for one that starts later.
  if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  PhysicsWorld* w = World();
  // False also stands for a missing world, which matches the matrix's initial state where every
  // pair collides.
  return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

Vec3 Physics::Gravity() {
  PhysicsWorld* w = World();
  return w ? w->Gravity() : Vec3{};
}

void Physics::SetGravity(Vec3 gravity) {
  // As with the layer matrix, a value set while no world exists is lost.
  if (PhysicsWorld* w = World()) w->SetGravity(gravity);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = World()) w->SyncTransforms();
}

}  // namespace Ember
