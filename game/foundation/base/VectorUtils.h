#pragma once
// 2D vector helpers. Ranges are stored as (minimum, maximum) pairs in x and y. The mutators
// change the given vector in place.
#include "engine/core/Math.h"

namespace Ember {
class Random;
}

namespace Vesmark {

// An integer pair, for integer ranges.
struct Vec2Int {
  int x = 0, y = 0;
  constexpr bool operator==(const Vec2Int&) const = default;
};

namespace VectorUtils {

// atan2(v.y, v.x), in radians and in degrees.
float GetRad(Ember::Vec2 v);
float GetDeg(Ember::Vec2 v);

// Keep the direction; the length becomes min(mag, length), or mag. A zero vector has no
// direction and stays zero.
void ClampMag(Ember::Vec2& v, float mag);
void SetMag(Ember::Vec2& v, float mag);
// Keep the length; the direction becomes the given angle.
void SetRad(Ember::Vec2& v, float rad);
void SetDeg(Ember::Vec2& v, float deg);
// v = (cos rad, sin rad) * mag.
void SetRadMag(Ember::Vec2& v, float rad, float mag);

// A uniform fraction between v.x and v.y, both ends included.
float Random(Ember::Vec2 v, Ember::Random& random);
float Random(Ember::Vec2 v);  // with the running engine's random source
// A uniform integer from v.x to v.y, both ends included (either order).
int Random(Vec2Int v, Ember::Random& random);
int Random(Vec2Int v);

// Where value lies in the range, as a fraction: (value - v.x) / (v.y - v.x).
float PercentOf(Ember::Vec2 v, float value);
// The value at a fraction of the range: v.x + (v.y - v.x) * percent.
float PercentBy(Ember::Vec2 v, float percent);

// Pulls a point drawn from the rectangle [-horRadius, horRadius] x [-verRadius, verRadius] onto
// the ellipse with those half-axes, moving only the coordinate along the longer axis: with the
// horizontal radius longer, |x| is limited to horRadius * sqrt(1 - y^2 / verRadius^2) (sign
// kept), and likewise for y. Equal radii, or a point whose other coordinate already lies outside
// its own radius (no real limit), come back unchanged. Shapes the shot spread of weapons.
Ember::Vec2 GetEllipsePoint(Ember::Vec2 point, float horRadius, float verRadius);

}  // namespace VectorUtils
}  // namespace Vesmark
