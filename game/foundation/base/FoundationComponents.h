#pragma once
// Registration of the foundation helpers' components (ColliderTriggerEventReceiver, and the pool
// service PoolManager its template carries) with the content loader.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterFoundationComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
