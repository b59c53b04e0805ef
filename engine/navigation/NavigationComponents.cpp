/*
 * Hands the mesh surface and agent component types to the caller's registry and keeps no state of
 * its own.
 */
#include "engine/navigation/NavigationComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

namespace Ember {

void RegisterNavigationComponents(ComponentRegistry& registry) {
  registry.Register<NavMeshSurface>();
  registry.Register<NavMeshAgent>();
}

}  // namespace Ember
