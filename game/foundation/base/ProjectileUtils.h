#pragma once
// Ballistic launches for the enemy mortar: the speed that carries a shell from one point to
// another at a fixed launch angle, and the launch velocity. Shells fly as physics bodies, so the
// launch is worked out under the physics world's own gravity (its vertical part).
#include "engine/core/Math.h"

namespace Vesmark::ProjectileUtils {

// The launch speed that lands a shell launched at `angle` degrees above the horizontal from
// `start` on `end` under the vertical gravity `gravityY` (negative downwards); 0 when no speed
// reaches it (with gravity pulling down: a target on or above the line of the launch; without
// gravity: any target). The forms without `gravityY` read the running engine's physics world.
float CalculateSpeedFromAngle(Ember::Vec3 start, Ember::Vec3 end, float angle);
float CalculateSpeedFromAngle(Ember::Vec3 start, Ember::Vec3 end, float angle, float gravityY);

// The launch velocity: `speed` along the horizontal direction from start to end, raised by
// `angle` degrees, i.e. speed * (cos(angle) * direction + sin(angle) * up). A target straight
// above or below the start has no horizontal direction; the launch then rises in the x-y plane
// towards +x.
Ember::Vec3 ConvertSpeedToVector3(Ember::Vec3 start, Ember::Vec3 end, float speed, float angle);

// ConvertSpeedToVector3(start, end, CalculateSpeedFromAngle(start, end, angle), angle); the zero
// vector for an unreachable target.
Ember::Vec3 GetVelocity(Ember::Vec3 start, Ember::Vec3 end, float angle);
Ember::Vec3 GetVelocity(Ember::Vec3 start, Ember::Vec3 end, float angle, float gravityY);

}  // namespace Vesmark::ProjectileUtils
