#pragma once
// Registration of the game core's component types (and the foundation's, below it) with the
// content loader; the app calls it at start-up next to the engine's own.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterCoreComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
