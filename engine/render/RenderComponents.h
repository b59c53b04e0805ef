#pragma once
// Registers the render components (mesh, line, particle, light and outline) for content documents.
namespace Ember {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Ember
