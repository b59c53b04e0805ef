// One fixed step of the physics world: transforms in, Bullet's step, poses out, then the touching
// pairs compared with the previous step's to make enter and exit events.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Ember {

namespace {

bool Near(Vec3 a, Vec3 b, float eps = kPoseEpsilon) { return (a - b).SqrLength() <= eps * eps; }
bool Near(float a, float b) { return std::abs(a - b) <= 1e-6f * std::max(1.0f, std::abs(a)); }

bool SameShape(const ColliderProxy& p, const ColliderGeometry& g) {
  const ColliderGeometry& b = p.built;
  if (b.shape != g.shape) return false;
  switch (g.shape) {
    case ColliderShape::Box:
      return Near(b.halfExtents.x, g.halfExtents.x) && Near(b.halfExtents.y, g.halfExtents.y) &&
             Near(b.halfExtents.z, g.halfExtents.z);
    case ColliderShape::Sphere:
      return Near(b.radius, g.radius);
    case ColliderShape::Capsule:
      return Near(b.radius, g.radius) && Near(b.height, g.height) && b.direction == g.direction;
    case ColliderShape::ConvexMesh:
      return p.builtHull == g.hull->vertices;
  }
  return false;
}

btTransform BodyTransform(const BodyProxy& b, Vec3 origin, Quat rotation) {
  return btTransform(ToBtQuat<btQuaternion>(rotation), ToBt<btVector3>(origin + rotation * b.centerOfMass));
}

// Whether two objects' shapes, as they stand, have boxes within a contact offset of each other.
// Bullet keeps a pair's contact points until its broadphase lets the pair go, and it looks at a
// tenth of the pairs per step, on boxes fattened for motion: a shape that has passed through
// another (a soldier walking out of a trigger zone) would go on touching it for several steps.
// Bullet's compound algorithm makes this test per child; bodies that carry their shape directly
// get it here.
bool BoxesMeet(const btCollisionObject& a, const btCollisionObject& b) {
  btVector3 loA, hiA, loB, hiB;
  a.getCollisionShape()->getAabb(a.getWorldTransform(), loA, hiA);
  b.getCollisionShape()->getAabb(b.getWorldTransform(), loB, hiB);
  const btVector3 offset(kContactOffset, kContactOffset, kContactOffset);
  return TestAabbAgainstAabb2(loA - offset, hiA + offset, loB, hiB);
}

// Wakes sleeping dynamic bodies near a collider that was moved under them.
void WakeAround(std::vector<std::unique_ptr<BodyProxy>>& bodies, const btCollisionObject& moved) {
  btVector3 lo, hi;
  moved.getCollisionShape()->getAabb(moved.getWorldTransform(), lo, hi);
  for (auto& b : bodies) {
    if (b->kinematic || b->body->isActive()) continue;
    btVector3 blo, bhi;
    b->body->getAabb(blo, bhi);
    if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) b->body->activate(true);
  }
}

}  // namespace

// --- before the step ----------------------------------------------------------------------

void PhysicsWorld::Impl::SyncColliders(bool includeShapes) {
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    ColliderProxy& p = *colliders[i];
    Collider& c = *p.collider;
    ColliderGeometry g = c.WorldGeometry();
    if (includeShapes) {
      if (Ancestry(c) != p.ancestry) Rehost(p);
      if (c.isTrigger != p.trigger) {
        p.trigger = c.isTrigger;
        StampQueryBits(p);
        Unhost(p);
        Rehost(p);
      }
    }
    // Layers also for SyncTransforms: a query that must see this frame's changes sees them all.
    if (const int layer = c.Layer(); layer != p.layer) {
      p.layer = layer;
      StampQueryBits(p);
      if (p.object) ReAdd(*p.object, layer);
    }
    if (includeShapes) {
      if (!SameShape(p, g)) {
        RebuildShape(p, g);
        if (p.object) {
          // A new shape may need other collision algorithms: re-adding drops the old ones.
          p.object->setCollisionShape(p.shape.get());
          btTransform xf(ToBtQuat<btQuaternion>(g.rotation), ToBt<btVector3>(g.center));
          p.object->setWorldTransform(xf);
          p.object->setInterpolationWorldTransform(xf);
          ReAdd(*p.object, p.layer);
          WakeAround(bodies, *p.object);
        } else if (p.body) {
          RebuildBody(*p.body);
        }
        continue;
      }
    }
    if (p.object) {
      if (Near(g.center, p.built.center) && NearRotation(g.rotation, p.built.rotation)) continue;
      p.built.center = g.center;
      p.built.rotation = g.rotation;
      btTransform xf(ToBtQuat<btQuaternion>(g.rotation), ToBt<btVector3>(g.center));
      p.object->setWorldTransform(xf);
      p.object->setInterpolationWorldTransform(xf);
      world->updateSingleAabb(p.object.get());
      if (!p.attached) WakeAround(bodies, *p.object);
    } else if (p.body && includeShapes) {
      // A child moved against its body (an animated part): the body's shape changes.
      const Transform& t = p.body->rigidbody->GetTransform();
      Quat inverse = t.Rotation().Inverse();
      Vec3 local = inverse * (g.center - t.Position());
      Quat localRotation = (inverse * g.rotation).Normalized();
      if (!Near(local, p.localPosition) || !NearRotation(localRotation, p.localRotation)) RebuildBody(*p.body);
    }
  }
}

