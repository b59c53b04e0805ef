#pragma once
// The pool service: the one place projectiles, effects, HP bars and reward icons are taken from
// and handed back to. Made on first use from the template "SYS Pool Manager" in the scene that is
// active then, and it belongs to that scene: replacing the scene takes the service, its idle
// objects and the roots it spawned with it, and the next use makes a new one in the new scene.
//
// It wraps the engine's ObjectPool (on the same object; added when the template carries none),
// so its rules hold here: a spawned object is activated before it is placed and before the taker
// initialises it; an object the service did not make is destroyed instead of kept; a second
// return of the same life logs one warning and does nothing. Something spawned under a parent
// that outlives the scene (a kept page) is a stranger to the next scene's service, which destroys
// it when it comes back.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/foundation/base/ResourceService.h"

namespace Ember {
class GameObject;
class ObjectPool;
}  // namespace Ember

namespace Vesmark {

class PoolManager : public Ember::Component {
  EMBER_COMPONENT(PoolManager)

 public:
  // The service, made in the active scene when there is none; none when it cannot be made.
  static PoolManager* Instance();
  // The service without making one.
  static PoolManager* Registered();

  // A live object of the template at a world pose (a root of the service's scene), or under
  // `parent` at the template's local pose. None when the template cannot load (logged).
  Ember::GameObject* Spawn(std::string_view templateName, Ember::Vec3 position, Ember::Quat rotation);
  Ember::GameObject* Spawn(std::string_view templateName, Ember::GameObject* parent);

  // Back to the pool now or after `delaySeconds` of scaled time; a stranger is destroyed.
  void Despawn(Ember::GameObject* object);
  void Despawn(Ember::GameObject* object, float delaySeconds);

  // Whether the object is one of this service's, live or idle.
  bool Owns(const Ember::GameObject* object) const;
  Ember::ObjectPool* Pool() const { return pool_.Get(); }

  void Awake() override;

 private:
  Ember::Ref<Ember::ObjectPool> pool_;

  static inline ResourceService<PoolManager> service{"Pool Manager", ServiceLifetime::Scene};
};

}  // namespace Vesmark
