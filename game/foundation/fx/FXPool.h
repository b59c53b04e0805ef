#pragma once
// Handing a finished effect back to the pool service that made it (PoolManager). An effect the
// service did not make (placed in a scene, or made by a scene that has been replaced since) is
// destroyed instead, which is what a pool does with a stranger.
namespace Ember {
class GameObject;
}

namespace Vesmark {

// Returns `object` after `delaySeconds` of scaled time (at once for 0 or less).
void ReturnToPool(Ember::GameObject& object, float delaySeconds);

}  // namespace Vesmark
