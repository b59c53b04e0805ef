#pragma once
// Registration of the SDK layer's component (SDKManager, the scene component of the opening scene)
// with the content loader.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterSDKComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
