#include "game/core/save/SaveComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/save/DataManager.h"

namespace Vesmark {

void RegisterCoreComponents(Ember::ComponentRegistry& registry) {
  registry.Register<DataManager>();
}

}  // namespace Vesmark
