/*
 * Adds OpenManager to the registry passed in, the only component type registered here.
 */
#include "game/foundation/open/OpenComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/foundation/open/OpenManager.h"

namespace Vesmark {

void RegisterOpenComponents(Ember::ComponentRegistry& registry) { registry.Register<OpenManager>(); }

}  // namespace Vesmark
