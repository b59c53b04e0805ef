/*
 * Evaluates a keyframed float curve and converts it to and from JSON. SetKeys and the Keyframe
 * form of AddKey keep key times strictly ascending, and Evaluate depends on that for its search
 * and for dividing by the gap between keys. Evaluate first folds the time into the key range with
 * WrapTime, then blends the two keys around it. from_json checks its input, builds a separate
 * Curve and smooths the keys that came without tangents before it assigns the result.
 */
#include "engine/core/Curve.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace Ember {

Curve::Curve(std::vector<Keyframe> keys, CurveWrap wrap) : wrap_(wrap) { SetKeys(std::move(keys)); }

Curve Curve::Constant(float value) { return Curve({{0, value, 0, 0}}); }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return Constant(v1);
  // With both tangents equal to this slope the cubic reduces to a line. The ends may come in
  // either order, as both differences change sign together: Linear(2, 4, 0, 0) still gives slope
  // 2, and SetKeys sorts the keys.
  float slope = (v1 - v0) / (t1 - t0);
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return Constant(v1);
  return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void Curve::SetKeys(std::vector<Keyframe> keys) {
  // Stability keeps equal times in input order, so the overwrite below leaves the last one given.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  keys_.clear();
  keys_.reserve(keys.size());
  for (const Keyframe& k : keys) {
    if (!keys_.empty() && keys_.back().time == k.time)
      keys_.back() = k;
    else
      keys_.push_back(k);
  }
}

int Curve::AddKey(Keyframe key) {
  auto it =
      std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
  // Taken before the insert, which can invalidate the iterator.
  int index = static_cast<int>(it - keys_.begin());
  if (it != keys_.end() && it->time == key.time)
    *it = key;
  else
    keys_.insert(it, key);
  return index;
}

int Curve::AddKey(float time, float value) {
  int index = AddKey(Keyframe{time, value, 0, 0});
  // A neighbour's smooth slope depends on the new key, so it is recomputed too. This replaces
  // tangents set by hand on those neighbours.
  for (int i = std::max(0, index - 1); i <= std::min(KeyCount() - 1, index + 1); ++i) SmoothTangents(i);
  return index;
}

// The neighbours keep their tangents, and later keys move down by one index.
void Curve::RemoveKey(int index) {
  assert(index >= 0 && index < KeyCount());
  keys_.erase(keys_.begin() + index);
}

float Curve::SmoothSlope(int index) const {
  const int n = KeyCount();
  if (n < 2) return 0;
  const Keyframe& prev = keys_[static_cast<std::size_t>(std::max(0, index - 1))];
  const Keyframe& next = keys_[static_cast<std::size_t>(std::min(n - 1, index + 1))];
  // For keys (0, 0), (0.5, 1), (1, 0) the middle slope is (0 - 0) / 1 = 0, and the first, which
  // stands in as its own prev, gets 1 / 0.5 = 2.
  return (next.value - prev.value) / (next.time - prev.time);
}

void Curve::SmoothTangents(int index) {
  assert(index >= 0 && index < KeyCount());
  float slope = SmoothSlope(index);
  keys_[static_cast<std::size_t>(index)].inTangent = slope;
  keys_[static_cast<std::size_t>(index)].outTangent = slope;
}

