/*
 * Adds the object pool to the component types the given registry holds.
 */
#include "engine/pool/PoolComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/pool/ObjectPool.h"

namespace Ember {

void RegisterPoolComponents(ComponentRegistry& registry) { registry.Register<ObjectPool>(); }

}  // namespace Ember
