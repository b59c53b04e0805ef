// The physics world's membership: which Bullet object hosts each collider, how bodies are built
// from their colliders, and the layer collision matrix.
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace Ember {

namespace {

// Shifts as unsigned so that layer 31 reaches the top bit without signed overflow; the int may
// then be negative, which the bitwise tests don't mind. Layer 3 gives 8.
int GroupOf(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }

// The user index says which proxy type the user pointer holds, so it must be read before the cast.
// A standalone collider answers with the rigidbody it follows, or null when it is static.
Rigidbody* RigidbodyOf(const btCollisionObject* o) {
  switch (static_cast<HostKind>(o->getUserIndex())) {
    case HostKind::StaticCollider:
    case HostKind::MovingCollider:
      return static_cast<const ColliderProxy*>(o->getUserPointer())->attached;
    case HostKind::Body:
      return static_cast<const BodyProxy*>(o->getUserPointer())->rigidbody;
    case HostKind::None:
      break;
  }
  return nullptr;
}

// Pairs come from our layer matrix (group 1 << layer, mask from the matrix, both ways), never
// between two colliders without a rigidbody, and never between colliders of one rigidbody.
struct LayerPairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    Rigidbody* r0 = RigidbodyOf(o0);
    Rigidbody* r1 = RigidbodyOf(o1);
    // A trigger below a rigidbody is an object of its own but has that rigidbody attached, so it
    // is equal here to the body it rides on and makes no pair with it.
    return r0 != r1;  // both none: two static colliders
  }
};

// Used as a weight when a body's mass is shared among its colliders, so ratios matter more than
// exact size. A capsule of height 2 and radius 0.5 has a cylinder of length 1: 0.785 + 0.524 =
// 1.309. One shorter than its two caps counts as a sphere.
float Volume(const ColliderGeometry& g) {
  switch (g.shape) {
    case ColliderShape::Box:
      return 8.0f * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
    case ColliderShape::Sphere:
      return 4.0f / 3.0f * kPi * g.radius * g.radius * g.radius;
    case ColliderShape::Capsule: {
      float cylinder = std::max(0.0f, g.height - 2.0f * g.radius);
      return kPi * g.radius * g.radius * cylinder + 4.0f / 3.0f * kPi * g.radius * g.radius * g.radius;
    }
    case ColliderShape::ConvexMesh: {
      // Signed tetrahedra from the origin; hull triangles face outwards.
      float v = 0;
      const ConvexHull& h = *g.hull;
      for (std::size_t t = 0; t + 2 < h.indices.size(); t += 3) {
        Vec3 a = h.vertices[static_cast<std::size_t>(h.indices[t])];
        Vec3 b = h.vertices[static_cast<std::size_t>(h.indices[t + 1])];
        Vec3 c = h.vertices[static_cast<std::size_t>(h.indices[t + 2])];
        // Tetrahedra on the far side of the origin cancel those on the near side, so the origin
        // may lie outside the hull. The absolute value at the end also accepts triangles wound the
        // other way.
        v += Vec3::Dot(a, Vec3::Cross(b, c)) / 6.0f;
      }
      return std::abs(v);
    }
  }
  return 0;
}

// Bullet's damping is the fraction of velocity lost per second; ours divides the velocity by
// (1 + drag * dt) each step, as designers tune it.
float BulletDamping(float drag, float dt) {
  // Bullet multiplies the velocity by (1 - damping)^dt each step, so the wanted per-step factor is
  // raised to 1/dt first. With drag 1 and dt 0.02 the factor is 1/1.02, over fifty steps 0.3715,
  // and the damping 0.6285; Bullet's 0.3715^0.02 gives 1/1.02 back. The result fits the dt it was
  // made for.
  if (drag <= 0 || dt <= 0) return 0;
  return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
}

}  // namespace

// The proxies own Bullet objects through unique_ptr, which can destroy complete types only;
// Bullet's header supplies them here.
ColliderProxy::ColliderProxy() = default;
ColliderProxy::~ColliderProxy() = default;
BodyProxy::BodyProxy() = default;
BodyProxy::~BodyProxy() = default;

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  // The world keeps plain pointers to these four parts, and below to the pair filter, so they have
  // to be built before it and outlive it.
  world =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
  pairFilter = std::make_unique<LayerPairFilter>();
  world->getPairCache()->setOverlapFilterCallback(pairFilter.get());
  world->setGravity(ToBt<btVector3>(gravity));  // Bullet's default is (0, -10, 0)
  world->setForceUpdateAllAabbs(false);         // static colliders' boxes change only when we move them
  // All bits set: at first each layer collides with each other layer and with itself.
  std::fill(std::begin(layerMasks), std::end(layerMasks), 0xFFFFFFFFu);
}

