/*
 * Hands one component type to the registry passed in; repeating the call changes nothing.
 */
#include "engine/console/ConsoleComponents.h"

#include "engine/console/DeveloperConsole.h"
#include "engine/content/ComponentRegistry.h"

namespace Ember {

void RegisterConsoleComponents(ComponentRegistry& registry) { registry.Register<DeveloperConsole>(); }

}  // namespace Ember
