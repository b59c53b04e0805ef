#pragma once
// Scene singletons: hub components placed in a scene (the start scene's game manager and UI
// root) of which only the first copy may live. Every later copy, such as the one that comes with
// each reload of the start scene, removes its whole object (children included) the moment it is
// created, before any of its hooks after Awake can run.
//
//   class GameManager : public Singleton<GameManager> {
//     EMBER_COMPONENT(GameManager)
//    protected:
//     void Register() override {
//       Singleton::Register();
//       if (!IsRegistered()) return;  // a copy: already gone
//       GetEngine().KeepAcrossLoads(&GetGameObject());
//       // ... own start-up
//     }
//   };
//
// A copy's OnDestroy still runs (its Awake did), so an OnDestroy that undoes start-up checks
// IsRegistered() first.
//
// The registration is a Ref, so a destroyed instance reads as none and the next copy created
// after it registers. The base never keeps its object across scene loads; users that must
// survive loads keep themselves in their override.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/runtime/Engine.h"

namespace Vesmark {

template <typename T>
class Singleton : public Ember::Component {
 public:
  // The registered T, or none (also once it has been destroyed).
  static T* Instance() { return instance.Get(); }

  // The creation hook runs from Awake, so subclasses put their start-up in Register.
  void Awake() final { Register(); }

 protected:
  // Registers this object, or, when a live instance is registered already, destroys this whole
  // scene object at once and does nothing more. Overrides call it first and stop unless
  // IsRegistered().
  virtual void Register() {
    if (instance) {
      GetEngine().DestroyImmediate(&GetGameObject());
      return;
    }
    instance = static_cast<T*>(this);
  }

  bool IsRegistered() const { return instance.Get() == static_cast<const T*>(this); }

  static inline Ember::Ref<T> instance;
};

}  // namespace Vesmark