PhysicsWorld::Impl::~Impl() {
  // Objects and bodies are owned by their proxies; take them out of the world before it goes.
  for (auto& p : colliders)
    if (p->object) world->removeCollisionObject(p->object.get());
  for (auto& b : bodies)
    if (b->inWorld) world->removeRigidBody(b->body.get());
  // Components may outlive the world. With a null proxy_, a later RemoveCollider or RemoveBody
  // returns at once instead of following a pointer to a freed proxy.
  for (auto& p : colliders) p->collider->proxy_ = nullptr;
  for (auto& b : bodies) b->rigidbody->proxy_ = nullptr;
  colliders.clear();
  bodies.clear();
  // Bullet's world still uses its dispatcher and broadphase while it is destroyed, so it is reset
  // by hand before the members go.
  world.reset();
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
  // The step only queues the keys of enter and exit events; the second system delivers them in its
  // own stage, when Bullet is not stepping. Both lambdas hold this, so the object has to stay at
  // its address.
  impl_->stepSystem = engine.AddSystem(FrameStage::PhysicsStep, "PhysicsWorld.Step",
                                       [this] { Step(impl_->engine.GetTime().FixedDeltaTime()); });
  impl_->callbackSystem =
      engine.AddSystem(FrameStage::PhysicsCallbacks, "PhysicsWorld.Callbacks", [this] { DeliverEvents(); });
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->GetModule<PhysicsWorld>() : nullptr;
}

int PhysicsWorld::ColliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }
// Pairs that have parted stay in the list until their exit is delivered, so they are left out of
// the count. Pairs whose enter is still waiting already touch and are counted.
int PhysicsWorld::TouchingPairCount() const {
  return static_cast<int>(std::count_if(impl_->pairs.begin(), impl_->pairs.end(),
                                        [](const PairState& s) { return s.phase != PairState::Phase::PendingExit; }));
}

Vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(Vec3 gravity) {
  impl_->gravity = gravity;
  // Bullet's setGravity reaches only awake bodies: a sleeping crate would keep the old pull.
  impl_->world->setGravity(ToBt<btVector3>(gravity));
  // Bodies without gravity keep the zero that ApplyBodySettings gave them. Kinematic ones are
  // passed over too, since ApplyBodySettings hands them the stored gravity when they turn dynamic.
  for (auto& b : impl_->bodies) {
    if (!b->useGravity || b->kinematic) continue;
    b->body->setGravity(ToBt<btVector3>(gravity));
    b->body->activate(true);
  }
}

// --- layers -------------------------------------------------------------------------------

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  // A layer out of range counts as not ignored.
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (impl_->layerMasks[a] & (1u << static_cast<unsigned>(b))) == 0;
}

std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
  assert(layer >= 0 && layer < kLayerCount);
  // Where asserts are compiled out, a layer out of range reads the nearest valid row instead of
  // memory beyond the table.
  return impl_->layerMasks[std::clamp(layer, 0, kLayerCount - 1)];
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  assert(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount && "layer out of range");
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  // The matrix is kept symmetric, so one direction tells the state of both. Leaving early saves
  // the re-adding below, which throws away contacts and wakes bodies.
  if (GetIgnoreLayerCollision(a, b) == ignore) return;
  // Ignoring 2 and 5 clears bit 5 of row 2 and bit 2 of row 5. Both rows must change, as the pair
  // filter and the touch collection may read either one. For a == b the same bit is written twice.
  auto set = [&](int x, int y) {
    std::uint32_t bit = 1u << static_cast<unsigned>(y);
    impl_->layerMasks[x] = ignore ? (impl_->layerMasks[x] & ~bit) : (impl_->layerMasks[x] | bit);
  };
  set(a, b);
  set(b, a);
  // Existing pairs keep their contacts whatever the new filter says, and pairs that may now exist
  // are found only for proxies that move: re-adding the affected objects does both.
  for (auto& p : impl_->colliders)
    if (p->object && (p->layer == a || p->layer == b)) impl_->ReAdd(*p->object, p->layer);
  for (auto& body : impl_->bodies)
    if (body->inWorld && (body->layer == a || body->layer == b)) impl_->ReAdd(*body->body, body->layer);
}

