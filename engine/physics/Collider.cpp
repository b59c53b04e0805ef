/*
 * Ties a collider's lifetime to the physics world: enabling registers it, disabling removes it,
 * and it must be out before it is freed. The world's proxy doubles as the registered flag and as
 * the source of the attached body. The Fields functions list each shape's authored values by name.
 */
#include "engine/physics/Collider.h"

#include <atomic>
#include <cassert>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Ember {

namespace {
// Creation order is the tie-break of query results and of event order, so it must never repeat.
std::atomic<std::uint64_t> gNextColliderIndex{1};
}  // namespace

// Relaxed order is enough because only the uniqueness of the number matters, and fetch_add
// guarantees that across threads.
Collider::Collider() : creationIndex_(gNextColliderIndex.fetch_add(1, std::memory_order_relaxed)) {}

Collider::~Collider() { assert(!proxy_ && "a collider was freed while still in the physics world"); }

int Collider::Layer() const { return GetGameObject().Layer(); }

Rigidbody* Collider::AttachedRigidbody() const {
  // While registered, report the body recorded in the proxy; the hierarchy is searched only
  // outside the world, skipping an object whose Rigidbody is disabled.
  if (proxy_) return proxy_->attached;
  for (const GameObject* o = &GetGameObject(); o; o = o->Parent())
    if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->Enabled()) return rb;
  return nullptr;
}

void Collider::OnEnable() { GetEngine().GetModule<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  // Unlike OnEnable, this tolerates a missing world and then does nothing.
  if (auto* world = GetEngine().FindModule<PhysicsWorld>()) world->RemoveCollider(*this);
}

void BoxCollider::Fields(FieldList<BoxCollider>& f) {
  f.Add("isTrigger", &Collider::isTrigger);
  f.Add("center", &BoxCollider::center);
  f.Add("size", &BoxCollider::size);
}

void SphereCollider::Fields(FieldList<SphereCollider>& f) {
  f.Add("isTrigger", &Collider::isTrigger);
  f.Add("center", &SphereCollider::center);
  f.Add("radius", &SphereCollider::radius);
}

void CapsuleCollider::Fields(FieldList<CapsuleCollider>& f) {
  f.Add("isTrigger", &Collider::isTrigger);
  f.Add("center", &CapsuleCollider::center);
  f.Add("radius", &CapsuleCollider::radius);
  f.Add("height", &CapsuleCollider::height);
  f.Add("direction", &CapsuleCollider::direction);
}

void MeshCollider::Fields(FieldList<MeshCollider>& f) {
  f.Add("isTrigger", &Collider::isTrigger);
  // Only the source points are listed; the hull members are a cache derived from them.
  f.Add("points", &MeshCollider::points);
}

}  // namespace Ember
