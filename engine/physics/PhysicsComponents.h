#pragma once
// Registers the physics components (Rigidbody and the colliders) for content documents.

namespace Ember {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace Ember
