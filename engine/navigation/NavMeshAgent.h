#pragma once
// An object that walks the navigation mesh. While it is enabled on an active object it stands on
// the current mesh (placed where its transform is), is steered by the navigation crowd around
// walls and other agents, and drives its transform: position along the path, facing its velocity.
//
// Agents move in scaled time, once per frame after Update (NavigationWorld::Step); at time scale
// 0 they stand completely still and their path requests wait. A destination is planned over the
// following frames: PathPending() is true until the path is known. Near the end the agent brakes
// and stops within stoppingDistance of the end of its path; it keeps its path (HasPath) and
// reports the distance left along it.
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshTypes.h"
#include "engine/object/Component.h"

namespace Ember {

template <typename T>
class FieldList;
class NavigationWorld;

class NavMeshAgent : public Component {
  EMBER_COMPONENT(NavMeshAgent)
 public:
  NavMeshAgent() = default;
  ~NavMeshAgent() override;
  static void Fields(FieldList<NavMeshAgent>& f);

  // Authored; read at every navigation step, so a change takes effect at the next one.
  float speed = 3.5f;            // top speed, m/s
  float angularSpeed = 120;      // degrees/s the object turns towards its velocity
  float acceleration = 8;        // m/s², speeding up and braking
  float stoppingDistance = 0;    // stop this far (m) from the end of the path
  float radius = 0.5f;           // for avoiding other agents
  float height = 2;
  float baseOffset = 0;          // the object's pivot stands this far above the mesh
  int areaMask = kNavAllAreas;   // areas it may walk
  bool updatePosition = true;    // write the position into the transform
  bool updateRotation = true;    // turn the transform towards the velocity

  // Stands on the current mesh and is steered by the crowd.
  bool IsOnNavMesh() const { return crowdIndex_ >= 0; }

  // Plans a path to the mesh point nearest `target` (within the mesh's query extents). False when
  // the agent is off the mesh or nothing of the mesh is near the target.
  bool SetDestination(Vec3 target);
  // The projected point of the last accepted destination.
  Vec3 Destination() const { return destination_; }
  bool HasPath() const { return hasPath_; }
  // A destination was accepted and its path is still being planned.
  bool PathPending() const { return pathPending_; }
  // Of the current path; Invalid with none.
  NavPathStatus PathStatus() const { return pathStatus_; }
  // Metres left along the path (to its end: the reachable point nearest the destination when the
  // path is partial). Infinite while the path is pending, 0 with no path.
  float RemainingDistance() const;
  // Within stoppingDistance of the end of a known path.
  bool HasArrived() const { return arrived_; }

  // A path from where the agent stands, on its areas, without following it.
  bool CalculatePath(Vec3 target, NavPath& path) const;
  // Follows `path` (from CalculatePath on the current mesh). False, and the path is cleared, when
  // the path is invalid, belongs to another mesh or does not pass where the agent stands.
  bool SetPath(const NavPath& path);
  // Forgets the path and destination; the agent brakes to a stop.
  void ResetPath();

  // Stopped agents brake and hold their position but keep their path; resuming goes on along it.
  bool IsStopped() const { return stopped_; }
  void SetStopped(bool stopped);

  // World velocity (m/s) the crowd gave it last step.
  Vec3 Velocity() const { return velocity_; }
  // Moves the agent at once to the mesh point nearest `position`; the path is cleared. False when
  // nothing of the mesh is near.
  bool Warp(Vec3 position);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;

  NavigationWorld* world_ = nullptr;  // while registered
  int crowdIndex_ = -1;
  bool hasTarget_ = false;  // a destination the crowd is told to reach
  std::uint32_t targetPolygon_ = 0;
  Vec3 destination_;
  bool pathPending_ = false;
  bool hasPath_ = false;
  NavPathStatus pathStatus_ = NavPathStatus::Invalid;
  bool stopped_ = false;
  bool arrived_ = false;
  bool warnedOffMesh_ = false;
  Vec3 velocity_;
  Vec3 lastPosition_;  // on the mesh, as last written to the transform
  // What the crowd was last told, to push changes only.
  struct Pushed {
    float maxSpeed = -1, acceleration = -1, radius = -1, height = -1;
    int filter = -1;
    unsigned char flags = 0;
  } pushed_;
  mutable float remaining_ = 0;
  mutable std::uint64_t remainingStep_ = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace Ember
