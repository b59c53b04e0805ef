#include "engine/track/SplinePath.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"

namespace Ember {

namespace {
// Table samples per segment. Chords this short follow the curve to well under a millimetre on
// paths of game size, and a table of a few thousand entries rebuilds in microseconds.
constexpr int kSamplesPerSegment = 64;
// Points closer than this to the previous one are the same point (a spline segment of zero
// length has no direction).
constexpr float kMergeDistance = 1e-4f;
}  // namespace

void SplinePath::Fields(FieldList<SplinePath>& f) {
  f.Add("points", &SplinePath::points);
  f.Add("closed", &SplinePath::closed);
}

void SplinePath::GatherWorldPoints(std::vector<Vec3>& out) const {
  out.clear();
  const Transform& t = GetTransform();
  if (!points.empty()) {
    for (Vec3 p : points) out.push_back(t.TransformPoint(p));
    return;
  }
  const GameObject& o = GetGameObject();
  for (int i = 0; i < o.ChildCount(); ++i) {
    GameObject* child = o.Child(i);
    if (child->IsAlive() && !child->IsDestroying()) out.push_back(child->GetTransform().Position());
  }
}

void SplinePath::Refresh() const {
  GatherWorldPoints(scratch_);
  if (!dirty_ && builtClosed_ == closed && scratch_ == source_) return;
  std::swap(source_, scratch_);
  builtClosed_ = closed;
  dirty_ = false;
  Build();
}

int SplinePath::SegmentCount() const {
  const int n = static_cast<int>(control_.size());
  if (n < 2) return 0;
  return builtClosed_ && n >= 3 ? n : n - 1;
}

Vec3 SplinePath::PointIndex(int index) const {
  const int n = static_cast<int>(control_.size());
  if (builtClosed_ && n >= 3) return control_[static_cast<std::size_t>(((index % n) + n) % n)];
  // Phantom points mirror the neighbour across the end, so the path leaves its ends straight.
  if (index < 0) return control_[0] * 2.0f - control_[1];
  if (index >= n) return control_[static_cast<std::size_t>(n - 1)] * 2.0f - control_[static_cast<std::size_t>(n - 2)];
  return control_[static_cast<std::size_t>(index)];
}

void SplinePath::EvaluateSegment(int segment, float u, Vec3& position, Vec3& derivative) const {
  const Vec3 p0 = PointIndex(segment - 1);
  const Vec3 p1 = PointIndex(segment);
  const Vec3 p2 = PointIndex(segment + 1);
  const Vec3 p3 = PointIndex(segment + 2);
  // Centripetal knots: intervals grow with the square root of the chord length.
  auto interval = [](Vec3 a, Vec3 b) { return std::max(std::sqrt(Vec3::Distance(a, b)), 1e-4f); };
  const float d01 = interval(p0, p1);
  const float d12 = interval(p1, p2);
  const float d23 = interval(p2, p3);
  // The non-uniform Catmull-Rom segment written as a Hermite segment: its end tangents per unit of
  // knot, scaled to the segment's parameter 0..1.
  Vec3 m1 = (p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12;
  Vec3 m2 = (p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23;
  m1 *= d12;
  m2 *= d12;
  const float u2 = u * u;
  const float u3 = u2 * u;
  position = p1 * (2 * u3 - 3 * u2 + 1) + m1 * (u3 - 2 * u2 + u) + p2 * (-2 * u3 + 3 * u2) + m2 * (u3 - u2);
  derivative = p1 * (6 * u2 - 6 * u) + m1 * (3 * u2 - 4 * u + 1) + p2 * (-6 * u2 + 6 * u) + m2 * (3 * u2 - 2 * u);
}

void SplinePath::Build() const {
  control_.clear();
  for (Vec3 p : source_)
    if (control_.empty() || Vec3::Distance(control_.back(), p) > kMergeDistance) control_.push_back(p);
  if (control_.size() >= 3 && builtClosed_ && Vec3::Distance(control_.back(), control_.front()) <= kMergeDistance)
    control_.pop_back();  // a closed path written with its first point repeated at the end

  table_.clear();
  const int segments = SegmentCount();
  if (segments == 0) return;
  table_.reserve(static_cast<std::size_t>(segments) * kSamplesPerSegment + 1);
  Vec3 position, derivative;
  EvaluateSegment(0, 0, position, derivative);
  table_.push_back({0, 0, 0, position});
  float distance = 0;
  for (int s = 0; s < segments; ++s) {
    for (int k = 1; k <= kSamplesPerSegment; ++k) {
      float u = static_cast<float>(k) / kSamplesPerSegment;
      EvaluateSegment(s, u, position, derivative);
      distance += Vec3::Distance(table_.back().position, position);
      table_.push_back({s, u, distance, position});
    }
  }
}

float SplinePath::Length() const {
  Refresh();
  return table_.empty() ? 0 : table_.back().distance;
}

int SplinePath::ControlPointCount() const {
  Refresh();
  return static_cast<int>(control_.size());
}

bool SplinePath::CheckIndex(int index) const {
  if (index >= 0 && index < static_cast<int>(control_.size())) return true;
  // The index comes from content or game code counting on authored points: say which path.
  Log::Warningf("spline path \"{}\": control point {} does not exist ({} points); using the path's origin",
                GetGameObject().Path(), index, control_.size());
  return false;
}

Vec3 SplinePath::ControlPoint(int index) const {
  Refresh();
  if (!CheckIndex(index)) return GetTransform().Position();
  return control_[static_cast<std::size_t>(index)];
}

float SplinePath::DistanceOfControlPoint(int index) const {
  Refresh();
  if (!CheckIndex(index) || table_.empty()) return 0;
  return table_[static_cast<std::size_t>(index) * kSamplesPerSegment].distance;
}

float SplinePath::NormalizeDistance(float distance) const {
  const float length = Length();
  if (length <= 0 || std::isnan(distance)) return 0;
  if (builtClosed_ && SegmentCount() == static_cast<int>(control_.size())) {
    float d = std::fmod(distance, length);
    return d < 0 ? d + length : d;
  }
  return std::clamp(distance, 0.0f, length);
}

SplineSample SplinePath::Evaluate(float distance) const {
  const float d = NormalizeDistance(distance);  // refreshes the table
  if (table_.empty()) {
    Vec3 where = control_.empty() ? GetTransform().Position() : control_.front();
    return {where, GetTransform().Forward()};
  }
  // First sample at or beyond d; the one before it starts the chord that holds d.
  auto it = std::lower_bound(table_.begin(), table_.end(), d, [](const Sample& s, float v) { return s.distance < v; });
  if (it == table_.begin()) ++it;
  if (it == table_.end()) --it;
  const Sample& a = *(it - 1);
  const Sample& b = *it;
  const float span = b.distance - a.distance;
  const float t = span > 0 ? std::clamp((d - a.distance) / span, 0.0f, 1.0f) : 0.0f;
  // The sample ending the previous segment is u = 1 there and u = 0 on the next.
  const float ua = a.segment == b.segment ? a.u : 0.0f;
  // Parameter speed varies inside a table step, so the straight guess lands a little off; one
  // Newton step on the arc length from the step's start takes the error to second order.
  float u = Lerp(ua, b.u, t);
  Vec3 position, derivative;
  EvaluateSegment(b.segment, u, position, derivative);
  const float speed = derivative.Length();
  if (speed > 0) {
    const float error = d - (a.distance + Vec3::Distance(a.position, position));
    const float refined = std::clamp(u + error / speed, ua, b.u);
    if (refined != u) EvaluateSegment(b.segment, refined, position, derivative);
  }
  Vec3 tangent = derivative.Normalized();
  if (tangent.SqrLength() == 0) tangent = (b.position - a.position).Normalized();
  return {position, tangent};
}

float SplinePath::NearestDistance(Vec3 worldPoint) const {
  Refresh();
  if (table_.size() < 2) return 0;
  float best = std::numeric_limits<float>::max();
  float bestDistance = 0;
  for (std::size_t i = 1; i < table_.size(); ++i) {
    const Sample& a = table_[i - 1];
    const Sample& b = table_[i];
    Vec3 chord = b.position - a.position;
    float chordSqr = chord.SqrLength();
    float t = chordSqr > 0 ? std::clamp(Vec3::Dot(worldPoint - a.position, chord) / chordSqr, 0.0f, 1.0f) : 0.0f;
    float gap = (a.position + chord * t - worldPoint).SqrLength();
    if (gap < best) {
      best = gap;
      bestDistance = a.distance + (b.distance - a.distance) * t;
    }
  }
  return bestDistance;
}

}  // namespace Ember
