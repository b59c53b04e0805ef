#pragma once
// The battle's stateless rules, each a formula the battle classes apply: the camera-shake gain of
// the shake budget, the level difficulty added to the enemy multipliers, the barrel-angle
// normalisation, the aim point's distance clamp, the turret's turn factor and the fading alpha of
// a vehicle going back into hiding.
#include <vector>

#include "engine/core/Math.h"
#include "game/core/config/FightAreaData.h"

namespace Vesmark::BattleRules {

// Farthest a ground or backstop hit may put the aim point from the main camera, and the distance
// along the aim ray when it hits nothing (metres).
inline constexpr float kAimDistance = 50;
// The turret and the vehicle turn this much slower while the vehicle fires.
inline constexpr float kFiringSlowdown = 2.5f;
// Fading toward hiding never goes fainter than this.
inline constexpr float kMinFadeAlpha = 0.3f;

// A - A*count/(count + max), not below 0, while count < max; 0 from max on (and for max <= 0).
float ImpulseGain(int count, int maxCount, float amplitude);

struct EnemyMultipliers {
  float hp = 1;
  float atk = 1;
  float as = 1;
};
// Each entry adds its percent / 100 to the multiplier of its type, in order.
void AddDifficulty(EnemyMultipliers& multipliers, const std::vector<LevelDifficulty>& entries);

// v - 180, then -180 when that is positive and +180 otherwise: an angle of [0, 360) as (-180, 180].
float CorrectAngle(float v);

// `point` moved onto the sphere of `maxDistance` round `camera` when it lies farther away.
Ember::Vec3 ClampAimDistance(Ember::Vec3 camera, Ember::Vec3 point, float maxDistance = kAimDistance);

// The turn factor after an aim hit: v = 50 / distance x base; 1 when v < 1, else min(v, base).
float AimRotateLerp(float baseSpeed, float distanceToAim);

// (enterHideTime - timer) / enterHideTime within [kMinFadeAlpha, 1].
float FadeAlpha(float timer, float enterHideTime);

}  // namespace Vesmark::BattleRules
