/*
 * Gives each primitive shape its lower-case name and the box it fills in local space, before the
 * object's transform applies.
 */
#include "engine/render/Mesh.h"

#include "engine/render/RenderBounds.h"

namespace Ember {

const char* PrimitiveMeshName(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Box:
      return "box";
    case PrimitiveMesh::Sphere:
      return "sphere";
    case PrimitiveMesh::Capsule:
      return "capsule";
    case PrimitiveMesh::Cylinder:
      return "cylinder";
    case PrimitiveMesh::Plane:
      return "plane";
    case PrimitiveMesh::Convex:
      return "convex";
  }
  return "unknown";
}

Bounds LocalMeshBounds(PrimitiveMesh mesh, const std::vector<Vec3>& convexVertices) {
  switch (mesh) {
    case PrimitiveMesh::Box:
    case PrimitiveMesh::Sphere:
      // The second part holds half sizes: 0.5 each way from the centre makes a shape 1 across.
      return {Vec3::Zero(), {0.5f, 0.5f, 0.5f}};
    case PrimitiveMesh::Capsule:
    case PrimitiveMesh::Cylinder:
      return {Vec3::Zero(), {0.5f, 1, 0.5f}};
    case PrimitiveMesh::Plane:
      return {Vec3::Zero(), {0.5f, 0, 0.5f}};
    case PrimitiveMesh::Convex: {
      if (convexVertices.empty()) return PointBounds({});
      // Starting from the first vertex rather than the origin keeps the box of an off-centre piece
      // from stretching back to the origin.
      Bounds b = PointBounds(convexVertices.front());
      for (Vec3 v : convexVertices) b.Encapsulate(v);
      return b;
    }
  }
  return PointBounds({});
}

}  // namespace Ember
