/*
 * Builds triangle lists for a box, sphere, capsule, cylinder, plane and convex hull on the CPU.
 * BuildPrimitive picks a builder, and the builders fill one MeshData through shared helpers: flat
 * faces as quads, round bodies as stacked rings, cylinder ends as fans. A helper that adds
 * vertices first reads the current vertex count and offsets its indices by it, so pieces can be
 * appended one after another. BuildConvexHull uses none of these helpers and tests point triples
 * directly.
 */
#include "engine/window/PrimitiveGeometry.h"

#include <algorithm>
#include <cmath>

namespace Ember {

namespace {

// The corners must run in order around the edge, since the quad is split along a-c into (0, 1, 2)
// and (0, 2, 3). No corner is shared with another quad, so each face keeps its own flat normal; a
// box has 24 vertices and 36 indices.
void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (Vec3 p : {a, b, c, d}) m.vertices.push_back({p, normal});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
  AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
  AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
  AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
  AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  return m;
}

// A surface of revolution about y: rings from bottom to top, each a radius and a height, with
// the normal's (radial, vertical) parts.
struct Ring {
  float radius, y, normalRadial, normalY;
};

// Each ring holds slices + 1 vertices, the last repeating the first position, so the strip closes
// without wrapping an index. With 16 slices a row is 17 long, and vertex s of ring i is base + 17
// * i + s.
void AddRevolution(MeshData& m, const std::vector<Ring>& rings, int slices) {
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (const Ring& r : rings)
    for (int s = 0; s <= slices; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
      float c = std::cos(a), sn = std::sin(a);
      m.vertices.push_back(
          {{r.radius * c, r.y, r.radius * sn}, Vec3{r.normalRadial * c, r.normalY, r.normalRadial * sn}.Normalized()});
    }
  auto row = static_cast<std::uint32_t>(slices + 1);
  for (std::uint32_t i = 0; i + 1 < rings.size(); ++i)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s) {
      std::uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
      for (std::uint32_t v : {a, c, d, a, d, b}) m.indices.push_back(v);
    }
}

// The rim gets its own vertices because the wall's normals are radial; separate vertical normals
// keep the edge sharp. With 16 slices the last triangle uses centre + 16 and centre + 17, the
// latter being the repeated first rim point.
void AddCap(MeshData& m, float y, float radius, float normalY, int slices) {
  auto centre = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, {0, normalY, 0}});
  for (int s = 0; s <= slices; ++s) {
    float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, {0, normalY, 0}});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s)
    for (std::uint32_t v : {centre, centre + 1 + s, centre + 2 + s}) m.indices.push_back(v);
}

// Rings of a half sphere of radius r about height y0, from its pole (`up` false: bottom) to its
// equator or the other way.
void AddHemisphereRings(std::vector<Ring>& rings, float r, float y0, bool top, int stacks) {
  for (int i = 0; i <= stacks; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(stacks);  // 0 pole .. 1 equator (bottom)
    // With four stacks the bottom half passes through 90, 67.5, 45, 22.5 and 0 degrees, and the
    // top half climbs from 0 back to 90. Both therefore push rings in rising height, the order in
    // which AddRevolution joins them.
    float phi = top ? t * kPi / 2 : (kPi / 2) * (1 - t);           // from the equator
    float ny = top ? std::sin(phi) : -std::sin(phi);
    float nr = std::cos(phi);
    rings.push_back({r * nr, y0 + r * ny, nr, ny});
  }
}

constexpr int kSlices = 16;
constexpr int kStacks = 4;  // per half sphere

MeshData Sphere() {
  MeshData m;
  std::vector<Ring> rings;
  AddHemisphereRings(rings, 0.5f, 0, false, kStacks);
  AddHemisphereRings(rings, 0.5f, 0, true, kStacks);
  AddRevolution(m, rings, kSlices);
  return m;
}

MeshData Capsule() {
  MeshData m;
  std::vector<Ring> rings;
  AddHemisphereRings(rings, 0.5f, -0.5f, false, kStacks);
  // The two equators lie at -0.5 and 0.5, and the strip between them becomes the straight wall. In
  // Sphere they coincide, so that strip has no area.
  AddHemisphereRings(rings, 0.5f, 0.5f, true, kStacks);
  AddRevolution(m, rings, kSlices);
  return m;
}

MeshData Cylinder() {
  MeshData m;
  AddRevolution(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, kSlices);
  AddCap(m, 1, 0.5f, 1, kSlices);
  AddCap(m, -1, 0.5f, -1, kSlices);
  return m;
}

MeshData Plane() {
  MeshData m;
  AddQuad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
  return m;
}

}  // namespace

MeshData BuildPrimitive(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Box:
      return Box();
    case PrimitiveMesh::Sphere:
      return Sphere();
    case PrimitiveMesh::Capsule:
      return Capsule();
    case PrimitiveMesh::Cylinder:
      return Cylinder();
    case PrimitiveMesh::Plane:
      return Plane();
    case PrimitiveMesh::Convex:
      break;
  }
  return {};
}

MeshData BuildConvexHull(const std::vector<Vec3>& all) {
  MeshData m;
  std::vector<Vec3> p(all.begin(),
                      all.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(all.size()), kMaxHullPoints));
  const std::size_t n = p.size();
  if (n < 3) return m;
  float size = 0;
  for (Vec3 v : p) size = std::max(size, (v - p[0]).Length());
  // The tolerance follows the fragment's extent: a size of 2 gives 2e-4. The floor keeps it above
  // zero when all points coincide, so the length test below skips their zero cross products before
  // the division.
  const float eps = std::max(size, 1e-6f) * 1e-4f;
  // A triangle of the points is a hull face when every point lies on one side of its plane.
  // Coplanar points give overlapping triangles of the same face, which draw the same.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      for (std::size_t k = j + 1; k < n; ++k) {
        Vec3 normal = Vec3::Cross(p[j] - p[i], p[k] - p[i]);
        float len = normal.Length();
        if (len < eps * eps) continue;
        normal = normal / len;
        bool above = false, below = false;
        for (std::size_t q = 0; q < n && !(above && below); ++q) {
          float d = Vec3::Dot(normal, p[q] - p[i]);
          above = above || d > eps;
          below = below || d < -eps;
        }
        if (above && below) continue;
        // Points above the plane mean the normal looks into the hull, so it is turned round. If
        // all points are coplanar neither flag is set, and the normal stays as the cross product
        // gave it.
        if (above) normal = -normal;
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (std::size_t v : {i, j, k}) m.vertices.push_back({p[v], normal});
        for (std::uint32_t v = 0; v < 3; ++v) m.indices.push_back(base + v);
      }
  return m;
}

}  // namespace Ember