void PhysicsWorld::Impl::SampleMotion(BodyProxy& b, Vec3 position, bool commanded, float dt) {
  // The frame running this step has not moved anything yet: what the transform shows was moved
  // by the frames up to the previous one, which ended at this game time.
  const Time& time = engine.GetTime();
  double frameEnd =
      time.TimeSinceStart() - std::min<double>(time.UnscaledDeltaTime(), Time::kMaximumDelta) * time.TimeScale();
  if (!b.placed || !b.sampled) {
    b.motion = {};
    b.sampled = true;
  } else if (commanded) {
    // MovePosition asks to be there at this step: its speed is the step's.
    b.motion = (position - b.stepPosition) / dt;
  } else if (frameEnd - b.sampleTime > 1e-6) {
    b.motion = (position - b.samplePosition) / static_cast<float>(frameEnd - b.sampleTime);
  } else if (Near(position, b.samplePosition, 1e-6f)) {
    return;  // a second step in one frame, nothing moved since: the motion goes on
  } else {
    // Moved between two steps of one frame (FixedUpdate), or stepped outside the frame loop.
    b.motion = (position - b.stepPosition) / dt;
  }
  b.samplePosition = position;
  b.sampleTime = frameEnd;
}

void PhysicsWorld::Impl::SyncBodies(float dt) {
  lastStep = dt;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    BodyProxy& b = *bodies[i];
    Rigidbody& rb = *b.rigidbody;
    int layer = rb.GetGameObject().Layer();
    if (layer != b.layer) {
      b.layer = layer;
      if (b.inWorld) ReAdd(*b.body, layer);
    }
    if (rb.isKinematic != b.kinematic || rb.mass != b.mass || rb.drag != b.drag || rb.angularDrag != b.angularDrag ||
        rb.useGravity != b.useGravity || rb.constraints != b.constraints)
      ApplyBodySettings(b);

    Transform& t = rb.GetTransform();
    if (b.hasMoveTarget) t.SetPosition(b.movePosition);
    if (b.hasRotateTarget) t.SetRotation(b.moveRotation);
    bool commanded = b.hasMoveTarget || b.hasRotateTarget;
    b.hasMoveTarget = b.hasRotateTarget = false;
    Vec3 position = t.Position();
    Quat rotation = t.Rotation();
    btRigidBody& body = *b.body;
    if (b.kinematic) {
      if (!b.placed) {
        b.stepPosition = position;
        b.stepRotation = rotation;
      }
      // Bullet derives a kinematic body's velocity from its interpolation pose to its new pose.
      body.setInterpolationWorldTransform(BodyTransform(b, b.stepPosition, b.stepRotation));
      body.setWorldTransform(BodyTransform(b, position, rotation));
      b.writtenPosition = position;
      b.writtenRotation = rotation;
      SampleMotion(b, position, commanded, dt);
      b.entryVelocity = b.motion;
    } else if (commanded || !Near(position, b.writtenPosition) || !NearRotation(rotation, b.writtenRotation)) {
      // Game code moved a dynamic body: a teleport that keeps its velocity.
      btTransform xf = BodyTransform(b, position, rotation);
      body.setWorldTransform(xf);
      body.setInterpolationWorldTransform(xf);
      body.activate(true);
      b.writtenPosition = position;
      b.writtenRotation = rotation;
      if (b.inWorld) world->updateSingleAabb(&body);
    }
    if (!b.kinematic) b.entryVelocity = FromBt(body.getLinearVelocity());
    b.placed = true;
  }
}

void PhysicsWorld::SyncTransforms() {
  impl_->SyncColliders(false);
  for (auto& owned : impl_->bodies) {
    BodyProxy& b = *owned;
    if (!b.kinematic) continue;
    const Transform& t = b.rigidbody->GetTransform();
    b.body->setWorldTransform(BodyTransform(b, t.Position(), t.Rotation()));
    if (b.inWorld) impl_->world->updateSingleAabb(b.body.get());
  }
}

