/*
 * Registers the foundation components and then DataManager in the caller's registry, so one call
 * covers both.
 */
#include "game/core/CoreComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/DataManager.h"
#include "game/foundation/FoundationComponents.h"

namespace Vesmark {

void RegisterCoreComponents(Ember::ComponentRegistry& registry) {
  RegisterFoundationComponents(registry);
  registry.Register<DataManager>();
}

}  // namespace Vesmark
