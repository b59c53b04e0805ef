#pragma once
// Registers the track components (SplinePath, SplineFollower) for content documents.
namespace Ember {

class ComponentRegistry;

void RegisterTrackComponents(ComponentRegistry& registry);

}  // namespace Ember
