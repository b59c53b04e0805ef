#pragma once
// Registration of the effect components with the content loader.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterFxComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
