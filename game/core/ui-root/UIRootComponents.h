#pragma once
// The UI root's component types, registered once by RegisterGameComponents.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterUIRootComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
