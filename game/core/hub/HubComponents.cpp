/*
 * Adds GameManager to the given registry, the only component type registered here.
 */
#include "game/core/hub/HubComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/hub/GameManager.h"

namespace Vesmark {

void RegisterHubComponents(Ember::ComponentRegistry& registry) { registry.Register<GameManager>(); }

}  // namespace Vesmark
