#pragma once
// A random walkable point near a centre, for wandering units.
#include "engine/core/Math.h"

namespace Ember {
class NavigationWorld;
class Random;
}  // namespace Ember

namespace Vesmark::NavMeshUtils {

inline constexpr int kRandomPointTries = 30;
// How far from a drawn point the nearest mesh point may be.
inline constexpr float kRandomPointSampleDistance = 1.0f;

// Draws centre + (a point inside the unit sphere) x range up to 30 times and takes the first
// whose nearest mesh point (any area) lies within 1 m. False, with `result` zero, when none does
// or there is no mesh.
bool RandomPoint(Ember::Vec3 center, float range, Ember::Vec3& result);
bool RandomPoint(Ember::Vec3 center, float range, Ember::Vec3& result, const Ember::NavigationWorld* navigation,
                 Ember::Random& random);

}  // namespace Vesmark::NavMeshUtils
