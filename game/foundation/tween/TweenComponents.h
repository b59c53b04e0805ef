#pragma once
// Registration of the two-state tween components with the content loader.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterTweenComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