// Bullet copies group and mask into the broadphase proxy when an object is added. A later change
// of layer or matrix therefore reaches the object only by way of ReAdd. Rigid bodies need their
// own call, or they would not be simulated as bodies.
void PhysicsWorld::Impl::AddToWorld(btCollisionObject& o, int layer) {
  int group = GroupOf(layer);
  int mask = static_cast<int>(layerMasks[layer]);
  if (btRigidBody* body = btRigidBody::upcast(&o))
    world->addRigidBody(body, group, mask);
  else
    world->addCollisionObject(&o, group, mask);
}

void PhysicsWorld::Impl::RemoveFromWorld(btCollisionObject& o) {
  if (btRigidBody* body = btRigidBody::upcast(&o))
    world->removeRigidBody(body);
  else
    world->removeCollisionObject(&o);
}

// For objects that are in the world already. Removal drops the object's broadphase pairs with
// their contact points; the list of touching pairs is left alone. When this runs before the step,
// contacts found again in that step continue their pair without an exit and a new enter.
void PhysicsWorld::Impl::ReAdd(btCollisionObject& o, int layer) {
  RemoveFromWorld(o);
  AddToWorld(o, layer);
  o.activate(true);
}

// --- colliders ----------------------------------------------------------------------------

BodyProxy* PhysicsWorld::Impl::FindHostBody(const Collider& c) const {
  // Starts at the collider's own object, so the nearest rigidbody wins. One without a proxy is not
  // in the world and is passed over, which lets RemoveBody find the next host up the hierarchy.
  for (const GameObject* o = &c.GetGameObject(); o; o = o->Parent())
    if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->proxy_) return rb->proxy_;
  return nullptr;
}

ColliderProxy* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int childIndex) const {
  switch (static_cast<HostKind>(o->getUserIndex())) {
    case HostKind::StaticCollider:
    case HostKind::MovingCollider:
      return static_cast<ColliderProxy*>(o->getUserPointer());
    case HostKind::Body: {
      const auto* b = static_cast<const BodyProxy*>(o->getUserPointer());
      int n = b->compound->getNumChildShapes();
      // A body that carries its single shape directly reports contact indices that are not child
      // indices, so with one child any index out of range means that child. With several children,
      // -1 can't be resolved and gives null, and the caller drops the contact.
      if (childIndex < 0 || childIndex >= n) childIndex = n == 1 ? 0 : -1;
      if (childIndex < 0) return nullptr;
      return static_cast<ColliderProxy*>(b->compound->getChildShape(childIndex)->getUserPointer());
    }
    case HostKind::None:
      break;
  }
  return nullptr;
}

void PhysicsWorld::Impl::RebuildShape(ColliderProxy& p, const ColliderGeometry& g) {
  std::unique_ptr<btCollisionShape> shape;
  // Cleared for all shapes and filled again for a mesh: SameShape compares these vertices to
  // notice an edited hull.
  p.builtHull.clear();
  switch (g.shape) {
    case ColliderShape::Box: {
      const Vec3 h = BuiltHalfExtents(g);
      auto box = std::make_unique<btBoxShape>(ToBt<btVector3>(h));
      // The box's margin lies inside its faces; thin boxes need a thinner one.
      box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
      shape = std::move(box);
      break;
    }
    case ColliderShape::Sphere:
      shape = std::make_unique<btSphereShape>(BuiltRadius(g));
      break;
    case ColliderShape::Capsule: {
      float r = BuiltRadius(g);
      // Bullet's capsule takes the length between the cap centres, not the full height: height 2
      // and radius 0.5 give 1. A height below two radii gives 0, a sphere.
      float cylinder = std::max(0.0f, g.height - 2.0f * r);
      switch (g.direction) {
        case CapsuleDirection::X:
          shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
          break;
        case CapsuleDirection::Y:
          shape = std::make_unique<btCapsuleShape>(r, cylinder);
          break;
        case CapsuleDirection::Z:
          shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
          break;
      }
      break;
    }
    case ColliderShape::ConvexMesh: {
      p.builtHull = g.hull->vertices;
      if (g.hull->Empty()) {
        // A mesh without vertices still needs a shape to be hosted with. This one touches nothing,
        // and ApplyBodySettings leaves it out of the inertia.
        shape = std::make_unique<btEmptyShape>();
        break;
      }
      auto hull = std::make_unique<btConvexHullShape>();
      // The false puts off the bounding box, which would otherwise be recomputed for each point;
      // the call after the loop does it once.
      for (Vec3 v : g.hull->vertices) hull->addPoint(ToBt<btVector3>(v), false);
      hull->recalcLocalAabb();
      // The hull's margin lies outside its faces: keep it small so queries see the authored shape.
      hull->setMargin(0.01f);
      shape = std::move(hull);
      break;
    }
  }
  // Resolve gets from a compound's child back to its collider through this pointer.
  shape->setUserPointer(&p);
  // An empty or flat hull has no volume. The floor keeps the sum over a body's children above
  // zero, since masses and the centre of mass are divided by it.
  p.volume = std::max(Volume(g), 1e-6f);
  p.built = g;
  p.built.hull = nullptr;
  // The previous shape is destroyed here, while a host may still point at it. The caller has to
  // give the host the new shape straight away, as SyncColliders does with setCollisionShape or
  // RebuildBody.
  p.shape = std::move(shape);
  StampQueryBits(p);
}

