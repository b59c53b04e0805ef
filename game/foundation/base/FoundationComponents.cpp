/*
 * Hands both foundation component types to the given registry; it keeps no state of its own
 * between calls.
 */
#include "game/foundation/base/FoundationComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/foundation/base/ColliderTriggerEventReceiver.h"
#include "game/foundation/base/PoolManager.h"

namespace Vesmark {

void RegisterFoundationComponents(Ember::ComponentRegistry& registry) {
  registry.Register<ColliderTriggerEventReceiver>();
  registry.Register<PoolManager>();
}

}  // namespace Vesmark
