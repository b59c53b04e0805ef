#pragma once
// The physics world's own records, shared by the .cpp files of engine/physics only (and the
// physics benchmark's raw baseline, through ExactShapeTests.h). Bullet types are forward-declared
// but for the broadphase walk's: only .cpp files include Bullet.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Ref.h"
#include "engine/physics/BroadphaseWalk.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace Ember {

class GameObject;
class Rigidbody;
struct BodyProxy;
struct ColliderProxy;

// What a btCollisionObject's user index says its user pointer is.
enum class HostKind : int { None = 0, StaticCollider = 1, MovingCollider = 2, Body = 3 };

// What queries filter a collider by, kept in its Bullet shape's user index, which a query reads
// anyway (its user pointer is the collider's proxy): bits 0-4 the layer, bit 5 the trigger flag.
// StampQueryBits writes them whenever the collider's layer, trigger flag or shape changes.
constexpr int kQueryLayerBits = 31;
constexpr int kQueryTriggerBit = 32;
void StampQueryBits(ColliderProxy& p);

// Rotations this close are one: the difference is float noise from the transform round trip.
inline bool NearRotation(Quat a, Quat b) {
  const float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return d >= 1.0f - 1e-8f;
}

// Contacts closer than this count as touching: resting contacts hover around zero.
constexpr float kContactOffset = 0.01f;
// Pose changes below these are float noise from the transform round trip, not moves.
constexpr float kPoseEpsilon = 1e-4f;

struct ColliderProxy {
  ColliderProxy();
  ~ColliderProxy();

  // What a query's hit reads comes first, in one cache line (candidates are filtered and tested
  // on their Bullet shape alone).
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's, for hits without a visit to the collider
  Rigidbody* attached = nullptr;     // the rigidbody it moves with (body's, or a trigger's)
  int layer = 0;                     // the object's layer as of the last step (or SyncTransforms)
  bool trigger = false;
  // The shape as built: sizes in world units, pose in world space.
  ColliderGeometry built;
  std::uint64_t order = 0;
  std::unique_ptr<btCollisionShape> shape;  // user pointer: this proxy
  // Exactly one host: an object of its own (static colliders, triggers) or a body's compound.
  std::unique_ptr<btCollisionObject> object;  // user pointer: this proxy
  BodyProxy* body = nullptr;
  std::vector<Vec3> builtHull;  // convex meshes: the scaled hull vertices the shape was made of
  // Pose relative to the body frame (the rigidbody object's pose, no centre of mass), for children.
  Vec3 localPosition;
  Quat localRotation;
  float volume = 0;       // weights the body's centre of mass and inertia
  std::size_t index = 0;  // slot in Impl::colliders
  // The collider's chain of ancestors when it was last hosted: re-parenting it (a weapon thrown
  // off a dead soldier) may give it another body or none.
  std::uintptr_t ancestry = 0;
};

struct BodyProxy {
  BodyProxy();
  ~BodyProxy();

  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;  // user pointer: this proxy
  std::vector<ColliderProxy*> children;
  Vec3 centerOfMass;  // in the body frame (object rotation, world units)
  // The authored values the Bullet body was last set up with.
  bool kinematic = false;
  float mass = 1;
  float drag = 0;
  float angularDrag = 0;
  bool useGravity = true;
  std::uint32_t constraints = 0;
  int layer = 0;
  // The pose last written into the transform (dynamic) or taken from it (kinematic).
  Vec3 writtenPosition;
  Quat writtenRotation;
  // The Bullet body's pose after the last step: a kinematic body's velocity is its motion since.
  Vec3 stepPosition;
  Quat stepRotation;
  // The velocity the body came into the current step with: a contact's relative velocity is the
  // approach speed, not what the solver left after the impact.
  Vec3 entryVelocity;
  // False until the first step after joining the world: a body enabled and then placed (a pooled
  // soldier spawned at its post) arrives there, it does not travel there.
  bool placed = false;
  // A kinematic body's own velocity: its displacement over the game time of the frames that
  // moved it. Agents and followers move bodies once per frame, and frames (1/60 s) do not line up
  // with steps (1/50 s): per step the displacement is one frame's or two frames' worth.
  Vec3 motion;
  Vec3 samplePosition;
  double sampleTime = 0;
  bool sampled = false;
  bool hasMoveTarget = false;
  bool hasRotateTarget = false;
  Vec3 movePosition;
  Quat moveRotation;
  bool inWorld = false;
  std::size_t index = 0;  // slot in Impl::bodies
};

struct PairKey {
  std::uint64_t a = 0, b = 0;  // creation order, a < b
  auto operator<=>(const PairKey&) const = default;
};

