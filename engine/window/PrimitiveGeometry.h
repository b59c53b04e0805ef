#pragma once
// Triangles of the shapes MeshRenderer names (see engine/render/Mesh.h for their sizes), built
// once on the CPU and uploaded by the renderer. Normals point outwards; the renderer draws both
// faces, so winding does not matter.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace Ember {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

// A unit primitive; Convex gives an empty mesh (use BuildConvexHull).
MeshData BuildPrimitive(PrimitiveMesh mesh);

// The hull of a fragment's local points, flat shaded. Fragments have a handful of points; the
// search is cubic in their number, so only the first kMaxHullPoints take part.
inline constexpr int kMaxHullPoints = 48;
MeshData BuildConvexHull(const std::vector<Vec3>& points);

}  // namespace Ember
