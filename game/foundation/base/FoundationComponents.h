#pragma once
// Registration of the foundation helpers' scene component (ColliderTriggerEventReceiver) with the
// content loader.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterFoundationComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
