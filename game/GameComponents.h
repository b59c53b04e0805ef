#pragma once
// Registration of every game component type with the content loader: each module's own
// registration function, called once. The app calls this next to the engine's
// Ember::RegisterEngineComponents; a test that needs only some modules calls theirs directly.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterGameComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
