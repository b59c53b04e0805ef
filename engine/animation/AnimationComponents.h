#pragma once
// Registers the Animator for content documents.
namespace Ember {

class ComponentRegistry;

void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace Ember