// --- after the step -----------------------------------------------------------------------

void PhysicsWorld::Impl::WriteBack() {
  for (auto& owned : bodies) {
    BodyProxy& b = *owned;
    Transform& t = b.rigidbody->GetTransform();
    const btTransform& xf = b.body->getWorldTransform();
    Quat rotation = QuatFromBt(xf.getRotation()).Normalized();
    Vec3 position = FromBt(xf.getOrigin()) - rotation * b.centerOfMass;
    if (!b.kinematic && b.body->isActive()) {
      t.SetPosition(position);
      t.SetRotation(rotation);
      // Read back what the transform holds, so the next step's comparison sees no move.
      b.writtenPosition = t.Position();
      b.writtenRotation = t.Rotation();
    }
    b.stepPosition = position;
    b.stepRotation = rotation;
  }
}

void PhysicsWorld::Impl::CollectTouching() {
  touches.clear();
  std::uint32_t sequence = 0;
  int manifolds = dispatcher->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
    int n = manifold->getNumContacts();
    if (n == 0 || !BoxesMeet(*manifold->getBody0(), *manifold->getBody1())) continue;
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& pt = manifold->getContactPoint(k);
      ColliderProxy* c0 = Resolve(manifold->getBody0(), pt.m_index0);
      ColliderProxy* c1 = Resolve(manifold->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // Bullet filters a body by its own object's layer; a child collider on a layer of its own
      // (a shield carried by a soldier) reports by the matrix row of that layer.
      if (!(layerMasks[c0->layer] & (1u << static_cast<unsigned>(c1->layer)))) continue;
      bool trigger = c0->trigger || c1->trigger;
      // Triggers report real overlaps; collisions also the resting contacts hovering near zero.
      if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
      Vec3 normal = FromBt(pt.m_normalWorldOnB);  // from body 1 towards body 0
      bool swap = c1->order < c0->order;
      Touch t;
      t.sequence = sequence++;
      t.a = swap ? c1 : c0;
      t.b = swap ? c0 : c1;
      t.key = {t.a->order, t.b->order};
      t.trigger = trigger;
      t.contact.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
      t.contact.normal = swap ? -normal : normal;
      t.contact.separation = static_cast<float>(pt.getDistance());
      touches.push_back(t);
    }
  }
  // A pair's first point in Bullet's order is the one it reports (std::stable_sort would keep that
  // too, but allocates a buffer every step).
  std::sort(touches.begin(), touches.end(),
            [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.sequence < y.sequence; });

  // Both lists are sorted: one merge gives the pairs after this step, into the spare list.
  exits.clear();
  enters.clear();
  nextPairs.clear();
  std::size_t p = 0, i = 0;
  while (p < pairs.size() || i < touches.size()) {
    if (i < touches.size() && (p == pairs.size() || touches[i].key < pairs[p].key)) {
      const Touch& t = touches[i];
      PairState& s = nextPairs.emplace_back();
      s.key = t.key;
      s.a = t.a->collider;
      s.b = t.b->collider;
      s.proxyA = t.a;
      s.proxyB = t.b;
      s.trigger = t.trigger;
      s.contact = t.contact;
      s.relativeVelocity = EntryVelocity(*t.b) - EntryVelocity(*t.a);
      enters.push_back(t.key);
    } else if (i < touches.size() && touches[i].key == pairs[p].key) {
      PairState& s = nextPairs.emplace_back(std::move(pairs[p++]));
      s.contact = touches[i].contact;
      if (s.phase == PairState::Phase::PendingExit) s.phase = PairState::Phase::Touching;
    } else {
      PairState& s = pairs[p++];
      if (s.phase == PairState::Phase::Touching) {
        s.phase = PairState::Phase::PendingExit;
        s.relativeVelocity = EntryVelocity(*s.proxyB) - EntryVelocity(*s.proxyA);
        exits.push_back(s.key);
      }
      // A pair that ends before its enter was delivered ends unseen.
      if (s.phase != PairState::Phase::PendingEnter) nextPairs.push_back(std::move(s));
      continue;
    }
    // Skip the other points of the same pair.
    PairKey key = touches[i].key;
    while (i < touches.size() && touches[i].key == key) ++i;
  }
  pairs.swap(nextPairs);
  nextPairs.clear();
  // Every pending key names a pair of the list: key lists as long as the list grow only when it
  // does, not whenever a step happens to end or start more pairs than any before.
  for (std::vector<PairKey>* keys : {&pending, &spareKeys, &exits, &enters})
    if (keys->capacity() < pairs.capacity()) keys->reserve(pairs.capacity());
  pending.insert(pending.end(), exits.begin(), exits.end());
  pending.insert(pending.end(), enters.begin(), enters.end());
}

