#include "game/foundation/fx/FXPool.h"

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/pool/ObjectPool.h"
#include "engine/runtime/Engine.h"

namespace Vesmark {

Ember::ObjectPool* FindOwningPool(const Ember::GameObject& object) {
  std::vector<Ember::ObjectPool*> pools;
  for (Ember::Scene* scene : object.GetEngine().LoadedScenes()) {
    for (Ember::GameObject* root : scene->RootObjects()) {
      pools.clear();
      root->GetComponentsInChildren(pools, /*includeInactive=*/true);
      for (Ember::ObjectPool* pool : pools)
        if (pool->IsAlive() && pool->Owns(&object)) return pool;
    }
  }
  return nullptr;
}

void ReturnToPool(Ember::GameObject& object, float delaySeconds, Ember::Ref<Ember::ObjectPool>& cache) {
  if (object.IsDestroying()) return;
  Ember::ObjectPool* pool = cache.Get();
  if (!pool || !pool->Owns(&object)) {
    pool = FindOwningPool(object);
    cache = pool;
  }
  if (pool) {
    pool->Despawn(&object, delaySeconds);
    return;
  }
  object.GetEngine().Destroy(&object, delaySeconds > 0 ? delaySeconds : 0);
}

}  // namespace Vesmark