struct PairState {
  enum class Phase { PendingEnter, Touching, PendingExit };
  PairKey key;
  Ref<Collider> a, b;  // a is the collider with the lower creation order
  ColliderProxy* proxyA = nullptr;
  ColliderProxy* proxyB = nullptr;
  bool trigger = false;
  Phase phase = Phase::PendingEnter;
  ContactPoint contact;   // seen from a (normal from b towards a)
  Vec3 relativeVelocity;  // b's entry velocity minus a's, when the pair started or ended
};

// One contact point of a step, between two colliders.
struct Touch {
  PairKey key;
  std::uint32_t sequence;  // the order Bullet reported it in: ties of one pair keep it
  ColliderProxy* a;
  ColliderProxy* b;
  bool trigger;
  ContactPoint contact;
};

struct PhysicsWorld::Impl {
  explicit Impl(Engine& e);
  ~Impl();

  Engine& engine;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> pairFilter;

  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  std::uint32_t layerMasks[32];
  Vec3 gravity{0, -9.81f, 0};
  float lastStep = 0.02f;
  // Sorted by key: a flat list keeps its storage from step to step, where a tree would allocate
  // a node for every new pair.
  std::vector<PairState> pairs;
  std::vector<PairKey> pending;  // keys with a pending event, in delivery order
  // Storage the step reuses, so a steady step allocates nothing.
  std::vector<Touch> touches;
  std::vector<PairState> nextPairs;
  std::vector<PairKey> exits, enters, spareKeys;
  // Storage the queries reuse; queries therefore run on one thread at a time (the main loop's),
  // as everything else in the world does.
  std::vector<WalkEntry> walkStack;
  std::vector<ColliderProxy*> startOverlaps;
  // The pair whose enter is being delivered, and the sides that have begun receiving it: a pair
  // ended by one of those callbacks sends its exit to exactly those sides.
  bool entering = false;
  PairKey enteringKey;
  int enteringSides = 0;
  int stepSystem = 0;
  int callbackSystem = 0;

  // Membership (PhysicsWorld.cpp).
  void HostStandalone(ColliderProxy& p);
  void Unhost(ColliderProxy& p);
  void HostInBody(ColliderProxy& p, BodyProxy& b);
  void Rehost(ColliderProxy& p);  // to whatever body it belongs to now
  void RebuildShape(ColliderProxy& p, const ColliderGeometry& g);
  void RebuildBody(BodyProxy& b);        // compound children and mass properties
  void ApplyBodySettings(BodyProxy& b);  // kinematic flag, mass, gravity, damping, constraints
  void AddToWorld(btCollisionObject& o, int layer);
  void RemoveFromWorld(btCollisionObject& o);
  void ReAdd(btCollisionObject& o, int layer);
  void EndPairsOf(ColliderProxy& p);
  // The pair of `key`, or none.
  PairState* FindPair(const PairKey& key);
  BodyProxy* FindHostBody(const Collider& c) const;
  static std::uintptr_t Ancestry(const Collider& c);

  // Steps (PhysicsStep.cpp).
  void SyncColliders(bool includeShapes);
  void SyncBodies(float dt);
  void SampleMotion(BodyProxy& b, Vec3 position, bool commanded, float dt);
  void WriteBack();
  void CollectTouching();
  void Deliver();
  // Sides: bit 0 the pair's collider a, bit 1 collider b.
  void DeliverPair(const PairState& s, bool enter, int sides = 3);
  Vec3 EntryVelocity(const ColliderProxy& p) const;

  // Which collider a hit on `o` (child `childIndex` of a compound) stands for.
  ColliderProxy* Resolve(const btCollisionObject* o, int childIndex) const;
};

// Bullet's vectors and quaternions, converted without naming their types here.
template <typename BtVector>
BtVector ToBt(Vec3 v) {
  return BtVector(v.x, v.y, v.z);
}
inline Vec3 FromBt(const auto& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
template <typename BtQuat>
BtQuat ToBtQuat(Quat q) {
  return BtQuat(q.x, q.y, q.z, q.w);
}
inline Quat QuatFromBt(const auto& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}

// The sizes the world builds a primitive with: a shape of no extent would have no volume to hit,
// so each is at least kMinShapeSize. The exact queries test these same sizes.
constexpr float kMinShapeSize = 1e-4f;
inline Vec3 BuiltHalfExtents(const ColliderGeometry& g) {
  return {std::max(g.halfExtents.x, kMinShapeSize), std::max(g.halfExtents.y, kMinShapeSize),
          std::max(g.halfExtents.z, kMinShapeSize)};
}
inline float BuiltRadius(const ColliderGeometry& g) { return std::max(g.radius, kMinShapeSize); }
}  // namespace Ember
