#pragma once
// A smooth path through control points for things that run on rails: a lane of enemies, a camera
// dolly, a convoy. The curve is a centripetal Catmull-Rom spline, which passes through every
// point and neither overshoots nor loops on unevenly spaced points. Queries are by distance along
// the path (arc length), through a table built from the curve, so a follower moving d units a
// frame moves d units whatever the spacing of the points.
//
// Control points are the authored `points` (local to the path's object) or, when that list is
// empty, the path object's children in sibling order. Either way the path lives in world space:
// it follows the object's transform and the children's positions, and the table is rebuilt on
// the next query after any of them moves.
//
// Open paths hold at their ends: distances below 0 or beyond Length() clamp. Closed paths join
// the last point back to the first and wrap distances around.
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"

namespace Ember {

template <typename T>
class FieldList;

struct SplineSample {
  Vec3 position;
  Vec3 tangent;  // unit length, pointing towards increasing distance
};

class SplinePath : public Component {
  EMBER_COMPONENT(SplinePath)

 public:
  static void Fields(FieldList<SplinePath>& f);

  std::vector<Vec3> points;  // local to this object; empty: the children are the control points
  bool closed = false;

  // Arc length of the whole path (for a closed path, including the closing segment).
  float Length() const;
  bool Closed() const { return closed; }
  // Distinct world control points in use (points closer than a hair to the previous one merge).
  int ControlPointCount() const;
  // World position of control point `index`; a missing one logs and gives the path's origin.
  Vec3 ControlPoint(int index) const;

  // By distance from the start; see the header comment for distances outside [0, Length()].
  SplineSample Evaluate(float distance) const;
  Vec3 PositionAt(float distance) const { return Evaluate(distance).position; }
  Vec3 TangentAt(float distance) const { return Evaluate(distance).tangent; }
  // The distance of the path point nearest to a world point.
  float NearestDistance(Vec3 worldPoint) const;
  // A distance brought into the path's range: clamped on an open path, wrapped on a closed one.
  float NormalizeDistance(float distance) const;
  // The distance of control point `index` along the path.
  float DistanceOfControlPoint(int index) const;

  // Forces the next query to rebuild the table (the check for moved points is automatic).
  void MarkDirty() { dirty_ = true; }

 private:
  struct Sample {
    int segment;
    float u;         // curve parameter within the segment, 0..1
    float distance;  // arc length from the start of the path
    Vec3 position;
  };

  // Rebuilds the table if the world control points or the closed flag changed.
  void Refresh() const;
  bool CheckIndex(int index) const;
  void GatherWorldPoints(std::vector<Vec3>& out) const;
  void Build() const;
  int SegmentCount() const;
  // Position and derivative on segment `segment` at parameter u.
  void EvaluateSegment(int segment, float u, Vec3& position, Vec3& derivative) const;
  Vec3 PointIndex(int index) const;  // with the phantom ends of an open path and wrapping of a closed one

  mutable std::vector<Vec3> source_;   // world points the table was built from, as gathered
  mutable std::vector<Vec3> control_;  // the same with repeated points merged
  mutable std::vector<Vec3> scratch_;
  mutable std::vector<Sample> table_;
  mutable bool builtClosed_ = false;
  mutable bool dirty_ = true;
};

}  // namespace Ember