// Needs at least one key. With keys from 0 to 2, time -0.5 loops to 1.5, while ping-pong turns
// time 3 into 4 - 3 = 1.
float Curve::WrapTime(float time) const {
  const float start = keys_.front().time;
  const float span = keys_.back().time - start;
  if (wrap_ == CurveWrap::Clamp || span <= 0) return std::clamp(time, start, keys_.back().time);
  if (wrap_ == CurveWrap::Loop) {
    float t = std::fmod(time - start, span);
    // fmod keeps the sign of its first argument, so times before the start need one more period.
    if (t < 0) t += span;
    return start + t;
  }
  float t = std::fmod(time - start, 2 * span);
  if (t < 0) t += 2 * span;
  return start + (t <= span ? t : 2 * span - t);
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // A NaN would fail both end checks below and make upper_bound return end(), which must not be
  // dereferenced.
  if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
  const float t = WrapTime(time);
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // Here t lies strictly between the first and last key times, so next is neither begin() nor
  // end() and has a key before it.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float dt = b.time - a.time;
  const float s = (t - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time but s runs from 0 to 1, hence the factor dt. From 0 to 1
  // with zero tangents, s = 0.25 gives h01 = 0.15625 and s = 0.5 gives 0.5.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

namespace {

[[noreturn]] void Bad(const std::string& why) {
  throw std::invalid_argument(fmt::format(R"(expected a curve {{"keys": [[time, value], ...]}}: {})", why));
}

// These spellings must match the ones from_json accepts, or saved curves would not load.
const char* WrapName(CurveWrap wrap) {
  switch (wrap) {
    case CurveWrap::Clamp:
      return "clamp";
    case CurveWrap::Loop:
      return "loop";
    case CurveWrap::PingPong:
      return "pingPong";
  }
  return "clamp";
}

}  // namespace

void from_json(const nlohmann::json& j, Curve& curve) {
  if (!j.is_object()) Bad("not an object");
  for (const auto& [key, value] : j.items())
    if (key != "keys" && key != "wrap") Bad(fmt::format("unknown key \"{}\"", key));
  if (!j.contains("keys") || !j["keys"].is_array()) Bad("\"keys\" must be an array");

  CurveWrap wrap = CurveWrap::Clamp;
  if (j.contains("wrap")) {
    const auto& w = j["wrap"];
    std::string name = w.is_string() ? w.get<std::string>() : std::string();
    if (name == "clamp")
      wrap = CurveWrap::Clamp;
    else if (name == "loop")
      wrap = CurveWrap::Loop;
    else if (name == "pingPong")
      wrap = CurveWrap::PingPong;
    else
      Bad(fmt::format("\"wrap\" must be \"clamp\", \"loop\" or \"pingPong\", not {}", w.dump()));
  }

  std::vector<Keyframe> keys;
  std::vector<int> smooth;
  const auto& list = j["keys"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& k = list[i];
    if (!k.is_array() || (k.size() != 2 && k.size() != 4))
      Bad(fmt::format("key {} must be [time, value] or [time, value, inTangent, outTangent]", i));
    float v[4] = {0, 0, 0, 0};
    for (std::size_t c = 0; c < k.size(); ++c) {
      if (!k[c].is_number()) Bad(fmt::format("key {} holds {}, not a number", i, k[c].dump()));
      double d = k[c].get<double>();
      // Checked after narrowing: 1e39 is finite as a double but not as a float.
      if (!std::isfinite(static_cast<float>(d))) Bad(fmt::format("key {} holds {}, out of range", i, k[c].dump()));
      v[c] = static_cast<float>(d);
    }
    if (!keys.empty() && !(v[0] > keys.back().time))
      Bad(fmt::format("key {} at time {:g} does not come after the previous key's {:g}", i, v[0], keys.back().time));
    keys.push_back({v[0], v[1], v[2], v[3]});
    if (k.size() == 2) smooth.push_back(static_cast<int>(i));
  }
  Curve result(std::move(keys), wrap);
  // Smoothing waits until every key is in place because it reads the following key. The indices
  // still fit, since strictly rising times leave SetKeys nothing to reorder or merge.
  for (int i : smooth) result.SmoothTangents(i);
  curve = std::move(result);
}

// Writes all four numbers for each key, so reading it back keeps the tangents instead of smoothing
// them again.
void to_json(nlohmann::json& j, const Curve& curve) {
  nlohmann::json keys = nlohmann::json::array();
  for (const Keyframe& k : curve.Keys()) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
  j = {{"keys", std::move(keys)}, {"wrap", WrapName(curve.Wrap())}};
}

}  // namespace Ember
