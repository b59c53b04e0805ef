#pragma once
// A keyframed curve of one float over time, for tuning by hand: fall-off by distance, a speed ramp,
// an effect's size over its life. Between keys the value follows a cubic Hermite segment shaped
// by the keys' tangents (slopes in value per unit of time); before the first and after the last
// key it holds the end value, unless the curve loops.
//
// Content form, as a component field or inside any JSON document:
//   {"keys": [[0, 0], [0.5, 1, 0, 0], [1, 0]], "wrap": "clamp"}
// A key is [time, value] or [time, value, inTangent, outTangent]; times rise strictly. A key
// written without tangents gets a smooth one: the slope between its neighbours, or towards its
// one neighbour at an end (so two such keys make a straight line). "wrap" is optional: "clamp"
// (the default), "loop" or "pingPong".
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace Ember {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  constexpr bool operator==(const Keyframe&) const = default;
};

enum class CurveWrap { Clamp, Loop, PingPong };

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys, CurveWrap wrap = CurveWrap::Clamp);

  static Curve Constant(float value);
  // A straight line from (t0, v0) to (t1, v1), held flat outside.
  static Curve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1), leaving and arriving with zero slope.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);

  // The value at `time`. An empty curve is 0; a single key is its value everywhere.
  float Evaluate(float time) const;

  // Inserts a key in time order; a key at the time of an existing one replaces it. Returns its index.
  int AddKey(Keyframe key);
  int AddKey(float time, float value);  // smooth tangents for the new key and its neighbours
  void RemoveKey(int index);
  void SetKeys(std::vector<Keyframe> keys);  // sorted by time here; equal times keep the last
  const std::vector<Keyframe>& Keys() const { return keys_; }
  int KeyCount() const { return static_cast<int>(keys_.size()); }
  // Sets the tangents of key `index` to the smooth slope described in the header comment.
  void SmoothTangents(int index);

  CurveWrap Wrap() const { return wrap_; }
  void SetWrap(CurveWrap wrap) { wrap_ = wrap; }
  float StartTime() const { return keys_.empty() ? 0 : keys_.front().time; }
  float EndTime() const { return keys_.empty() ? 0 : keys_.back().time; }

  bool operator==(const Curve&) const = default;

 private:
  float WrapTime(float time) const;
  float SmoothSlope(int index) const;

  std::vector<Keyframe> keys_;
  CurveWrap wrap_ = CurveWrap::Clamp;
};

// Reads the content form; throws std::invalid_argument saying what was wrong (the content loader
// turns it into its error line).
void from_json(const nlohmann::json& j, Curve& curve);
void to_json(nlohmann::json& j, const Curve& curve);

}  // namespace Ember
