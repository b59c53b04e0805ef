#pragma once
// Registration of the effect components with the content loader.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterFXComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