// The bits sit on the shape because children of one body can differ in layer, and the user index
// of the object is taken by HostKind. They must be stamped again whenever shape, layer or trigger
// flag changes.
void StampQueryBits(ColliderProxy& p) {
  if (p.shape) p.shape->setUserIndex((p.layer & kQueryLayerBits) | (p.trigger ? kQueryTriggerBit : 0));
}

// Reads p.attached to choose between static and kinematic, so the caller sets that first. A
// trigger's contacts are still found, but they push nothing.
void PhysicsWorld::Impl::HostStandalone(ColliderProxy& p) {
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(p.shape.get());
  o->setUserPointer(&p);
  bool moving = p.attached != nullptr;
  o->setUserIndex(static_cast<int>(moving ? HostKind::MovingCollider : HostKind::StaticCollider));
  int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  // Bullet skips a pair when neither object is active. A moving collider that fell asleep would
  // miss sleeping bodies it passes over.
  if (moving) o->forceActivationState(DISABLE_DEACTIVATION);
  // The pose must be set before the object is added: Bullet computes the broadphase box on adding,
  // and a static collider's box is not refreshed until the collider moves.
  btTransform xf(ToBtQuat<btQuaternion>(p.built.rotation), ToBt<btVector3>(p.built.center));
  o->setWorldTransform(xf);
  o->setInterpolationWorldTransform(xf);
  p.object = std::move(o);
  AddToWorld(*p.object, p.layer);
}

// The collider must not have a host at this point, or it would be listed twice; Rehost calls
// Unhost first.
void PhysicsWorld::Impl::HostInBody(ColliderProxy& p, BodyProxy& b) {
  p.body = &b;
  p.attached = b.rigidbody;
  b.children.push_back(&p);
  RebuildBody(b);
}

void PhysicsWorld::Impl::Unhost(ColliderProxy& p) {
  if (p.object) {
    RemoveFromWorld(*p.object);
    p.object.reset();
  }
  if (BodyProxy* b = p.body) {
    // The child has to leave the list before the rebuild, so that the new compound, mass and
    // inertia are made without it. The shape stays with the proxy, ready for the next host.
    std::erase(b->children, &p);
    p.body = nullptr;
    RebuildBody(*b);
  }
  p.attached = nullptr;
}

// A hash of the chain of parents, in which order counts; an object without parents gives 0.
// SyncColliders compares it each step to notice reparenting and then looks for the host again.
std::uintptr_t PhysicsWorld::Impl::Ancestry(const Collider& c) {
  std::uintptr_t key = 0;
  for (const GameObject* o = c.GetGameObject().Parent(); o; o = o->Parent())
    key = key * 1000003u ^ reinterpret_cast<std::uintptr_t>(o);
  return key;
}

