#include "game/foundation/FoundationComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/foundation/ColliderTriggerEventReceiver.h"

namespace Vesmark {

void RegisterFoundationComponents(Ember::ComponentRegistry& registry) {
  registry.Register<ColliderTriggerEventReceiver>();
}

}  // namespace Vesmark
