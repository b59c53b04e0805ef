/*
 * Registers NoviceManager as a component type with the content loader's registry, nothing more.
 */
#include "game/tutorial/TutorialComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/tutorial/NoviceManager.h"

namespace Vesmark {

void RegisterTutorialComponents(Ember::ComponentRegistry& registry) { registry.Register<NoviceManager>(); }

}  // namespace Vesmark
