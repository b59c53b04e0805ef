// World-space geometry of colliders: the shapes as the physics world builds them, their bounds,
// nearest points and surface triangles.
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"

namespace Ember {

namespace {

Vec3 Abs(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }
float MaxComponent(Vec3 v) { return std::max({v.x, v.y, v.z}); }
float AxisValue(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
Vec3 AxisVector(int axis) { return axis == 0 ? Vec3::Right() : axis == 1 ? Vec3::Up() : Vec3::Forward(); }

// Turns the local y axis onto the capsule's axis (proper rotations keep the winding).
Quat AxisFrame(CapsuleDirection d) {
  // The angles are in degrees: -90 about z takes y onto x, and 90 about x takes y onto z. Y needs
  // no turn and falls out to the identity.
  switch (d) {
    case CapsuleDirection::X:
      return Quat::AngleAxis(-90, Vec3::Forward());
    case CapsuleDirection::Z:
      return Quat::AngleAxis(90, Vec3::Right());
    case CapsuleDirection::Y:
      break;
  }
  return Quat::Identity();
}

// Projects p onto the line and clamps the parameter to the ends. With a = (0,0,0), b = (4,0,0) and
// p = (5,3,0), t is 20/16 = 1.25, clamped to 1, so the answer is b.
Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = ab.SqrLength();
  // A capsule no taller than its diameter has both ends at one point, and the division below would
  // then be by zero.
  if (len2 < 1e-12f) return a;
  float t = Clamp01(Vec3::Dot(p - a, ab) / len2);
  return a + ab * t;
}

// Real-Time Collision Detection's closest point on a triangle, by Voronoi regions.
Vec3 ClosestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = Vec3::Dot(ab, ap), d2 = Vec3::Dot(ac, ap);
  // The tests build on each other, so their order matters: the corner and edge regions go first,
  // and what is left projects inside the face.
  if (d1 <= 0 && d2 <= 0) return a;
  Vec3 bp = p - b;
  float d3 = Vec3::Dot(ab, bp), d4 = Vec3::Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  // d1 and d3 are p's projections on ab measured from a and from b. For ab of length 4 and p one
  // unit along, d1 = 4 and d3 = -12, giving 4/16, a quarter of the way.
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = Vec3::Dot(ab, cp), d6 = Vec3::Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // va, vb and vc are unscaled barycentric weights; dividing by their sum makes them add up to 1.
  float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Appends a triangle wound counter-clockwise as seen from the side away from `inside`.
void AddOutward(std::vector<Vec3>& vertices, std::vector<int>& indices, Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
  Vec3 n = Vec3::Cross(b - a, c - a);
  // Swapping two corners reverses the winding and so flips the normal. `inside` must lie off the
  // triangle's plane for the sign to tell anything.
  if (Vec3::Dot(n, (a + b + c) / 3.0f - inside) < 0) std::swap(b, c);
  // Indices start from the current vertex count, so triangles can be added to lists that already
  // hold other geometry. Corners are not shared between triangles.
  int base = static_cast<int>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

// A surface of revolution around local y: rows from the top pole to the bottom pole, each a
// (height, ring radius) pair; pole rows have radius 0.
void AppendLathe(const std::vector<std::pair<float, float>>& rows, int segments, Vec3 center, Quat rotation,
                 std::vector<Vec3>& vertices, std::vector<int>& indices) {
  auto at = [&](std::size_t row, int seg) {
    float phi = 2.0f * kPi * static_cast<float>(seg) / static_cast<float>(segments);
    Vec3 local{rows[row].second * std::cos(phi), rows[row].first, rows[row].second * std::sin(phi)};
    return center + rotation * local;
  };
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      Vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
      // On a pole row a and b coincide, and when the next row is a pole c and d do; the triangle
      // that would have no area is left out. A sphere of 9 rows and 16 segments gives 16 + 6 * 32
      // + 16 = 224 triangles.
      if (rows[r].second > 0) AddOutward(vertices, indices, a, b, d, center);
      if (rows[r + 1].second > 0) AddOutward(vertices, indices, a, d, c, center);
    }
  }
}

constexpr int kLatheSegments = 16;
constexpr int kHemisphereRows = 4;  // rings from a pole to the equator

std::vector<std::pair<float, float>> SphereRows(float radius, float halfSegment) {
  std::vector<std::pair<float, float>> rows;
  for (int i = 0; i <= kHemisphereRows; ++i) {
    float theta = 0.5f * kPi * static_cast<float>(i) / kHemisphereRows;
    rows.emplace_back(halfSegment + radius * std::cos(theta), i == 0 ? 0.0f : radius * std::sin(theta));
  }
  // With a segment the equator appears twice, once at each end, and the band between the two rows
  // is the capsule's side. Without one the second copy is skipped, as it would make a band of zero
  // height.
  for (int i = halfSegment > 0 ? 0 : 1; i <= kHemisphereRows; ++i) {
    float theta = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / kHemisphereRows;
    // The pole radius is written as 0 because the sine of a float pi is not exactly 0, and
    // AppendLathe recognises poles by comparing with 0.
    rows.emplace_back(-halfSegment + radius * std::cos(theta), i == kHemisphereRows ? 0.0f : radius * std::sin(theta));
  }
  return rows;
}

ConvexHull ComputeHull(const std::vector<Vec3>& points) {
  ConvexHull hull;
  if (points.size() < 3) return hull;
  std::vector<float> coords;
  coords.reserve(points.size() * 3);
  for (Vec3 p : points) coords.insert(coords.end(), {p.x, p.y, p.z});
  btConvexHullComputer computer;
  // The points are packed as three floats, so the stride is 12 bytes. The two zeros ask for no
  // shrinking of the hull.
  computer.compute(coords.data(), 3 * static_cast<int>(sizeof(float)), static_cast<int>(points.size()), 0, 0);
  // Returns before any vertex is copied, so a hull without faces has no vertices either.
  if (computer.faces.size() == 0) return hull;
  for (int i = 0; i < computer.vertices.size(); ++i)
    hull.vertices.push_back({static_cast<float>(computer.vertices[i].x()), static_cast<float>(computer.vertices[i].y()),
                             static_cast<float>(computer.vertices[i].z())});
  // The mean of the hull's vertices lies inside a solid hull, which makes it the reference for
  // telling outward from inward.
  Vec3 centroid;
  for (Vec3 v : hull.vertices) centroid += v;
  centroid = centroid / static_cast<float>(hull.vertices.size());
  for (int f = 0; f < computer.faces.size(); ++f) {
    const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
    std::vector<int> loop;
    const btConvexHullComputer::Edge* e = first;
    // Follows the face's edges back to the first one. The size check ends the walk even if the
    // edges never return there, since a face can't have more corners than the hull has vertices.
    do {
      loop.push_back(e->getSourceVertex());
      e = e->getNextEdgeOfFace();
    } while (e != first && loop.size() <= hull.vertices.size());
    // Splits the face into a fan around its first corner: a loop of four gives 0-1-2 and 0-2-3.
    for (std::size_t k = 1; k + 1 < loop.size(); ++k) {
      int ia = loop[0], ib = loop[k], ic = loop[k + 1];
      Vec3 a = hull.vertices[static_cast<std::size_t>(ia)], b = hull.vertices[static_cast<std::size_t>(ib)],
           c = hull.vertices[static_cast<std::size_t>(ic)];
      Vec3 n = Vec3::Cross(b - a, c - a);
      // Slivers are dropped because their normal is too short to normalise reliably.
      if (n.SqrLength() < 1e-14f) continue;
      // A flat point set gives both faces of its polygon; only a solid hull can be oriented.
      float side = Vec3::Dot(n.Normalized(), a - centroid);
      if (side < -1e-5f) std::swap(ib, ic);
      hull.indices.insert(hull.indices.end(), {ia, ib, ic});
    }
  }
  return hull;
}

// Solid means that the centroid lies at least 1e-5 behind the plane of each triangle. In a flat
// hull the planes pass through the centroid, so the distance is about 0 and the test fails.
bool HullIsSolid(const ConvexHull& hull) {
  Vec3 centroid;
  for (Vec3 v : hull.vertices) centroid += v;
  if (hull.vertices.empty()) return false;
  centroid = centroid / static_cast<float>(hull.vertices.size());
  for (std::size_t t = 0; t + 2 < hull.indices.size(); t += 3) {
    Vec3 a = hull.vertices[static_cast<std::size_t>(hull.indices[t])];
    Vec3 n = Vec3::Cross(hull.vertices[static_cast<std::size_t>(hull.indices[t + 1])] - a,
                         hull.vertices[static_cast<std::size_t>(hull.indices[t + 2])] - a)
                 .Normalized();
    if (Vec3::Dot(n, a - centroid) < 1e-5f) return false;
  }
  return !hull.indices.empty();
}

}  // namespace

