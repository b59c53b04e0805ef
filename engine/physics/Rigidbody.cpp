/*
 * Turns force, velocity and move calls on a Rigidbody into work on the Bullet body held by proxy_.
 * OnEnable joins the world and OnDisable leaves it; without a proxy, forces do nothing and reads
 * fall back to the transform or zero. Pushes go through DynamicBody, which drops them for
 * kinematic bodies, while moves are only recorded in the proxy for the next step.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cassert>
#include <limits>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace Ember {

namespace {
// The Bullet body, ready for a force: settings written since the last step are applied first,
// so a body switched to dynamic this frame takes the force. None for kinematic bodies.
btRigidBody* DynamicBody(Rigidbody& rb, BodyProxy* proxy, PhysicsWorld::Impl& impl) {
  if (!proxy || rb.isKinematic) return nullptr;
  // Bullet divides an impulse by the mass it was last given, so a newly written mass has to reach
  // it before the push. With mass raised from 1 to 2, an impulse of 6 then gives 3 m/s and not 6.
  if (proxy->kinematic || proxy->mass != rb.mass) impl.ApplyBodySettings(*proxy);
  proxy->body->activate(true);
  return proxy->body.get();
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() { assert(!proxy_ && "a rigidbody was freed while still in the physics world"); }

void Rigidbody::Fields(FieldList<Rigidbody>& f) {
  f.Add("mass", &Rigidbody::mass);
  f.Add("drag", &Rigidbody::drag);
  f.Add("angularDrag", &Rigidbody::angularDrag);
  f.Add("useGravity", &Rigidbody::useGravity);
  f.Add("isKinematic", &Rigidbody::isKinematic);
  f.Add("constraints", &Rigidbody::constraints);
}

void Rigidbody::OnEnable() { GetEngine().GetModule<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (auto* world = GetEngine().FindModule<PhysicsWorld>()) world->RemoveBody(*this);
}

Vec3 Rigidbody::Velocity() const {
  if (!proxy_) return {};
  return proxy_->kinematic ? proxy_->motion : FromBt(proxy_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (btRigidBody* body = DynamicBody(*this, proxy_, *GetEngine().GetModule<PhysicsWorld>().impl_))
    body->setLinearVelocity(ToBt<btVector3>(v));
}

Vec3 Rigidbody::AngularVelocity() const { return proxy_ ? FromBt(proxy_->body->getAngularVelocity()) : Vec3{}; }

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (btRigidBody* body = DynamicBody(*this, proxy_, *GetEngine().GetModule<PhysicsWorld>().impl_))
    body->setAngularVelocity(ToBt<btVector3>(w));
}

Vec3 Rigidbody::WorldCenterOfMass() const {
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * (proxy_ ? proxy_->centerOfMass : Vec3{});
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  // A point moves at v + ω × r, with r running from the centre of mass. For a body spinning at (0,
  // 2, 0) with no linear motion, a point 3 m along +X moves at (0, 0, -6).
  return Velocity() + Vec3::Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  btRigidBody* body = DynamicBody(*this, proxy_, *GetEngine().GetModule<PhysicsWorld>().impl_);
  if (!body) return;
  btVector3 f = ToBt<btVector3>(force);
  switch (mode) {
    case ForceMode::Force:
      body->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Multiplying by mass cancels Bullet's own division by it. In the same way, a VelocityChange
      // of 3 m/s on a 4 kg body becomes an impulse of 12, which is 3 m/s again.
      body->applyCentralForce(f * mass);
      break;
    case ForceMode::Impulse:
      body->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body->applyCentralImpulse(f * mass);
      break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  btRigidBody* body = DynamicBody(*this, proxy_, *GetEngine().GetModule<PhysicsWorld>().impl_);
  if (!body) return;
  btVector3 t = ToBt<btVector3>(torque);
  switch (mode) {
    case ForceMode::Force:
      body->applyTorque(t);
      break;
    case ForceMode::Impulse:
      body->applyTorqueImpulse(t);
      break;
    // Mass-independent modes change the angular velocity directly.
    case ForceMode::Acceleration:
      // setAngularVelocity does not apply the angular factor as applyTorque does, so it is
      // multiplied in here to keep frozen rotation axes still. At a fixed step of 0.02 s, 10
      // rad/s² adds 0.2 rad/s.
      body->setAngularVelocity(body->getAngularVelocity() +
                               t * body->getAngularFactor() * GetEngine().GetTime().FixedDeltaTime());
      break;
    case ForceMode::VelocityChange:
      body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
      break;
  }
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  btRigidBody* body = DynamicBody(*this, proxy_, *GetEngine().GetModule<PhysicsWorld>().impl_);
  if (!body) return;
  btVector3 f = ToBt<btVector3>(force);
  // Bullet takes the point relative to the centre of mass.
  btVector3 rel = ToBt<btVector3>(worldPoint - WorldCenterOfMass());
  switch (mode) {
    case ForceMode::Force:
      body->applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      body->applyForce(f * mass, rel);
      break;
    case ForceMode::Impulse:
      body->applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      body->applyImpulse(f * mass, rel);
      break;
  }
}

void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
  if (!proxy_ || isKinematic) return;
  Vec3 com = WorldCenterOfMass();
  // Distance to the body's nearest surface, so a large body near a blast takes it fully.
  float distance = std::numeric_limits<float>::max();
  for (ColliderProxy* child : proxy_->children)
    distance = std::min(distance, Vec3::Distance(child->collider->ClosestPoint(centre), centre));
  // Without colliders the loop leaves distance at its huge start value, and any ordinary radius
  // would reject the body.
  if (proxy_->children.empty()) distance = Vec3::Distance(com, centre);
  if (radius > 0 && distance > radius) return;
  // At 2 m from a blast of radius 8 the falloff is 0.75, so a force of 400 pushes with 300.
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // The lowered point affects the direction alone; distance was measured from the real centre.
  // With the centre at the origin, a modifier of 3 and a centre of mass at (4, 0, 0), the push
  // points along (0.8, 0.6, 0).
  Vec3 from = centre - Vec3::Up() * upwardsModifier;
  Vec3 direction = (com - from).Normalized();
  if (direction == Vec3{}) direction = Vec3::Up();
  AddForce(direction * (force * falloff), mode);
}

void Rigidbody::MovePosition(Vec3 position) {
  if (!proxy_) {
    GetTransform().SetPosition(position);
    return;
  }
  // A later call before the step replaces the target. Position and rotation have separate flags,
  // so either can be set alone.
  proxy_->hasMoveTarget = true;
  proxy_->movePosition = position;
}

void Rigidbody::MoveRotation(Quat rotation) {
  if (!proxy_) {
    GetTransform().SetRotation(rotation);
    return;
  }
  proxy_->hasRotateTarget = true;
  proxy_->moveRotation = rotation.Normalized();
}

// Kinematic bodies and bodies outside the world do not count as sleeping.
bool Rigidbody::IsSleeping() const { return proxy_ && !proxy_->kinematic && !proxy_->body->isActive(); }

void Rigidbody::WakeUp() {
  if (proxy_) proxy_->body->activate(true);
}

}  // namespace Ember
