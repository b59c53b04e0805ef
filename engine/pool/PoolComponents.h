#pragma once
// Registers the ObjectPool for content documents.
namespace Ember {

class ComponentRegistry;

void RegisterPoolComponents(ComponentRegistry& registry);

}  // namespace Ember
