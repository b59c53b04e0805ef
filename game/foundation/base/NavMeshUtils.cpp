/*
 * Finds a random point on the navigation mesh by drawing candidates around a centre and keeping
 * the first that lands near it.
 */
#include "game/foundation/base/NavMeshUtils.h"

#include "engine/core/Random.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/runtime/Engine.h"

namespace Vesmark::NavMeshUtils {

bool RandomPoint(Ember::Vec3 center, float range, Ember::Vec3& result) {
  Ember::Engine* engine = Ember::Engine::Current();
  if (!engine) {
    result = {};
    return false;
  }
  return RandomPoint(center, range, result, Ember::NavigationWorld::Current(), engine->GetRandom());
}

bool RandomPoint(Ember::Vec3 center, float range, Ember::Vec3& result, const Ember::NavigationWorld* navigation,
                 Ember::Random& random) {
  // Without a mesh the loop never runs, so nothing is drawn from the random source.
  for (int i = 0; i < kRandomPointTries && navigation; ++i) {
    auto [x, y, z] = random.InsideUnitSphere();
    // With a range of 10, the returned point can lie up to 11 from the centre.
    Ember::Vec3 probe = center + Ember::Vec3{x, y, z} * range;
    if (auto hit = navigation->SamplePosition(probe, kRandomPointSampleDistance)) {
      result = hit->position;
      return true;
    }
  }
  result = {};
  return false;
}

}  // namespace Vesmark::NavMeshUtils
