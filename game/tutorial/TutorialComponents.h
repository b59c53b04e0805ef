#pragma once
// Registration of the tutorial's component (NoviceManager, on the hub's child "NoviceGuideManager")
// with the content loader.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterTutorialComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
