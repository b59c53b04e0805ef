#pragma once
// Registration of the opening scene's component (OpenManager) with the content loader.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterOpenComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
