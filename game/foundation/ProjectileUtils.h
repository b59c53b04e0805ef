#pragma once
// Ballistic launches for the enemy mortar: the speed that carries a shell from one point to
// another at a fixed launch angle, and the launch velocity.
#include "engine/core/Math.h"

namespace Vesmark::ProjectileUtils {

// The vertical gravity our shells fall with: it equals the physics world's gravity
// (0, -9.81, 0). The one place the game's ballistics read it; keep the two in step.
inline constexpr float kGravityY = -9.81f;

// The launch speed that lands a shell launched at `angle` degrees above the horizontal from
// `start` on `end` under kGravityY; 0 when no speed reaches it (the target lies on or above the
// line of the launch).
float CalculateSpeedFromAngle(Ember::Vec3 start, Ember::Vec3 end, float angle);

// The launch velocity: `speed` along the horizontal direction from start to end, raised by
// `angle` degrees, i.e. speed * (cos(angle) * direction + sin(angle) * up). A target straight
// above or below the start has no horizontal direction; the launch then rises in the x-y plane
// towards +x.
Ember::Vec3 ConvertSpeedToVector3(Ember::Vec3 start, Ember::Vec3 end, float speed, float angle);

// ConvertSpeedToVector3(start, end, CalculateSpeedFromAngle(start, end, angle), angle); the zero
// vector for an unreachable target.
Ember::Vec3 GetVelocity(Ember::Vec3 start, Ember::Vec3 end, float angle);

}  // namespace Vesmark::ProjectileUtils
