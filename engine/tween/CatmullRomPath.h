#pragma once
// A Catmull-Rom spline through a list of points, open or closed into a loop, with an arc-length
// table so a mover can travel it at constant speed. Speed is exact at the sampled points and
// close between them; more samples per segment make it steadier at the cost of memory.
#include <vector>

#include "engine/core/Math.h"

namespace Ember {

class CatmullRomPath {
 public:
  CatmullRomPath() = default;

  // Rebuilds the curve through `points`. Reuses its storage, so rebuilding a path of the same
  // size allocates nothing. `samplesPerSegment` below 1 reads as 1.
  void Build(const std::vector<Vec3>& points, bool closed, int samplesPerSegment);
  void Clear();

  bool Empty() const { return points_.empty(); }
  bool Closed() const { return closed_; }
  int PointCount() const { return static_cast<int>(points_.size()); }
  // A closed path has one segment per point (the last one returns to the first).
  int SegmentCount() const;
  float Length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }

  // The point at `fraction` of the length (0 the first point, 1 the end: the first point again
  // when closed). Outside 0..1 a closed path wraps round and an open one stops at its ends.
  Vec3 PointAtFraction(float fraction) const;
  // Where point `index` lies along the path, as a fraction of its length.
  float FractionOfPoint(int index) const;
  // The spline itself: segment `segment` runs from point `segment` to the next one as u goes
  // from 0 to 1 (not at constant speed).
  Vec3 Evaluate(int segment, float u) const;

 private:
  Vec3 ControlPoint(int index) const;  // wraps when closed, extends the ends when open

  std::vector<Vec3> points_;
  std::vector<float> cumulative_;  // arc length at each sample, SegmentCount() * samples_ + 1 of them
  int samples_ = 1;
  bool closed_ = true;
};

}  // namespace Ember
