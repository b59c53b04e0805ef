#pragma once
// Registration of every engine component type content documents may name. Each engine module
// registers its own types in its Register<Module>Components (engine/<module>/<Module>Components.h);
// this calls each of them once. The app calls it at start-up, next to the game's registrations.
namespace Ember {

class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace Ember
