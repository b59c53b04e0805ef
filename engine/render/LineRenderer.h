#pragma once
// A strip through points (a laser, a tow cable, a ring on the ground), its width running from
// startWidth at the first point to endWidth at the last, all times widthMultiplier (so a width
// can be set in one number without losing the taper). Points are world positions, or local to
// the object when useWorldSpace is off. A loop joins the last point back to the first.
//
// Content fields: points, startWidth, endWidth, widthMultiplier, color, useWorldSpace, loop.
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"

namespace Ember {

template <typename T>
class FieldList;

class LineRenderer : public Component {
  EMBER_COMPONENT(LineRenderer)

 public:
  static void Fields(FieldList<LineRenderer>& f);

  std::vector<Vec3> points;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1;
  Color color = Color::White();
  bool useWorldSpace = true;
  bool loop = false;

  int PositionCount() const { return static_cast<int>(points.size()); }
  void SetPositions(std::vector<Vec3> p) { points = std::move(p); }
  // Index outside the list is a programming error (asserts).
  void SetPosition(int index, Vec3 p);
  Vec3 GetPosition(int index) const;
  // Point `index` in world space, whichever space the points are in.
  Vec3 WorldPoint(int index) const;
  std::vector<Vec3> WorldPoints() const;
  // Width at a fraction 0..1 of the way along the points, multiplier included.
  float WidthAt(float t) const { return Lerp(startWidth, endWidth, Clamp01(t)) * widthMultiplier; }
  // Segments to draw: one between each pair of neighbours, plus the closing one of a loop (a
  // single point draws none, and two looped points only one).
  int SegmentCount() const;
  // Around the world points, grown by the wider end.
  Bounds WorldBounds() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Ember
