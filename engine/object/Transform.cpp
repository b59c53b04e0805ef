/*
 * Converts poses between local and world space by recursing up the parent chain, and forwards
 * hierarchy calls to the owning GameObject. Only local values are stored, so world setters solve
 * for the local value that gives the requested result under the current parent. Nothing is cached:
 * a world position asks each ancestor for its position, rotation and scale, so its cost grows
 * faster than the depth.
 */
#include "engine/object/Transform.h"

#include "engine/object/GameObject.h"

namespace Ember {

namespace {
const Transform* ParentOf(const Transform& t) {
  GameObject* p = t.GetGameObject().Parent();
  return p ? &p->GetTransform() : nullptr;
}
}  // namespace

Vec3 Transform::Position() const {
  const Transform* p = ParentOf(*this);
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = ParentOf(*this);
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Quat Transform::Rotation() const {
  const Transform* p = ParentOf(*this);
  return p ? (p->Rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = ParentOf(*this);
  // Rotation() puts the parent on the left, so its inverse must be applied from the left too.
  localRotation_ = p ? (p->Rotation().Inverse() * world).Normalized() : world.Normalized();
}

Vec3 Transform::LossyScale() const {
  const Transform* p = ParentOf(*this);
  return p ? Vec3::Scale(p->LossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Position() + Rotation() * Vec3::Scale(LossyScale(), local); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 s = LossyScale();
  Vec3 v = Rotation().Inverse() * (world - Position());
  // Undoes TransformPoint in reverse order. With an unrotated parent at x = 10 and scale 2, world
  // x = 14 gives 4 / 2 = 2. An axis scaled to zero yields 0 instead of dividing by zero.
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 dir = worldTarget - Position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  if (dir.SqrLength() > 0) SetRotation(Quat::LookRotation(dir, up));
}

Transform* Transform::Parent() const {
  GameObject* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner_.SetParent(parent ? &parent->GetGameObject() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return owner_.ChildCount(); }

Transform* Transform::GetChild(int index) const {
  GameObject* c = owner_.Child(index);
  return c ? &c->GetTransform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* o = owner_.Find(path);
  return o ? &o->GetTransform() : nullptr;
}

int Transform::GetSiblingIndex() const { return owner_.SiblingIndex(); }
void Transform::SetSiblingIndex(int index) { owner_.SetSiblingIndex(index); }
// SetSiblingIndex clamps this to the last slot, for example 4 among five siblings.
void Transform::SetAsLastSibling() { owner_.SetSiblingIndex(1 << 30); }
Transform& Transform::Root() const { return owner_.Root().GetTransform(); }

}  // namespace Ember
