#pragma once
// Registration of the presentation components content documents may name: tracks, cameras,
// animation and rendering.
namespace Ember {

class ComponentRegistry;

void RegisterPresentationComponents(ComponentRegistry& registry);

}  // namespace Ember