// Gives the centres of the two caps. Height 2 with radius 0.5 puts them 0.5 either side of the
// centre; height 1 puts both on the centre, which makes a sphere.
void ColliderGeometry::CapsuleSegment(Vec3& a, Vec3& b) const {
  Vec3 axis = rotation * AxisVector(static_cast<int>(direction));
  float half = std::max(0.0f, height * 0.5f - radius);
  a = center - axis * half;
  b = center + axis * half;
}

ColliderGeometry Collider::WorldGeometry() const {
  const Transform& t = GetTransform();
  Vec3 scale = t.LossyScale();
  ColliderGeometry g;
  g.shape = Shape();
  g.rotation = t.Rotation();
  // The local offset is scaled along the object's own axes before it is rotated. At position
  // (10,0,0), unrotated, with scale 2 and local centre (1,0,0), the result is (12,0,0).
  g.center = t.Position() + g.rotation * Vec3::Scale(scale, LocalCenter());
  DescribeShape(scale, g);
  return g;
}

// Taking absolute values keeps the extents positive under a mirroring scale: size (2,4,6) at scale
// (-1,1,0.5) gives (1,2,1.5).
void BoxCollider::DescribeShape(Vec3 worldScale, ColliderGeometry& out) const {
  out.halfExtents = Abs(Vec3::Scale(worldScale, size)) * 0.5f;
}

