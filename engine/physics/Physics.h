#pragma once
// Scene queries and the layer collision matrix, on the running engine's physics world
// (Engine::Current()). The same queries are members of PhysicsWorld for code that holds one.
//
// Rules every query follows:
// - `layerMask` is tested against the layer of each collider's own object only (bit 1 << layer).
// - Triggers are included unless `triggers` says Ignore.
// - Queries see the world as of the last physics step (or SyncTransforms), plus colliders added
//   since and minus those removed since: poses, layers and trigger flags alike.
// - All-hits results hold one hit per collider, sorted by distance, ties by creation order.
// - Casts (BoxCastAll, SphereCastAll) report the colliders that already overlap the cast's
//   starting shape first, at distance 0 with a zero point and a normal facing back along the cast.
// - Rays do not report colliders whose shape contains the ray's origin.
// - A direction is normalised; an infinite or huge maxDistance is capped at kMaxQueryDistance.
//
// Allocation: Raycast and CheckSphere never allocate. The all-hits queries and OverlapSphere come
// in two forms: one returns a new list, the other clears and refills a list the caller keeps and
// returns the count; a caller that keeps its list between frames queries without allocating once
// the list has grown (a member `std::vector<RaycastHit> hits_;` reused every frame). The results
// of both forms are the same, in the same order. Queries use the world's scratch storage, so they
// run on one thread at a time: the main loop's.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace Ember {

class Collider;
class GameObject;
class Rigidbody;

constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kMaxQueryDistance = 10000.0f;

enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;    // the collider's attached rigidbody, if any
  GameObject* gameObject = nullptr;  // the collider's object
};

class Physics {
 public:
  static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                           std::uint32_t layerMask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::Collide);
  static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                            std::uint32_t layerMask = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);
  static int RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  static std::vector<RaycastHit> BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction,
                                            Quat orientation = Quat::Identity(), float maxDistance = kInfinity,
                                            std::uint32_t layerMask = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);
  static int BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, std::vector<RaycastHit>& hits,
                        Quat orientation = Quat::Identity(), float maxDistance = kInfinity,
                        std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  static std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
                                               std::uint32_t layerMask = kAllLayers,
                                               QueryTriggers triggers = QueryTriggers::Collide);
  static int SphereCastAll(Vec3 origin, float radius, Vec3 direction, std::vector<RaycastHit>& hits,
                           float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                           QueryTriggers triggers = QueryTriggers::Collide);
  // Colliders overlapping the sphere, in creation order.
  static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
  static int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& colliders,
                           std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  static bool CheckSphere(Vec3 center, float radius, std::uint32_t layerMask = kAllLayers,
                          QueryTriggers triggers = QueryTriggers::Collide);

  // The layer collision matrix (symmetric; every pair collides at first). A change also ends
  // contacts between bodies already touching (they get their exits at the next step).
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  static Vec3 Gravity();
  static void SetGravity(Vec3 gravity);
  // Pushes moved transforms of static colliders and kinematic bodies, and changed layers, into
  // the world now, for a query that must see this frame's changes.
  static void SyncTransforms();
};

}  // namespace Ember
