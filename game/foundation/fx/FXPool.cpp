#include "game/foundation/fx/FXPool.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/base/PoolManager.h"

namespace Vesmark {

void ReturnToPool(Ember::GameObject& object, float delaySeconds) {
  if (object.IsDestroying()) return;
  // Asked without making one: when no service is registered, none made this object.
  if (PoolManager* pools = PoolManager::Registered()) {
    pools->Despawn(&object, delaySeconds);
    return;
  }
  object.GetEngine().Destroy(&object, delaySeconds > 0 ? delaySeconds : 0);
}

}  // namespace Vesmark