// The largest axis scale wins, so the shape stays a sphere: radius 0.5 at scale (1,3,2) becomes
// 1.5.
void SphereCollider::DescribeShape(Vec3 worldScale, ColliderGeometry& out) const {
  out.radius = std::abs(radius) * MaxComponent(Abs(worldScale));
}

void CapsuleCollider::DescribeShape(Vec3 worldScale, ColliderGeometry& out) const {
  int axis = std::clamp(static_cast<int>(direction), 0, 2);
  Vec3 s = Abs(worldScale);
  // The modulo picks the two axes other than the capsule's own: for axis 1 they are 2 and 0.
  float across = std::max(AxisValue(s, (axis + 1) % 3), AxisValue(s, (axis + 2) % 3));
  out.direction = static_cast<CapsuleDirection>(axis);
  out.radius = std::abs(radius) * across;
  // The height never drops below the diameter. Height 2 and radius 0.5 along y at scale (3,1,1)
  // give radius 1.5 and height 3, a sphere.
  out.height = std::max(std::abs(height) * AxisValue(s, axis), 2.0f * out.radius);
}

// The geometry points at the collider's cached hull and doesn't own it, so it must not outlive the
// collider or be kept across a change of scale or points.
void MeshCollider::DescribeShape(Vec3 worldScale, ColliderGeometry& out) const { out.hull = &ScaledHull(worldScale); }

const ConvexHull& MeshCollider::ScaledHull(Vec3 worldScale) const {
  // Comparing the points themselves notices edits that never reset the flag, such as those of
  // SetTriangles. The cache is written from a const method, so calls on one collider must not
  // overlap between threads.
  if (hullValid_ && hullScale_ == worldScale && hullPoints_ == points) return hull_;
  std::vector<Vec3> scaled;
  scaled.reserve(points.size());
  // Scaling comes before the hull is built, so a mirroring scale still ends up with outward
  // winding.
  for (Vec3 p : points) scaled.push_back(Vec3::Scale(worldScale, p));
  hull_ = ComputeHull(scaled);
  hullPoints_ = points;
  hullScale_ = worldScale;
  hullValid_ = true;
  return hull_;
}

// Keeps the vertices that a valid index refers to, once each and in their original order; the
// triangles themselves are not stored. Five vertices with indices {0, 2, 2, 9, -1} leave points 0
// and 2.
void MeshCollider::SetTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
  std::vector<bool> used(vertices.size(), false);
  for (int i : indices)
    if (i >= 0 && static_cast<std::size_t>(i) < vertices.size()) used[static_cast<std::size_t>(i)] = true;
  points.clear();
  for (std::size_t i = 0; i < vertices.size(); ++i)
    if (used[i]) points.push_back(vertices[i]);
}

Bounds Collider::WorldBounds() const {
  ColliderGeometry g = WorldGeometry();
  switch (g.shape) {
    case ColliderShape::Box: {
      Vec3 ax = g.rotation * Vec3::Right(), ay = g.rotation * Vec3::Up(), az = g.rotation * Vec3::Forward();
      Vec3 h = g.halfExtents;
      // Each box axis adds its share to each world axis. A box of half extents 1 turned 45 degrees
      // about y gets about (1.41, 1, 1.41).
      Vec3 e = Abs(ax) * h.x + Abs(ay) * h.y + Abs(az) * h.z;
      return {g.center, e};
    }
    case ColliderShape::Sphere:
      return {g.center, Vec3::One() * g.radius};
    case ColliderShape::Capsule: {
      Vec3 a, b;
      g.CapsuleSegment(a, b);
      Bounds bounds = Bounds::FromMinMax(a, a);
      bounds.Encapsulate(b);
      bounds.extents += Vec3::One() * g.radius;
      return bounds;
    }
    case ColliderShape::ConvexMesh: {
      Bounds bounds{g.center, {}};
      bool first = true;
      for (Vec3 v : g.hull->vertices) {
        Vec3 w = g.center + g.rotation * v;
        // The first vertex replaces the starting bounds, so the centre isn't forced into them; a
        // hull without vertices keeps zero-size bounds there.
        if (first)
          bounds = {w, {}};
        else
          bounds.Encapsulate(w);
        first = false;
      }
      return bounds;
    }
  }
  return {g.center, {}};
}

