#pragma once
// Registration of the engine's own component types. Each engine module that brings an authored
// component adds its Register line to RegisterEngineComponents; the app calls it once at start-up
// (games add their own registration function next to it).
namespace Ember {

class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace Ember
