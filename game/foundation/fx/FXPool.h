#pragma once
// Handing a finished effect back to the object pool that made it. Effects do not know which pool
// they came from (a scene may hold several), so the pool is looked up among the loaded scenes
// and remembered by the caller for the next return.
#include "engine/object/Ref.h"

namespace Ember {
class GameObject;
class ObjectPool;
}  // namespace Ember

namespace Vesmark {

// The live pool that made `object` (live or idle), or none.
Ember::ObjectPool* FindOwningPool(const Ember::GameObject& object);

// Returns `object` to its pool after `delaySeconds` of scaled time (at once for 0 or less); an
// object no pool made is destroyed then instead, which is what a pool does with a stranger.
// `cache` keeps the pool found last time, so an effect that is used again skips the search.
void ReturnToPool(Ember::GameObject& object, float delaySeconds, Ember::Ref<Ember::ObjectPool>& cache);

}  // namespace Vesmark
