/*
 * Reads a Vec2 either as a plane vector, whose angle and length are measured or rewritten in
 * place, or as a pair of bounds to draw from or interpolate between. The angle setters all end in
 * SetRadMag, and the draws use the caller's generator or else the running engine's.
 */
#include "game/foundation/base/VectorUtils.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"

namespace Vesmark::VectorUtils {

namespace {

// The factors our angle texts and tuning were made with.
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;

Ember::Random& EngineRandom() {
  Ember::Engine* engine = Ember::Engine::Current();
  assert(engine && "VectorUtils::Random needs a running engine");
  return engine->GetRandom();
}

// Limits `along` to `limit` keeping its sign; a limit that is not a number changes nothing.
void Limit(float& along, float limit) {
  // NaN arrives when GetEllipsePoint's other coordinate lies beyond its own radius, making the
  // root's argument negative.
  if (std::isnan(limit)) return;
  if (std::fabs(along) > limit) along = std::copysign(limit, along);
}

}  // namespace

float GetRad(Ember::Vec2 v) { return std::atan2(v.y, v.x); }

float GetDeg(Ember::Vec2 v) { return std::atan2(v.y, v.x) * kRadToDeg; }

void ClampMag(Ember::Vec2& v, float mag) {
  float length = v.Length();
  // With mag 2, (3, 4) has length 5 and becomes (1.2, 1.6). The second test avoids dividing by
  // zero when mag is negative.
  if (length > mag && length > 0) v = v * (mag / length);
}

void SetMag(Ember::Vec2& v, float mag) { v = v.Normalized() * mag; }

void SetRad(Ember::Vec2& v, float rad) { SetRadMag(v, rad, v.Length()); }

void SetDeg(Ember::Vec2& v, float deg) { SetRadMag(v, deg * kDegToRad, v.Length()); }

void SetRadMag(Ember::Vec2& v, float rad, float mag) { v = {std::cos(rad) * mag, std::sin(rad) * mag}; }

float Random(Ember::Vec2 v, Ember::Random& random) { return random.Range(v.x, v.y); }

float Random(Ember::Vec2 v) { return Random(v, EngineRandom()); }

int Random(Vec2Int v, Ember::Random& random) {
  int lo = std::min(v.x, v.y);
  int hi = std::max(v.x, v.y);
  if (hi < INT_MAX) return random.Range(lo, hi + 1);
  // Range excludes its upper end, and hi + 1 would overflow here, so the draw is made one lower
  // and shifted back up.
  if (lo > INT_MIN) return random.Range(lo - 1, hi) + 1;
  return static_cast<int>(random.NextU32());  // the whole span of int: every bit pattern
}

int Random(Vec2Int v) { return Random(v, EngineRandom()); }

// Not clamped: in bounds (10, 30), 15 gives 0.25 and 40 gives 1.5.
float PercentOf(Ember::Vec2 v, float value) { return (value - v.x) / (v.y - v.x); }

float PercentBy(Ember::Vec2 v, float percent) { return v.x + (v.y - v.x) * percent; }

Ember::Vec2 GetEllipsePoint(Ember::Vec2 point, float horRadius, float verRadius) {
  // Only the coordinate along the longer axis moves: radii 5 and 3 turn (6, 1.8) into (4, 1.8).
  if (horRadius > verRadius)
    Limit(point.x, std::sqrt(horRadius * horRadius * (1 - point.y * point.y / (verRadius * verRadius))));
  else if (verRadius > horRadius)
    Limit(point.y, std::sqrt(verRadius * verRadius * (1 - point.x * point.x / (horRadius * horRadius))));
  return point;
}

}  // namespace Vesmark::VectorUtils
