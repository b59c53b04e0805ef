#pragma once
// Registers the navigation components (NavMeshSurface, NavMeshAgent) for content documents.
namespace Ember {

class ComponentRegistry;

void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace Ember
