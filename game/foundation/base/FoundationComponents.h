#pragma once
// Registration of the foundation's scene components with the content loader. The game core's
// registration calls it, so the app needs only that one.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterFoundationComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