void PhysicsWorld::Impl::Rehost(ColliderProxy& p) {
  p.ancestry = Ancestry(*p.collider);
  BodyProxy* owner = FindHostBody(*p.collider);
  // A trigger is never part of a body's compound, where it would push and add mass. It stands
  // alone but stays attached to the owner, so it still moves with it and reports to it.
  BodyProxy* host = p.trigger ? nullptr : owner;
  Rigidbody* attached = owner ? owner->rigidbody : nullptr;
  bool hosted = p.body || p.object;
  // Nothing changes when host and attached rigidbody are the same as before. A new collider has
  // neither body nor object, so it goes on even when both are null.
  if (hosted && p.body == host && p.attached == attached) return;
  Unhost(p);
  if (host) {
    HostInBody(p, *host);
  } else {
    // Set after Unhost, which clears it, and before HostStandalone, which reads it.
    p.attached = attached;
    HostStandalone(p);
  }
}

void PhysicsWorld::AddCollider(Collider& c) {
  assert(!c.proxy_ && "collider added twice");
  if (c.proxy_) return;
  auto owned = std::make_unique<ColliderProxy>();
  ColliderProxy& p = *owned;
  p.collider = &c;
  p.gameObject = &c.GetGameObject();
  // The creation order decides which collider is side a of a pair and how pairs are sorted, so it
  // doesn't depend on the place in the list, which changes on removal.
  p.order = c.CreationIndex();
  p.layer = c.Layer();
  p.trigger = c.isTrigger;
  p.index = impl_->colliders.size();
  // The shape has to exist before Rehost, as either kind of host takes it at once.
  impl_->RebuildShape(p, c.WorldGeometry());
  impl_->colliders.push_back(std::move(owned));
  c.proxy_ = &p;
  impl_->Rehost(p);
}

// Pairs are copied out and erased before any callback runs, because a callback may change the
// list. A pair that was waiting for its exit gets it now; its key in the pending list then finds
// no pair and is skipped.
void PhysicsWorld::Impl::EndPairsOf(ColliderProxy& p) {
  std::vector<std::pair<PairState, int>> ended;  // with the sides that get the exit
  std::erase_if(pairs, [&](const PairState& s) {
    if (s.proxyA != &p && s.proxyB != &p) return false;
    // A pair still waiting for its enter ends unseen; one whose enter is under way ends for the
    // sides that got it.
    int sides = s.phase == PairState::Phase::PendingEnter ? 0 : 3;
    // A pair is marked Touching before its enter goes out, so the phase alone would give 3, both
    // sides. If side a disables itself in its own enter, enteringSides is 1 and side b, which was
    // told nothing, gets no exit.
    if (entering && s.key == enteringKey) sides = enteringSides;
    if (sides) {
      ended.emplace_back(s, sides);
      ended.back().first.relativeVelocity = EntryVelocity(*s.proxyB) - EntryVelocity(*s.proxyA);
    }
    return true;
  });
  for (const auto& [s, sides] : ended) DeliverPair(s, false, sides);
}

