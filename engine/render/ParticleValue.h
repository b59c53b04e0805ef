#pragma once
// A particle setting that designers write as one number, a range or a curve: the start speed and
// the emission rate of a ParticleSystem.
//
//   constant       every particle (or every moment) gets the value
//   two constants  each new particle draws uniformly between min and max
//   curve          the curve at the fraction 0..1 of the system's current cycle, times multiplier
//
// Content form: a number (5), a two-number range ([2, 8]), or a curve
// {"curve": {"keys": [[0, 1], [1, 0]]}, "multiplier": 10} ("multiplier" optional, default 1).
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Curve.h"

namespace Ember {

enum class ParticleValueMode { Constant = 0, TwoConstants = 1, Curve = 2 };

struct ParticleValue {
  ParticleValueMode mode = ParticleValueMode::Constant;
  float constant = 0;
  float min = 0;
  float max = 0;
  Curve curve;
  float curveMultiplier = 1;

  ParticleValue() = default;
  // A plain number is a constant, so `system->startSpeed = 5` reads as written.
  ParticleValue(float value) : constant(value) {}  // NOLINT(google-explicit-constructor)
  static ParticleValue Range(float lo, float hi);
  static ParticleValue FromCurve(Curve c, float multiplier = 1);

  bool IsConstant() const { return mode == ParticleValueMode::Constant; }
  // A constant or a range of two constants: the forms whose numbers scale one to one.
  bool IsConstantOrRange() const { return mode != ParticleValueMode::Curve; }

  // The value at `cycleFraction` (0..1, used by curves) with `random` (0..1, used by ranges).
  float Evaluate(float cycleFraction, float random) const;
  // The same value with its numbers (the constant, both ends, or the curve's multiplier) times
  // `factor`.
  ParticleValue Scaled(float factor) const;

  // Equal when they give the same values: the numbers of the other modes do not count.
  bool operator==(const ParticleValue& o) const;
};

// Throws std::invalid_argument saying what was expected (the loader's error line quotes it).
void from_json(const nlohmann::json& j, ParticleValue& value);

}  // namespace Ember
