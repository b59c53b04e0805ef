#include "game/foundation/base/FoundationComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/foundation/base/ColliderTriggerEventReceiver.h"

namespace Vesmark {

void RegisterFoundationComponents(Ember::ComponentRegistry& registry) {
  registry.Register<ColliderTriggerEventReceiver>();
}

}  // namespace Vesmark
