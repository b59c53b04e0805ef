/*
 * Hands both spline types to the caller's registry; each further track component needs its own
 * Register call here.
 */
#include "engine/track/TrackComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/track/SplineFollower.h"
#include "engine/track/SplinePath.h"

namespace Ember {

void RegisterTrackComponents(ComponentRegistry& registry) {
  registry.Register<SplinePath>();
  registry.Register<SplineFollower>();
}

}  // namespace Ember
