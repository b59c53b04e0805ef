#pragma once
// A body the physics world moves (dynamic) or the game moves (kinematic). Its shape is made of the
// non-trigger colliders on its object and on children that have no Rigidbody of their own.
//
// Dynamic bodies fall, collide and take forces; after each physics step their pose is written
// back into the transform, and a transform moved by game code in between teleports the body.
// Kinematic bodies follow their transform (or MovePosition / MoveRotation) at each physics step
// and push dynamic bodies out of the way; their velocity is the speed they are moved at and cannot
// be set: the displacement since the last step over the game time of the frames that made it (a
// body an agent moves each 1/60 s frame reads its speed, though steps come every 1/50 s), or over
// the fixed step for MovePosition and moves made between steps. The first step after a body joins the world
// places it where its transform is, with no velocity (an object enabled and then positioned, as a
// pool spawns, does not fly there). A kinematic body made dynamic goes on at the speed it was
// moved with; a dynamic one made kinematic stops.
//
// Authored fields are read at every physics step, so writing `isKinematic`, `mass`,
// `useGravity`, `constraints` or the drags takes effect at the next step.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/object/Component.h"

namespace Ember {

template <typename T>
class FieldList;
struct BodyProxy;

// Axes a body may not move or turn along, in world space; combine with |.
enum RigidbodyConstraints : std::uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

enum class ForceMode {
  Force,           // newtons, over one fixed step
  Acceleration,    // m/s², over one fixed step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

class Rigidbody : public Component {
  EMBER_COMPONENT(Rigidbody)
 public:
  Rigidbody();
  ~Rigidbody() override;
  static void Fields(FieldList<Rigidbody>& f);

  // Authored.
  float mass = 1;
  float drag = 0;             // linear damping, per second
  float angularDrag = 0.05f;  // angular damping, per second
  bool useGravity = true;
  bool isKinematic = false;
  std::uint32_t constraints = kFreezeNone;  // RigidbodyConstraints bits

  bool InWorld() const { return proxy_ != nullptr; }

  // World-space linear velocity (m/s) and angular velocity (radians/s). Setting them on a
  // kinematic body is ignored: it moves where its transform goes.
  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 radiansPerSecond);
  // Velocity of the body at a world point (linear plus angular).
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  // The body's centre of mass: the volume-weighted centre of its colliders.
  Vec3 WorldCenterOfMass() const;

  // Forces act on dynamic bodies only and wake them. Force and Acceleration act over the next
  // fixed step; Impulse and VelocityChange change the velocity at once.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // At a world point: off the centre of mass it also turns the body.
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddImpulseAtPosition(Vec3 impulse, Vec3 worldPoint) {
    AddForceAtPosition(impulse, worldPoint, ForceMode::Impulse);
  }
  // A blast at `centre`: pushes the body along the line from the blast to its centre of mass,
  // `force` at the blast falling off linearly to zero at `radius` (measured to the nearest point
  // of the body's colliders; radius 0: no falloff). `upwardsModifier` > 0 computes the direction
  // as if the blast were that far below `centre`, which lifts what it hits.
  void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // Kinematic bodies: the pose to reach at the next physics step (the transform follows then).
  // Dynamic bodies: a teleport at the next step.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  BodyProxy* proxy_ = nullptr;  // owned by the world while registered
};

}  // namespace Ember
