#pragma once
// A scene object: name, activity, layer, tag, transform, components and ordered children.
// Objects are made and destroyed through the Engine; parents own their children and scenes own
// their root objects.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace Ember {

class Engine;
class Scene;

constexpr int kLayerCount = 32;
inline constexpr std::string_view kUntaggedTag = "Untagged";

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Deactivating runs OnDisable below it and stops the routines of its components.
  void SetActive(bool active);

  int Layer() const { return layer_; }
  void SetLayer(int layer);
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Engine& GetEngine() const { return engine_; }
  Scene* GetScene() const;
  // Marked objects move to the kept scene and survive scene loads; applies to the root.
  bool IsKeptAcrossLoads() const;
  // Destroy was requested (it happens at the end of the frame) or has happened.
  bool IsDestroying() const { return destroyRequested_ || destroyed_; }

  // Components. AddComponent on an active, created object runs Awake and OnEnable at once.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponentOwned(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (c->IsAlive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (child->IsAlive())
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (auto& child : children_)
      if (child->IsAlive()) child->GetComponentsInChildren(out, includeInactive);
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // This object first, then up the parent chain.
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Hierarchy.
  GameObject* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* Child(int index) const;
  // Re-parents; a null parent makes it a root of its scene. Keeps the world pose when asked.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // A child by a relative path of names joined by "/" (inactive objects included).
  GameObject* Find(std::string_view path) const;
  GameObject& Root();
  // Names from the scene root, joined by "/".
  std::string Path() const;

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;

  Component* Attach(std::unique_ptr<Component> c);
  // Recomputes active-in-hierarchy below here; objects whose value flipped are appended in
  // hierarchy order so the engine can run their hooks in that order.
  void CollectActivityChanges(bool parentActive, std::vector<Ref<GameObject>>& changed);
  std::unique_ptr<GameObject> DetachFromOwner();

  Engine& engine_;
  std::string name_;
  std::string tag_{kUntaggedTag};
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once created and active up the chain
  bool born_ = false;               // creation hooks may run (the loader builds objects unborn)
  bool destroyRequested_ = false;
  bool destroyed_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // for roots; children ask their root
};

}  // namespace Ember
