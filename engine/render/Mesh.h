#pragma once
// The shapes a MeshRenderer draws. Primitives are unit shapes centred on the object, sized by its
// scale: box and sphere 1 across; capsule and cylinder 1 across and 2 tall along y; plane 1 x 1 in
// the xz plane facing up. A convex piece is the hull of a list of local vertices (the fragments a
// breakable object shatters into).
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace Ember {

// Authored by integer value in content documents.
enum class PrimitiveMesh { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4, Convex = 5 };

const char* PrimitiveMeshName(PrimitiveMesh mesh);

// The local box around the shape; a convex piece without vertices is a point at the origin.
Bounds LocalMeshBounds(PrimitiveMesh mesh, const std::vector<Vec3>& convexVertices);

}  // namespace Ember
