/*
 * Adds the rigidbody and the four collider types to the registry the caller passes in, through one
 * Register call per type.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Ember {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<Rigidbody>();
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<MeshCollider>();
}

}  // namespace Ember
