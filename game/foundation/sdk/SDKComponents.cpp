/*
 * Makes SDKManager known to the component registry, so that loaded content can create it.
 */
#include "game/foundation/sdk/SDKComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/foundation/sdk/SDKManager.h"

namespace Vesmark {

void RegisterSDKComponents(Ember::ComponentRegistry& registry) { registry.Register<SDKManager>(); }

}  // namespace Vesmark
