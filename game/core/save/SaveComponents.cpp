#include "game/core/CoreComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/DataManager.h"

namespace Vesmark {

void RegisterCoreComponents(Ember::ComponentRegistry& registry) {
  registry.Register<DataManager>();
}

}  // namespace Vesmark
