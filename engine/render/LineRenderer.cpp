/*
 * Holds the geometry of a line strip: its points, the segments between them and the box around
 * them. World queries go through WorldPoint, which applies the object's transform only when the
 * points are local. The renderer is listed in the render world from OnEnable to OnDisable.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderBounds.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"

namespace Ember {

void LineRenderer::Fields(FieldList<LineRenderer>& f) {
  f.Add("points", &LineRenderer::points);
  f.Add("startWidth", &LineRenderer::startWidth);
  f.Add("endWidth", &LineRenderer::endWidth);
  f.Add("widthMultiplier", &LineRenderer::widthMultiplier);
  f.Add("color", &LineRenderer::color);
  f.Add("useWorldSpace", &LineRenderer::useWorldSpace);
  f.Add("loop", &LineRenderer::loop);
}

void LineRenderer::SetPosition(int index, Vec3 p) {
  assert(index >= 0 && index < PositionCount());
  points[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  assert(index >= 0 && index < PositionCount());
  return points[static_cast<std::size_t>(index)];
}

int LineRenderer::SegmentCount() const {
  const int n = PositionCount();
  if (n < 2) return 0;
  // Three looped points give 3 segments; two give 1, as a closing segment would retrace the first.
  return loop && n > 2 ? n : n - 1;
}

Vec3 LineRenderer::WorldPoint(int index) const {
  Vec3 p = GetPosition(index);
  return useWorldSpace ? p : GetTransform().TransformPoint(p);
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
  std::vector<Vec3> out;
  out.reserve(points.size());
  for (int i = 0; i < PositionCount(); ++i) out.push_back(WorldPoint(i));
  return out;
}

Bounds LineRenderer::WorldBounds() const {
  // With no points WorldPoint(0) would assert, so the object's own position stands in.
  if (points.empty()) return PointBounds(GetTransform().Position());
  Bounds b = PointBounds(WorldPoint(0));
  for (int i = 1; i < PositionCount(); ++i) b.Encapsulate(WorldPoint(i));
  // The absolute value keeps a negative multiplier from shrinking the box: widths 0.1 and 0.4
  // times -2 give 0.8.
  return ExpandBounds(b, std::max(startWidth, endWidth) * std::abs(widthMultiplier));
}

void LineRenderer::OnEnable() { GetEngine().GetModule<RenderWorld>().LineRenderers().Add(*this); }
void LineRenderer::OnDisable() { GetEngine().GetModule<RenderWorld>().LineRenderers().Remove(*this); }

}  // namespace Ember
