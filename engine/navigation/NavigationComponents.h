#pragma once
// Content registration of the navigation and track components.
namespace Ember {

class ComponentRegistry;

void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace Ember
