/*
 * Makes Animator the one type that the animation module adds to the registry.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"

namespace Ember {

void RegisterAnimationComponents(ComponentRegistry& registry) { registry.Register<Animator>(); }

}  // namespace Ember
