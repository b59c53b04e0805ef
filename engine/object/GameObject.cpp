/*
 * Maintains the object tree, in which an object is owned either by its parent's child list or by
 * its scene's root list. Re-parenting moves that ownership, then restores the world pose if asked.
 * Changes to activity, parent or components end with a call into the engine, so that it acts on a
 * tree that is already up to date. Path lookups and sibling order both work on those same owning
 * lists.
 */
#include "engine/object/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"

namespace Ember {

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_.RefreshActivity(*this);
}

void GameObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < kLayerCount && "layer out of range");
  layer_ = std::clamp(layer, 0, kLayerCount - 1);
}

Scene* GameObject::GetScene() const {
  // SetParent clears scene_ on anything that gains a parent, so the answer has to come from the
  // root.
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

bool GameObject::IsKeptAcrossLoads() const { return GetScene() == &engine_.KeptScene(); }

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  assert(!destroyed_ && "adding a component to a destroyed object");
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  // Must come last: by now the component knows its object and is in the list, so hooks run from
  // here can find it.
  engine_.ComponentAttached(*raw);
  return raw;
}

GameObject* GameObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  assert(it != list.end() && "object missing from its owner's list");
  // Take ownership out before erasing, or erase would destroy this object. parent_ and scene_
  // still name the old owner; the caller must update them.
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  return self;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // Walk up from the new parent: meeting this object means the move would close a loop and cut the
  // subtree off from its scene.
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::Errorf("cannot parent \"{}\" under its own descendant \"{}\"", Path(), parent->Path());
      return;
    }
  }
  // Pose and scene are both read through the old parent chain, so they must be captured before
  // detaching. Local scale is not compensated.
  Vec3 position = transform_.Position();
  Quat rotation = transform_.Rotation();
  Scene* scene = GetScene();
  std::unique_ptr<GameObject> self = DetachFromOwner();
  parent_ = parent;
  if (parent) {
    scene_ = nullptr;
    parent->children_.push_back(std::move(self));
  } else {
    scene_ = scene;
    scene->roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
  }
  engine_.RefreshActivity(*this);
}

int GameObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int from = SiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from < 0 || from == to) return;
  auto self = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  // The index counts positions after removal: moving B to 2 in A B C D erases it to A C D, then
  // inserts to give A C B D.
  list.insert(list.begin() + to, std::move(self));
}

GameObject* GameObject::Find(std::string_view path) const {
  if (path.empty()) return const_cast<GameObject*>(this);
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& c : children_) {
    if (c->IsDestroying() || c->name_ != head) continue;
    if (slash == std::string_view::npos) return c.get();
    // Siblings may share a name, so a failed descent moves on to the next match: "Arm/Hand" finds
    // the second Arm's Hand if the first has none.
    if (auto* found = c->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject& GameObject::Root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

std::string GameObject::Path() const {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = this; o; o = o->parent_) chain.push_back(o);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name_;
  }
  return out;
}

void GameObject::CollectActivityChanges(bool parentActive, std::vector<Ref<GameObject>>& changed) {
  bool now = born_ && !destroyed_ && activeSelf_ && parentActive;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    changed.emplace_back(this);
  }
  // Children are visited even when this value did not flip, and a parent is recorded before its
  // children. A child with activeSelf_ off stays unrecorded when its parent turns on.
  for (auto& c : children_) c->CollectActivityChanges(now, changed);
}

}  // namespace Ember