void PhysicsWorld::Step(float dt) {
  if (dt <= 0) return;
  impl_->SyncColliders(true);
  impl_->SyncBodies(dt);
  impl_->world->stepSimulation(dt, 0, dt);  // no substeps: exactly one step of dt
  impl_->WriteBack();
  impl_->CollectTouching();
}

// --- events -------------------------------------------------------------------------------

Vec3 PhysicsWorld::Impl::EntryVelocity(const ColliderProxy& p) const {
  const BodyProxy* body = p.body;
  if (!body && p.attached) body = p.attached->proxy_;
  return body ? body->entryVelocity : Vec3{};
}

namespace {

// Every live component of an active object, walking by index: a callback may add or remove
// components, or destroy the object.
template <typename Fn>
void SendTo(GameObject* target, Fn&& fn) {
  Ref<GameObject> ref(target);
  if (!target || !target->ActiveInHierarchy() || target->IsDestroying()) return;
  for (std::size_t i = 0; ref && i < target->Components().size(); ++i) {
    Component* c = target->Components()[i].get();
    if (c && c->IsAlive()) fn(*c);
    if (!ref || !target->ActiveInHierarchy() || target->IsDestroying()) return;
  }
}

// The collider's object, and its rigidbody's object when that is another one.
template <typename Fn>
void SendToSide(Collider& self, Fn&& fn) {
  Rigidbody* rb = self.AttachedRigidbody();
  Ref<GameObject> bodyObject(rb && &rb->GetGameObject() != &self.GetGameObject() ? &rb->GetGameObject() : nullptr);
  SendTo(&self.GetGameObject(), fn);
  if (bodyObject) SendTo(bodyObject.Get(), fn);
}

}  // namespace

void PhysicsWorld::Impl::DeliverPair(const PairState& s, bool enter, int sides) {
  Ref<Collider> refA = s.a, refB = s.b;
  if (!refA || !refB) return;
  // An enter stops as soon as a callback ends the pair (disables or destroys a side): the exit
  // has then gone to the sides that had begun their enter, and nobody gets an enter after it.
  auto live = [&] { return refA && refB && (!enter || FindPair(s.key)); };
  auto collision = [&](Collider& self, Collider& other, bool flip) {
    Collision k;
    k.collider = &other;
    k.gameObject = &other.GetGameObject();
    k.rigidbody = other.AttachedRigidbody();
    k.thisCollider = &self;
    k.contact = s.contact;
    if (flip) k.contact.normal = -k.contact.normal;
    k.relativeVelocity = flip ? -s.relativeVelocity : s.relativeVelocity;
    return k;
  };
  Collision forA = collision(*refA, *refB, false);
  Collision forB = collision(*refB, *refA, true);
  bool outerEntering = entering;
  PairKey outerKey = enteringKey;
  int outerSides = enteringSides;
  if (enter) {
    entering = true;
    enteringKey = s.key;
    enteringSides = 0;
  }
  auto send = [&](int bit, Ref<Collider>& self, Ref<Collider>& other, const Collision& k) {
    if (!(sides & bit) || !live()) return;
    if (enter) enteringSides |= bit;
    SendToSide(*self, [&](Component& c) {
      if (!live()) return;
      if (s.trigger)
        enter ? c.OnTriggerEnter(*other) : c.OnTriggerExit(*other);
      else
        enter ? c.OnCollisionEnter(k) : c.OnCollisionExit(k);
    });
  };
  send(1, refA, refB, forA);
  send(2, refB, refA, forB);
  if (enter) {
    entering = outerEntering;
    enteringKey = outerKey;
    enteringSides = outerSides;
  }
}

void PhysicsWorld::Impl::Deliver() {
  // The keys to deliver change places with the spare list, so both keep their storage; a
  // delivery started by a callback of this one takes a list of its own.
  std::vector<PairKey> keys = std::move(spareKeys);
  keys.clear();
  keys.swap(pending);
  for (const PairKey& key : keys) {
    PairState* found = FindPair(key);
    if (!found) continue;  // ended by a collider that left meanwhile
    if (found->phase == PairState::Phase::PendingExit) {
      PairState s = *found;
      pairs.erase(pairs.begin() + (found - pairs.data()));
      DeliverPair(s, false);
    } else if (found->phase == PairState::Phase::PendingEnter) {
      found->phase = PairState::Phase::Touching;
      PairState s = *found;  // callbacks may change the list
      DeliverPair(s, true);
    }
  }
  keys.clear();
  spareKeys = std::move(keys);
}

void PhysicsWorld::DeliverEvents() { impl_->Deliver(); }

}  // namespace Ember
