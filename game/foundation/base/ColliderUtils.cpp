#include "game/foundation/base/ColliderUtils.h"

#include <cassert>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"

namespace Vesmark::ColliderUtils {

Ember::Vec3 RandomPoint(const Ember::BoxCollider& box, Ember::Random& random) {
  Ember::Bounds bounds = box.WorldBounds();
  Ember::Vec3 lo = bounds.Min();
  Ember::Vec3 hi = bounds.Max();
  // x, then y, then z: the order of the draws is part of a replayable run.
  float x = random.Range(lo.x, hi.x);
  float y = random.Range(lo.y, hi.y);
  float z = random.Range(lo.z, hi.z);
  return {x, y, z};
}

Ember::Vec3 RandomPoint(const Ember::BoxCollider& box) {
  Ember::Engine* engine = Ember::Engine::Current();
  assert(engine && "ColliderUtils::RandomPoint needs a running engine");
  return RandomPoint(box, engine->GetRandom());
}

}  // namespace Vesmark::ColliderUtils
