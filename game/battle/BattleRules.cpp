/*
 * Computes the battle's formulas from their arguments alone; AddDifficulty is the one that writes,
 * into the multipliers passed to it.
 */
#include "game/battle/BattleRules.h"

#include <algorithm>
#include <cmath>

namespace Vesmark::BattleRules {

float ImpulseGain(int count, int maxCount, float amplitude) {
  // With amplitude 1 and maxCount 5, a count of 1 gives 0.83, 4 gives 0.56 and 5 gives 0.
  if (count >= maxCount) return 0;
  float c = static_cast<float>(count);
  float gain = amplitude - amplitude * c / (c + static_cast<float>(maxCount));
  return std::max(gain, 0.0f);
}

void AddDifficulty(EnemyMultipliers& multipliers, const std::vector<LevelDifficulty>& entries) {
  for (const LevelDifficulty& entry : entries) {
    float add = entry.increasePercent / 100.0f;
    switch (entry.difficultyType) {
      case LevelDifficultyType::生命增加:
        multipliers.hp += add;
        break;
      case LevelDifficultyType::攻击增加:
        multipliers.atk += add;
        break;
      case LevelDifficultyType::攻速增加:
        multipliers.as += add;
        break;
    }
  }
}

float CorrectAngle(float v) {
  // 350 becomes 170 and then -10; 10 becomes -170 and then 10; 180 stays 180.
  float r = v - 180;
  return r > 0 ? r - 180 : r + 180;
}

Ember::Vec3 ClampAimDistance(Ember::Vec3 camera, Ember::Vec3 point, float maxDistance) {
  Ember::Vec3 offset = point - camera;
  float distance = offset.Length();
  if (distance <= maxDistance) return point;
  return camera + offset * (maxDistance / distance);
}

float AimRotateLerp(float baseSpeed, float distanceToAim) {
  // A point on the pivot itself turns at the base speed rather than dividing by zero.
  if (distanceToAim <= 0) return std::max(baseSpeed, 1.0f);
  // With a base speed of 4, 25 m gives 8, cut to 4; 100 m gives 2; 400 m gives 0.5, raised to 1.
  float v = kAimDistance / distanceToAim * baseSpeed;
  return v < 1 ? 1 : std::min(v, baseSpeed);
}

float FadeAlpha(float timer, float enterHideTime) {
  if (enterHideTime <= 0) return kMinFadeAlpha;
  return std::clamp((enterHideTime - timer) / enterHideTime, kMinFadeAlpha, 1.0f);
}

}  // namespace Vesmark::BattleRules
