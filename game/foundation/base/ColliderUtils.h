#pragma once
// Points inside colliders.
namespace Ember {
class BoxCollider;
class Random;
struct Vec3;
}  // namespace Ember

namespace Vesmark::ColliderUtils {

// A point drawn uniformly, axis by axis, between the minimum and maximum corners of the box's
// world bounds (so a turned box gives a point of the axis-aligned box around it). Both corners
// are included.
Ember::Vec3 RandomPoint(const Ember::BoxCollider& box, Ember::Random& random);
// As above with the running engine's random source.
Ember::Vec3 RandomPoint(const Ember::BoxCollider& box);

}  // namespace Vesmark::ColliderUtils
