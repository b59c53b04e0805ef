/*
 * Small helpers for paths and build shapes: measuring and resetting a path, finding a shape's
 * bounds, and making box and quad shapes whose triangles the tile builder can rasterise.
 */
#include "engine/navigation/NavMeshTypes.h"

#include <algorithm>

namespace Ember {

float NavPath::Length() const {
  // A partial path is measured up to its last corner; fewer than two corners give 0.
  if (status == NavPathStatus::Invalid) return 0;
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) length += Vec3::Distance(corners[i - 1], corners[i]);
  return length;
}

void NavPath::Clear() {
  status = NavPathStatus::Invalid;
  corners.clear();
  polygons_.clear();
  targetPolygon_ = 0;
  target_ = {};
  mesh_ = nullptr;
  meshVersion_ = 0;
}

Bounds NavBuildShape::WorldBounds() const {
  if (vertices.empty()) return {};
  // Starting from a real vertex keeps the origin out of the bounds.
  Vec3 lo = vertices.front(), hi = vertices.front();
  for (Vec3 v : vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  return Bounds::FromMinMax(lo, hi);
}

NavBuildShape NavBuildShape::Box(Vec3 center, Vec3 halfExtents, Quat rotation, bool walkable) {
  NavBuildShape box;
  box.walkable = walkable;
  box.closed = true;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z. The index
    // table below relies on this numbering.
    Vec3 corner{(i & 1) ? halfExtents.x : -halfExtents.x, (i & 2) ? halfExtents.y : -halfExtents.y,
                (i & 4) ? halfExtents.z : -halfExtents.z};
    box.vertices.push_back(center + rotation * corner);
  }
  // Two triangles per face; the build turns each outward, so only the faces matter here.
  box.indices = {0, 1, 3, 0, 3, 2,   // -z
                 4, 6, 7, 4, 7, 5,   // +z
                 0, 4, 5, 0, 5, 1,   // -y
                 2, 3, 7, 2, 7, 6,   // +y
                 0, 2, 6, 0, 6, 4,   // -x
                 1, 5, 7, 1, 7, 3};  // +x
  return box;
}

NavBuildShape NavBuildShape::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, int area) {
  NavBuildShape quad;
  quad.area = area;
  quad.vertices = {a, b, c, d};
  // Face up: Recast takes cross(b - a, c - a) as the normal.
  if (Vec3::Cross(b - a, c - a).y >= 0)
    quad.indices = {0, 1, 2, 0, 2, 3};
  else
    quad.indices = {0, 2, 1, 0, 3, 2};
  return quad;
}

}  // namespace Ember
