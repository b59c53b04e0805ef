#include "engine/navigation/NavigationComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/track/SplineFollower.h"
#include "engine/track/SplinePath.h"

namespace Ember {

void RegisterNavigationComponents(ComponentRegistry& registry) {
  registry.Register<NavMeshSurface>();
  registry.Register<NavMeshAgent>();
  registry.Register<SplinePath>();
  registry.Register<SplineFollower>();
}

}  // namespace Ember
