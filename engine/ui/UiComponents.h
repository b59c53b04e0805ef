#pragma once
// Registration of the UI's component types, so pages can be authored as content documents.
namespace Ember {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace Ember
