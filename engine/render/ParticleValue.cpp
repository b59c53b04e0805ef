/*
 * Implements a particle setting that is a constant, a range or a curve with a multiplier, and
 * reads it from JSON. The mode decides which fields count: Evaluate, Scaled and the comparison
 * look only at those. Reading picks the form from the JSON type, reports bad input through Bad,
 * and assigns the target only after the whole value has passed.
 */
#include "engine/render/ParticleValue.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/Math.h"

namespace Ember {

namespace {

[[noreturn]] void Bad(const std::string& why) {
  throw std::invalid_argument(
      fmt::format(R"(expected a number, a range [min, max] or {{"curve": {{...}}, "multiplier": m}}: {})", why));
}

// Finiteness is tested after narrowing: 1e300 is a fine double but becomes infinite as a float.
float FiniteNumber(const nlohmann::json& j, const char* what) {
  if (!j.is_number()) Bad(fmt::format("{} is {}, not a number", what, j.dump()));
  const auto value = static_cast<float>(j.get<double>());
  if (!std::isfinite(value)) Bad(fmt::format("{} is {}, out of range", what, j.dump()));
  return value;
}

}  // namespace

ParticleValue ParticleValue::Range(float lo, float hi) {
  ParticleValue v;
  v.mode = ParticleValueMode::TwoConstants;
  v.min = lo;
  v.max = hi;
  return v;
}

ParticleValue ParticleValue::FromCurve(Curve c, float multiplier) {
  ParticleValue v;
  v.mode = ParticleValueMode::Curve;
  v.curve = std::move(c);
  v.curveMultiplier = multiplier;
  return v;
}

// The caller supplies the random draw, so equal arguments give equal results. A range of 2 to 6
// with random 0.25 gives 3; the other modes ignore random.
float ParticleValue::Evaluate(float cycleFraction, float random) const {
  switch (mode) {
    case ParticleValueMode::Constant:
      return constant;
    case ParticleValueMode::TwoConstants:
      return Lerp(min, max, Clamp01(random));
    case ParticleValueMode::Curve:
      return curve.Evaluate(Clamp01(cycleFraction)) * curveMultiplier;
  }
  return constant;
}

// Works on a copy, so scaling the authored value again does not compound. A curve keeps its own
// shape and only its multiplier changes.
ParticleValue ParticleValue::Scaled(float factor) const {
  ParticleValue v = *this;
  switch (mode) {
    case ParticleValueMode::Constant:
      v.constant *= factor;
      break;
    case ParticleValueMode::TwoConstants:
      v.min *= factor;
      v.max *= factor;
      break;
    case ParticleValueMode::Curve:
      v.curveMultiplier *= factor;
      break;
  }
  return v;
}

// Fields left over from another mode are ignored, and a constant 5 differs from a range of 5 to 5.
bool ParticleValue::operator==(const ParticleValue& o) const {
  if (mode != o.mode) return false;
  switch (mode) {
    case ParticleValueMode::Constant:
      return constant == o.constant;
    case ParticleValueMode::TwoConstants:
      return min == o.min && max == o.max;
    case ParticleValueMode::Curve:
      return curve == o.curve && curveMultiplier == o.curveMultiplier;
  }
  return false;
}

void from_json(const nlohmann::json& j, ParticleValue& value) {
  if (j.is_number()) {
    value = ParticleValue(FiniteNumber(j, "the value"));
    return;
  }
  if (j.is_array()) {
    if (j.size() != 2) Bad(fmt::format("a range has two numbers, not {}", j.size()));
    // The ends stay in the order written: [6, 2] gives 6 at random 0 and 2 at random 1.
    value = ParticleValue::Range(FiniteNumber(j[0], "min"), FiniteNumber(j[1], "max"));
    return;
  }
  if (!j.is_object()) Bad(fmt::format("got {}", j.dump()));
  for (const auto& [key, item] : j.items())
    if (key != "curve" && key != "multiplier") Bad(fmt::format("unknown key \"{}\"", key));
  if (!j.contains("curve")) Bad("\"curve\" is missing");
  Curve curve;
  try {
    curve = j["curve"].get<Curve>();
  } catch (const std::invalid_argument& e) {
    // Rethrown through Bad so that a curve error also states the forms accepted here.
    Bad(e.what());
  }
  const float multiplier = j.contains("multiplier") ? FiniteNumber(j["multiplier"], "\"multiplier\"") : 1.0f;
  value = ParticleValue::FromCurve(std::move(curve), multiplier);
}

}  // namespace Ember
