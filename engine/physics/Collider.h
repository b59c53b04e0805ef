#pragma once
// Collision shapes. A collider takes part in the physics world while it is enabled on an active
// object: as part of the body of the Rigidbody on its object or nearest parent (its attached
// rigidbody), or as a static collider of its own when there is none. Triggers never push anything;
// they report OnTriggerEnter / OnTriggerExit instead of collisions.
//
// The object's world scale applies to the shape the way artists expect from a unit primitive:
// a box scales per axis, a sphere's radius by the largest scale, a capsule's radius by the larger
// of the two scales across its axis and its height by the scale along it, a convex mesh's points
// per axis. The world-space geometry below (WorldGeometry, WorldBounds, AppendWorldTriangles) is
// exactly the shape the physics world builds, so navigation can be baked from it.
#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"

namespace Ember {

template <typename T>
class FieldList;
class Rigidbody;
class PhysicsWorld;
struct ColliderProxy;

enum class ColliderShape { Box, Sphere, Capsule, ConvexMesh };

// The axis a capsule's length runs along, in its object's space (the integer value in documents).
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

// A convex hull: vertices and outward-facing triangles (counter-clockwise seen from outside).
struct ConvexHull {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle
  bool Empty() const { return indices.empty(); }
};

// A collider's shape in world units, posed in world space.
struct ColliderGeometry {
  ColliderShape shape = ColliderShape::Box;
  Vec3 center;                                       // world position of the shape's centre
  Quat rotation;                                     // world rotation of the shape (its object's)
  Vec3 halfExtents;                                  // box
  float radius = 0;                                  // sphere, capsule
  float height = 0;                                  // capsule: total length, caps included (never below 2 * radius)
  CapsuleDirection direction = CapsuleDirection::Y;  // capsule
  const ConvexHull* hull = nullptr;                  // convex mesh: scaled, relative to center in `rotation`'s frame

  // Capsule: the world positions of the two cap centres.
  void CapsuleSegment(Vec3& a, Vec3& b) const;
};

class Collider : public Component {
 public:
  ~Collider() override;
  const char* TypeName() const override { return "Collider"; }

  // Authored.
  bool isTrigger = false;

  virtual ColliderShape Shape() const = 0;

  // The enabled Rigidbody on this object or its nearest parent that has one; none for a static
  // collider.
  Rigidbody* AttachedRigidbody() const;
  int Layer() const;
  // Registered with the physics world (enabled on an active object).
  bool InWorld() const { return proxy_ != nullptr; }
  // Order of creation, the stable tie-break of query results.
  std::uint64_t CreationIndex() const { return creationIndex_; }

  ColliderGeometry WorldGeometry() const;
  Bounds WorldBounds() const;
  // The point of the shape (surface or inside) nearest to worldPoint: worldPoint itself when it
  // lies inside.
  Vec3 ClosestPoint(Vec3 worldPoint) const;
  bool ContainsPoint(Vec3 worldPoint) const;
  // The shape's surface as world-space triangles, counter-clockwise seen from outside; indices
  // are offset by the vertices already in `vertices`. Spheres and capsules are tessellated.
  void AppendWorldTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider();
  // Fills the shape's size fields (not its pose) in world units for the given world scale.
  virtual void DescribeShape(Vec3 worldScale, ColliderGeometry& out) const = 0;
  // Offset of the shape's centre in its object's space, before scale.
  virtual Vec3 LocalCenter() const { return {}; }

 private:
  friend class PhysicsWorld;
  ColliderProxy* proxy_ = nullptr;  // owned by the world while registered
  std::uint64_t creationIndex_;
};

class BoxCollider : public Collider {
  EMBER_COMPONENT(BoxCollider)
 public:
  static void Fields(FieldList<BoxCollider>& f);
  ColliderShape Shape() const override { return ColliderShape::Box; }

  Vec3 center;
  Vec3 size = Vec3::One();

 protected:
  void DescribeShape(Vec3 worldScale, ColliderGeometry& out) const override;
  Vec3 LocalCenter() const override { return center; }
};

class SphereCollider : public Collider {
  EMBER_COMPONENT(SphereCollider)
 public:
  static void Fields(FieldList<SphereCollider>& f);
  ColliderShape Shape() const override { return ColliderShape::Sphere; }

  Vec3 center;
  float radius = 0.5f;

 protected:
  void DescribeShape(Vec3 worldScale, ColliderGeometry& out) const override;
  Vec3 LocalCenter() const override { return center; }
};

class CapsuleCollider : public Collider {
  EMBER_COMPONENT(CapsuleCollider)
 public:
  static void Fields(FieldList<CapsuleCollider>& f);
  ColliderShape Shape() const override { return ColliderShape::Capsule; }

  Vec3 center;
  float radius = 0.5f;
  float height = 2.0f;  // total, caps included
  CapsuleDirection direction = CapsuleDirection::Y;

 protected:
  void DescribeShape(Vec3 worldScale, ColliderGeometry& out) const override;
  Vec3 LocalCenter() const override { return center; }
};

// The convex hull of a set of points in the object's space (a concave input is wrapped).
class MeshCollider : public Collider {
  EMBER_COMPONENT(MeshCollider)
 public:
  static void Fields(FieldList<MeshCollider>& f);
  ColliderShape Shape() const override { return ColliderShape::ConvexMesh; }

  std::vector<Vec3> points;

  // Takes the vertices that the triangles use (the hull of a mesh is the hull of those).
  void SetTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices);
  // The hull of `points` scaled by `worldScale`, cached while neither changes. Fewer than four
  // points not in one plane give an empty hull (and a collider that touches nothing).
  const ConvexHull& ScaledHull(Vec3 worldScale) const;

 protected:
  void DescribeShape(Vec3 worldScale, ColliderGeometry& out) const override;

 private:
  mutable ConvexHull hull_;
  mutable std::vector<Vec3> hullPoints_;
  mutable Vec3 hullScale_;
  mutable bool hullValid_ = false;
};

}  // namespace Ember
