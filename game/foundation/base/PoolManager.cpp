/*
 * Forwards spawns, returns and ownership questions to the engine pool component on the service's
 * own object, reached through a Ref that Awake fills. Every call reads that Ref afresh, so once
 * the pool is gone spawns give null and returned objects are destroyed.
 */
#include "game/foundation/base/PoolManager.h"

#include "engine/object/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/runtime/Engine.h"

namespace Vesmark {

PoolManager* PoolManager::Instance() { return service.Instance(); }
PoolManager* PoolManager::Registered() { return service.Registered(); }

void PoolManager::Awake() {
  // A pool the template already carries is used as it is; until this has run, both Spawn forms
  // give null.
  Ember::ObjectPool* pool = GetGameObject().GetComponent<Ember::ObjectPool>();
  pool_ = pool ? pool : GetGameObject().AddComponent<Ember::ObjectPool>();
}

Ember::GameObject* PoolManager::Spawn(std::string_view templateName, Ember::Vec3 position, Ember::Quat rotation) {
  Ember::ObjectPool* pool = pool_.Get();
  return pool ? pool->Spawn(templateName, position, rotation) : nullptr;
}

Ember::GameObject* PoolManager::Spawn(std::string_view templateName, Ember::GameObject* parent) {
  Ember::ObjectPool* pool = pool_.Get();
  return pool ? pool->Spawn(templateName, parent) : nullptr;
}

void PoolManager::Despawn(Ember::GameObject* object) { Despawn(object, 0); }

// The pool gets the delay as given; only the fallback raises a negative one to 0.
void PoolManager::Despawn(Ember::GameObject* object, float delaySeconds) {
  if (!object) return;
  if (Ember::ObjectPool* pool = pool_.Get()) {
    pool->Despawn(object, delaySeconds);
    return;
  }
  // The pool component was removed: nothing can keep the object, so it goes as a stranger would.
  if (!object->IsDestroying()) GetEngine().Destroy(object, delaySeconds > 0 ? delaySeconds : 0);
}

bool PoolManager::Owns(const Ember::GameObject* object) const {
  const Ember::ObjectPool* pool = pool_.Get();
  return pool && pool->Owns(object);
}

}  // namespace Vesmark