// Relies on the list being sorted by key. The pointer holds until the list changes, so callers
// copy the pair before they run callbacks.
PairState* PhysicsWorld::Impl::FindPair(const PairKey& key) {
  auto it =
      std::lower_bound(pairs.begin(), pairs.end(), key, [](const PairState& s, const PairKey& k) { return s.key < k; });
  return it != pairs.end() && it->key == key ? &*it : nullptr;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  // The exits go out while both sides are still whole.
  impl_->EndPairsOf(*p);
  if (c.proxy_ != p) return;  // an exit callback removed it already
  impl_->Unhost(*p);
  c.proxy_ = nullptr;
  auto& list = impl_->colliders;
  std::size_t i = p->index;
  assert(i < list.size() && list[i].get() == p);
  // The last proxy takes the free place, which avoids shifting the rest. Only the owning pointer
  // moves, not the proxy, so Bullet's user pointers stay valid, but the stored index must follow.
  if (i + 1 != list.size()) {
    list[i] = std::move(list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

// --- bodies -------------------------------------------------------------------------------

void PhysicsWorld::Impl::RebuildBody(BodyProxy& b) {
  // With inWorld false, ApplyBodySettings below doesn't add the body by itself; it goes back once,
  // at the end, when shape, pose and mass are all set. The btRigidBody is kept, and with it its
  // velocity.
  if (b.inWorld) RemoveFromWorld(*b.body);
  b.inWorld = false;
  const Transform& t = b.rigidbody->GetTransform();
  Vec3 origin = t.Position();
  Quat rotation = t.Rotation();
  Quat inverse = rotation.Inverse();

  float totalVolume = 0;
  Vec3 weighted;
  for (ColliderProxy* child : b.children) {
    ColliderGeometry g = child->collider->WorldGeometry();
    child->built.center = g.center;
    child->built.rotation = g.rotation;
    child->localPosition = inverse * (g.center - origin);
    child->localRotation = (inverse * g.rotation).Normalized();
    float v = child->volume;
    totalVolume += v;
    weighted += child->localPosition * v;
  }
  // Volumes 1 and 3 at x = 0 and x = 4 put the centre at x = 3. Without colliders it is the
  // object's origin.
  b.centerOfMass = totalVolume > 0 ? weighted / totalVolume : Vec3{};
  // A body of one collider turned as its body (a soldier's capsule) carries the collider's shape
  // itself. Bullet's compound algorithms allocate child tables for every new pair, and a step of
  // walking soldiers makes new pairs all the time; a plain shape pairs without allocating. The
  // compound still lists the child, at an exact identity, for the queries and the contacts.
  const bool plain = b.children.size() == 1 && NearRotation(b.children.front()->localRotation, Quat::Identity());
  if (plain) {
    b.children.front()->localRotation = Quat::Identity();
    // Taken directly instead of through the weighted sum, whose rounding could leave the child
    // slightly off the body's centre.
    b.centerOfMass = b.children.front()->localPosition;
  }

  auto compound = std::make_unique<btCompoundShape>();
  for (ColliderProxy* child : b.children)
    compound->addChildShape(btTransform(ToBtQuat<btQuaternion>(child->localRotation),
                                        ToBt<btVector3>(child->localPosition - b.centerOfMass)),
                            child->shape.get());
  // The body must point at the new shape before the assignment below destroys the old compound.
  b.body->setCollisionShape(plain ? b.children.front()->shape.get() : compound.get());
  b.compound = std::move(compound);

  // Bullet places a body by its centre of mass, the transform by the object's origin. With the
  // centre 1 above the origin, an upright object at height 0 has its body at 1; WriteBack
  // subtracts the offset again.
  btTransform xf(ToBtQuat<btQuaternion>(rotation), ToBt<btVector3>(origin + rotation * b.centerOfMass));
  b.body->setWorldTransform(xf);
  b.body->setInterpolationWorldTransform(xf);
  // Recorded as written, so the next SyncBodies doesn't take the current pose for a teleport.
  b.writtenPosition = origin;
  b.writtenRotation = rotation;
  ApplyBodySettings(b);
  AddToWorld(*b.body, b.layer);
  b.inWorld = true;
  b.body->activate(true);
}

// Copies the settings into the proxy, where SyncBodies compares them to see a change. The body
// leaves the world meanwhile, since Bullet sorts it by its flags when it is added.
void PhysicsWorld::Impl::ApplyBodySettings(BodyProxy& b) {
  bool readd = b.inWorld;
  if (readd) RemoveFromWorld(*b.body);
  b.inWorld = false;
  const Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  bool wasKinematic = b.kinematic;
  b.kinematic = rb.isKinematic;
  b.mass = rb.mass;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  b.useGravity = rb.useGravity;
  b.constraints = rb.constraints;

  // Bullet sets the static flag by itself for zero mass, so a body that was kinematic carries it
  // too. Both are cleared before the new state is chosen.
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
    if (!wasKinematic) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      b.motion = {};
      // Forces SampleMotion to start over at zero speed instead of measuring from a sample taken
      // before the body was dynamic.
      b.sampled = false;
    }
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(flags);
    // A mass of zero would make Bullet treat the body as static.
    float mass = std::max(b.mass, 1e-4f);
    // Inertia of the children about the centre of mass, each by its share of the volume.
    btVector3 inertia(0, 0, 0);
    float totalVolume = 0;
    for (ColliderProxy* child : b.children) totalVolume += child->volume;
    for (ColliderProxy* child : b.children) {
      if (child->shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) continue;
      // Mass 10 over volumes 1 and 3 is shared as 2.5 and 7.5.
      float m = mass * child->volume / totalVolume;
      btVector3 local;
      child->shape->calculateLocalInertia(m, local);
      btMatrix3x3 r(ToBtQuat<btQuaternion>(child->localRotation));
      Vec3 d = child->localPosition - b.centerOfMass;
      for (int i = 0; i < 3; ++i) {
        // The diagonal of the child's inertia turned into the body's axes, then moved to the
        // common centre by the parallel axis theorem. A child of mass 2 at (3, 0, 0) adds nothing
        // about x and 18 about y and z. Bullet takes a diagonal only, so the other terms are
        // dropped.
        btScalar rotated =
            r[i][0] * r[i][0] * local.x() + r[i][1] * r[i][1] * local.y() + r[i][2] * r[i][2] * local.z();
        float along = i == 0 ? d.x : i == 1 ? d.y : d.z;
        inertia[i] += rotated + m * (d.SqrLength() - along * along);
      }
    }
    if (b.children.empty()) inertia = btVector3(1, 1, 1) * 0.1f * mass;  // a half-metre ball
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    // Set free mid-motion, it goes on at the speed it was moved with.
    if (wasKinematic) body.setLinearVelocity(ToBt<btVector3>(b.motion));
    // A plain setActivationState can't leave DISABLE_DEACTIVATION, which the kinematic state had
    // set; without the force the body could never sleep.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  if (b.useGravity) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt<btVector3>(gravity));
  } else {
    // The flag is needed besides the zero: Bullet gives the world's gravity to a dynamic body each
    // time it is added, unless this is set.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // Before the first step there is no step length yet, so 0.02 stands in. SyncBodies stores the
  // new length before it applies settings.
  float dt = lastStep > 0 ? lastStep : 0.02f;
  body.setDamping(BulletDamping(b.drag, dt), BulletDamping(b.angularDrag, dt));
  auto free = [&](std::uint32_t bit) { return (b.constraints & bit) ? 0.0f : 1.0f; };
  body.setLinearFactor(btVector3(free(kFreezePositionX), free(kFreezePositionY), free(kFreezePositionZ)));
  body.setAngularFactor(btVector3(free(kFreezeRotationX), free(kFreezeRotationY), free(kFreezeRotationZ)));
  if (readd) {
    AddToWorld(body, b.layer);
    b.inWorld = true;
    body.activate(true);
  }
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  assert(!rb.proxy_ && "rigidbody added twice");
  if (rb.proxy_) return;
  auto owned = std::make_unique<BodyProxy>();
  BodyProxy& b = *owned;
  b.rigidbody = &rb;
  b.layer = rb.GetGameObject().Layer();
  b.compound = std::make_unique<btCompoundShape>();
  // No motion state: SyncBodies and WriteBack carry the poses themselves. Mass and inertia of 1
  // last until RebuildBody sets the real ones.
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(static_cast<int>(HostKind::Body));
  b.index = impl_->bodies.size();
  impl_->bodies.push_back(std::move(owned));
  // Must be set before the colliders are rehosted, because FindHostBody looks for it.
  rb.proxy_ = &b;
  impl_->RebuildBody(b);
  b.stepPosition = rb.GetTransform().Position();
  b.stepRotation = rb.GetTransform().Rotation();
  // Colliders below it that had no nearer rigidbody now move with it.
  std::vector<Collider*> below;
  rb.GetGameObject().GetComponentsInChildren(below);
  for (Collider* c : below)
    if (c->proxy_) impl_->Rehost(*c->proxy_);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  BodyProxy* b = rb.proxy_;
  if (!b) return;
  rb.proxy_ = nullptr;  // from here on nothing finds it as a host
  if (b->inWorld) impl_->RemoveFromWorld(*b->body);
  b->inWorld = false;
  // Covers the children of the compound and the triggers that stand alone but follow this
  // rigidbody. They are gathered first and detached together before any is hosted anew.
  std::vector<ColliderProxy*> moved;
  for (auto& p : impl_->colliders)
    if (p->attached == &rb) moved.push_back(p.get());
  for (ColliderProxy* p : moved) {
    // Cleared by hand, as Unhost would rebuild the dying body once for each child.
    if (p->body == b) p->body = nullptr;  // its compound goes with the body
    if (p->object) {
      impl_->RemoveFromWorld(*p->object);
      p->object.reset();
    }
    p->attached = nullptr;
  }
  b->children.clear();
  // Each goes to the next rigidbody above it, or becomes a static collider if there is none.
  for (ColliderProxy* p : moved) impl_->Rehost(*p);
  auto& list = impl_->bodies;
  std::size_t i = b->index;
  assert(i < list.size() && list[i].get() == b);
  if (i + 1 != list.size()) {
    list[i] = std::move(list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

}  // namespace Ember
