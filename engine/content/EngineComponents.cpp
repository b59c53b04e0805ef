#include "engine/content/EngineComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/pool/ObjectPool.h"

namespace Ember {

void RegisterEngineComponents(ComponentRegistry& registry) {
  // Engine components that content documents may name, one line each.
  registry.Register<ObjectPool>();
}

}  // namespace Ember