Vec3 Collider::ClosestPoint(Vec3 p) const {
  ColliderGeometry g = WorldGeometry();
  switch (g.shape) {
    case ColliderShape::Box: {
      Vec3 local = g.rotation.Inverse() * (p - g.center);
      Vec3 h = g.halfExtents;
      Vec3 clamped{Clamp(local.x, -h.x, h.x), Clamp(local.y, -h.y, h.y), Clamp(local.z, -h.z, h.z)};
      // Returning p itself, not its round trip through local space, lets ContainsPoint see a
      // difference of exactly zero.
      if (clamped == local) return p;
      return g.center + g.rotation * clamped;
    }
    case ColliderShape::Sphere: {
      Vec3 d = p - g.center;
      // This also keeps a zero-length d away from Normalized when p is at the centre.
      if (d.SqrLength() <= g.radius * g.radius) return p;
      return g.center + d.Normalized() * g.radius;
    }
    case ColliderShape::Capsule: {
      Vec3 a, b;
      g.CapsuleSegment(a, b);
      Vec3 q = ClosestOnSegment(p, a, b);
      Vec3 d = p - q;
      if (d.SqrLength() <= g.radius * g.radius) return p;
      return q + d.Normalized() * g.radius;
    }
    case ColliderShape::ConvexMesh: {
      const ConvexHull& hull = *g.hull;
      if (hull.Empty()) return g.center;
      Vec3 local = g.rotation.Inverse() * (p - g.center);
      // A flat hull has no interior, so its points go through the nearest-triangle result instead.
      bool inside = HullIsSolid(hull);
      Vec3 best;
      float bestDist = std::numeric_limits<float>::max();
      for (std::size_t t = 0; t + 2 < hull.indices.size(); t += 3) {
        Vec3 a = hull.vertices[static_cast<std::size_t>(hull.indices[t])];
        Vec3 b = hull.vertices[static_cast<std::size_t>(hull.indices[t + 1])];
        Vec3 c = hull.vertices[static_cast<std::size_t>(hull.indices[t + 2])];
        // One triangle with the point in front of it is enough to put the point outside; a point
        // on the plane still counts as inside.
        if (inside && Vec3::Dot(Vec3::Cross(b - a, c - a), local - a) > 0) inside = false;
        Vec3 q = ClosestOnTriangle(local, a, b, c);
        float d = (q - local).SqrLength();
        if (d < bestDist) {
          bestDist = d;
          best = q;
        }
      }
      if (inside) return p;
      return g.center + g.rotation * best;
    }
  }
  return p;
}

// The tolerance is 1e-5 in distance, squared here to match SqrLength.
bool Collider::ContainsPoint(Vec3 p) const { return (ClosestPoint(p) - p).SqrLength() < 1e-10f; }

void Collider::AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  ColliderGeometry g = WorldGeometry();
  switch (g.shape) {
    case ColliderShape::Box: {
      Vec3 h = g.halfExtents;
      // Corner 5 is binary 101: +x, -y, +z.
      auto corner = [&](int i) {
        Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        return g.center + g.rotation * local;
      };
      // Each face as two triangles over its four corners (bit 0: x, bit 1: y, bit 2: z).
      static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                           {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
      for (const auto& f : kFaces) {
        // The corners run round the face, so f[0] to f[2] is its diagonal. Their direction doesn't
        // matter, as AddOutward settles the winding.
        AddOutward(vertices, indices, corner(f[0]), corner(f[1]), corner(f[2]), g.center);
        AddOutward(vertices, indices, corner(f[0]), corner(f[2]), corner(f[3]), g.center);
      }
      return;
    }
    case ColliderShape::Sphere:
      AppendLathe(SphereRows(g.radius, 0), kLatheSegments, g.center, g.rotation, vertices, indices);
      return;
    case ColliderShape::Capsule:
      // AxisFrame applies first, taking the lathe's y onto the capsule's axis, and the world
      // rotation follows. The half segment matches the one in CapsuleSegment.
      AppendLathe(SphereRows(g.radius, std::max(0.0f, g.height * 0.5f - g.radius)), kLatheSegments, g.center,
                  g.rotation * AxisFrame(g.direction), vertices, indices);
      return;
    case ColliderShape::ConvexMesh: {
      const ConvexHull& hull = *g.hull;
      // Must be read before the vertices go in, as the hull's indices count from its own first
      // vertex.
      int base = static_cast<int>(vertices.size());
      for (Vec3 v : hull.vertices) vertices.push_back(g.center + g.rotation * v);
      for (int i : hull.indices) indices.push_back(base + i);
      return;
    }
  }
}

}  // namespace Ember
