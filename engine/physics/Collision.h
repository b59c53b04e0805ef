#pragma once
// What a component learns in OnCollisionEnter / OnCollisionExit about the other side of a contact.
#include "engine/core/Math.h"

namespace Ember {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vec3 point;            // world, midway between the two surfaces
  Vec3 normal;           // world, unit, pointing from the other collider towards this one
  float separation = 0;  // negative while the shapes overlap
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;    // the other collider's attached rigidbody, if any
  Collider* thisCollider = nullptr;  // ours, when our object has several
  // The first contact point of this step (for an exit: the last one seen while touching).
  ContactPoint contact;
  // The other body's linear velocity minus ours (a static side counts as still), both as they
  // came into the step where the contact began (for an exit: ended), so a hit reads its impact
  // speed rather than what the solver left after it. A kinematic body's velocity is its motion.
  Vec3 relativeVelocity;
};

}  // namespace Ember
