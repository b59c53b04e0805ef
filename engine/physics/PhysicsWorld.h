#pragma once
// The engine's 3D physics world. Each fixed step it pushes moved transforms in, steps the
// simulation once by Time::FixedDeltaTime() (FrameStage::PhysicsStep), writes dynamic bodies'
// poses back, and then delivers contact and trigger events (FrameStage::PhysicsCallbacks).
//
// Events: after each step the set of touching collider pairs is compared with the previous one.
// A pair that starts touching gets OnCollisionEnter (OnTriggerEnter when either side is a
// trigger), one that stops gets the matching exit; within a step all exits come first, then all
// enters, each in creation order of the pair's colliders. Every component of both objects (and of
// an attached rigidbody's object, when that is another one) receives them, if its object is
// active. A collider that leaves the world (disabled, its object deactivated or destroyed) ends
// its contacts at once: the other side gets its exit right then, while the leaving collider is
// still valid. A pair ended by a callback of its own enter (a mine that destroys itself when
// touched) sends its exit to the sides that had begun hearing the enter, and the enter goes no
// further. Pairs where neither collider has a rigidbody never touch.
//
// Layers: every collider is filtered by its object's layer against the layer collision matrix,
// kinematic pairs included (a kinematic vehicle rams kinematic soldiers). A layer change of an
// object is picked up at the next step.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"

namespace Ember {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineModule {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The running engine's world (made on first use); none without a running engine.
  static PhysicsWorld* Current();

  // Queries: see Physics.h for the rules they share, and for the buffer forms (the ones taking a
  // list), which allocate nothing once the caller's list has grown.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                    std::uint32_t layerMask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Collide) const;
  int RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits, float maxDistance = kInfinity,
                 std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide) const;
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                     std::uint32_t layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide) const;
  int BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, std::vector<RaycastHit>& hits,
                 Quat orientation = Quat::Identity(), float maxDistance = kInfinity,
                 std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide) const;
  std::vector<RaycastHit> BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation = Quat::Identity(),
                                     float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide) const;
  int SphereCastAll(Vec3 origin, float radius, Vec3 direction, std::vector<RaycastHit>& hits,
                    float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::Collide) const;
  std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance = kInfinity,
                                        std::uint32_t layerMask = kAllLayers,
                                        QueryTriggers triggers = QueryTriggers::Collide) const;
  int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& colliders, std::uint32_t layerMask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::Collide) const;
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide) const;
  bool CheckSphere(Vec3 center, float radius, std::uint32_t layerMask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::Collide) const;

  // Every collider in the world whose object's layer is in `layerMask`, in creation order: what
  // a navigation bake reads, through each collider's WorldGeometry or AppendWorldTriangles.
  std::vector<Collider*> Colliders(std::uint32_t layerMask = kAllLayers,
                                   QueryTriggers triggers = QueryTriggers::Collide) const;

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Bit b of LayerCollisionMask(a) is set when layers a and b collide.
  std::uint32_t LayerCollisionMask(int layer) const;

  Vec3 Gravity() const;
  void SetGravity(Vec3 gravity);

  void SyncTransforms();

  // The two halves of a fixed step, as the frame runs them; public for tests and benchmarks.
  void Step(float dt);
  void DeliverEvents();

  int ColliderCount() const;
  int BodyCount() const;
  // Pairs touching after the last step (collisions and trigger overlaps).
  int TouchingPairCount() const;

  // Called by Collider and Rigidbody as they enter and leave the world.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);

  struct Impl;

 private:
  friend class Rigidbody;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Ember
