/*
 * Makes DataManager known to the component registry passed in by the caller.
 */
#include "game/core/save/SaveComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/core/save/DataManager.h"

namespace Vesmark {

void RegisterSaveComponents(Ember::ComponentRegistry& registry) { registry.Register<DataManager>(); }

}  // namespace Vesmark
