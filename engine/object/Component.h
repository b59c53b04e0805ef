#pragma once
// A behaviour attached to a GameObject. The engine calls its hooks in the frame order written in
// Engine::Tick; a component never calls them itself.
#include <functional>
#include <string>
#include <string_view>

#include "engine/events/Subject.h"
#include "engine/object/Ref.h"
#include "engine/runtime/Routine.h"

namespace Ember {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;

// Gives a component class its type name (for content documents, tree dumps and logs).
#define EMBER_COMPONENT(Type)                                 \
 public:                                                      \
  static constexpr const char* kTypeName = #Type;             \
  const char* TypeName() const override { return kTypeName; } \
                                                              \
 private:

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  virtual const char* TypeName() const { return "Component"; }

  GameObject& GetGameObject() const { return *gameObject_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;
  const std::string& Name() const;

  // Disabled components get no update hooks; their routines and delayed calls keep running.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Delayed calls by name, in scaled time. They keep running while the object is inactive and end
  // with the component.
  void Invoke(std::string name, float delaySeconds, std::function<void()> fn);
  void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // Routines owned by this component. A started routine runs at once up to its first wait. They
  // stop when the object is deactivated or destroyed; starting one on an inactive object is refused.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // Subscriptions that end with this component: disposed the moment it is destroyed, before any
  // later publish could reach it.
  void OwnSubscription(Subscription subscription) { subscriptions_.Add(std::move(subscription)); }

  // Hooks, in the order the engine runs them for one component.
  virtual void Awake() {}  // once, when the object is first active after creation
  virtual void OnEnable() {}
  virtual void Start() {}  // once, before the first FixedUpdate or Update
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}  // only for components whose Awake ran

  // Physics callbacks, delivered after the physics step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

 private:
  friend class Engine;
  friend class GameObject;
  friend class Scheduler;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable is owed
  bool destroyed_ = false;
  int behaviourIndex_ = -1;  // slot in the engine's list of live behaviours
  int liveRoutines_ = 0;     // lets deactivation skip the routine scan for most components
  DisposableBag subscriptions_;
};

}  // namespace Ember
