/*
 * Runs a uniform Catmull-Rom curve through a copy of the given points and keeps a table of running
 * chord lengths along it. PointAtFraction looks up a share of the total length in that table and
 * evaluates the curve there, so equal fractions cover nearly equal distances however the points
 * are spaced. Build must run again when the points change, because the copy and the table are
 * filled only there.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>
#include <cmath>

namespace Ember {

// Entry s * samples_ + i holds the length up to sample i of segment s; 4 open points at 10 samples
// give 31 entries.
void CatmullRomPath::Build(const std::vector<Vec3>& points, bool closed, int samplesPerSegment) {
  points_.assign(points.begin(), points.end());
  closed_ = closed;
  samples_ = std::max(1, samplesPerSegment);
  cumulative_.clear();
  if (points_.empty()) return;
  int segments = SegmentCount();
  cumulative_.reserve(static_cast<std::size_t>(segments) * static_cast<std::size_t>(samples_) + 1);
  cumulative_.push_back(0);
  Vec3 previous = points_[0];
  for (int s = 0; s < segments; ++s)
    for (int i = 1; i <= samples_; ++i) {
      Vec3 p = Evaluate(s, static_cast<float>(i) / static_cast<float>(samples_));
      cumulative_.push_back(cumulative_.back() + Vec3::Distance(previous, p));
      previous = p;
    }
}

void CatmullRomPath::Clear() {
  points_.clear();
  cumulative_.clear();
}

int CatmullRomPath::SegmentCount() const {
  int n = PointCount();
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

// An open path needs two points for the mirrored ends; Evaluate returns early with fewer.
Vec3 CatmullRomPath::ControlPoint(int index) const {
  int n = PointCount();
  if (closed_) return points_[static_cast<std::size_t>(((index % n) + n) % n)];
  // Open ends: mirror the neighbour, so the curve leaves the first point heading for the second.
  if (index < 0) return points_[0] * 2.0f - points_[1];
  if (index >= n) return points_[static_cast<std::size_t>(n - 1)] * 2.0f - points_[static_cast<std::size_t>(n - 2)];
  return points_[static_cast<std::size_t>(index)];
}

Vec3 CatmullRomPath::Evaluate(int segment, float u) const {
  if (points_.empty()) return {};
  if (PointCount() == 1) return points_[0];
  Vec3 p0 = ControlPoint(segment - 1);
  Vec3 p1 = ControlPoint(segment);
  Vec3 p2 = ControlPoint(segment + 1);
  Vec3 p3 = ControlPoint(segment + 2);
  float u2 = u * u;
  float u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (-p0 + p1 * 3.0f - p2 * 3.0f + p3) * u3) *
         0.5f;
}

Vec3 CatmullRomPath::PointAtFraction(float fraction) const {
  if (points_.empty()) return {};
  int segments = SegmentCount();
  if (segments == 0) return points_[0];
  if (closed_) {
    // Wraps both ways: 1.25 and -0.75 both become 0.25.
    fraction -= std::floor(fraction);
  } else {
    fraction = Clamp01(fraction);
  }
  float length = Length();
  if (length <= 0) return points_[0];
  float distance = fraction * length;
  // The sample interval holding `distance`, then the spline parameter in proportion inside it.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
  // Kept within 1..size-1 so that lo exists and the full length, where upper_bound returns end(),
  // uses the last interval.
  std::size_t hi = static_cast<std::size_t>(
      std::clamp<std::ptrdiff_t>(it - cumulative_.begin(), 1, static_cast<std::ptrdiff_t>(cumulative_.size() - 1)));
  std::size_t lo = hi - 1;
  float span = cumulative_[hi] - cumulative_[lo];
  float within = span > 0 ? Clamp01((distance - cumulative_[lo]) / span) : 0;
  float param = (static_cast<float>(lo) + within) / static_cast<float>(samples_);
  // With 10 samples, lo 23 and within 0.5 give param 2.35: segment 2, u 0.35. At the very end of 3
  // segments param is 3, and the min makes that segment 2 at u 1.
  int segment = std::min(static_cast<int>(param), segments - 1);
  return Evaluate(segment, param - static_cast<float>(segment));
}

float CatmullRomPath::FractionOfPoint(int index) const {
  float length = Length();
  if (length <= 0 || index <= 0) return 0;
  // Each control point sits on a segment boundary, so its table entry is exact and needs no
  // search.
  std::size_t sample = static_cast<std::size_t>(index) * static_cast<std::size_t>(samples_);
  if (sample >= cumulative_.size()) return 1;
  return cumulative_[sample] / length;
}

}  // namespace Ember
