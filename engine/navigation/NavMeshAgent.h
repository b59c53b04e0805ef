#pragma once
// An object that walks the navigation mesh. While it is enabled on an active object it stands on
// the current mesh (placed at the mesh point nearest its transform), is steered by the navigation
// crowd around walls and other agents, and drives its transform: position along the path, facing
// its velocity.
//
// Agents move in scaled time, once per frame after Update (NavigationWorld::Step); at time scale
// 0 they stand still. A destination is planned at once, so HasPath and PathStatus answer in the
// same call that set it.
//
// The agent writes its object's transform only while the object has no Rigidbody or a kinematic
// one: a dynamic body belongs to the physics world, and the agent then follows the body instead
// (as it does whenever other code moves the transform), taking the mesh point nearest to it.
#include <cstdint>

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
  float speed = 3.5f;        // top speed, m/s
  float angularSpeed = 120;  // degrees/s the object turns towards its velocity
  float acceleration = 8;    // m/s², speeding up and braking
  float radius = 0.5f;       // for avoiding other agents
  float height = 2;
  float baseOffset = 0;         // the object's pivot stands this far above the mesh
  int areaMask = kNavAllAreas;  // areas it may walk (bit 1 << area)
  bool updatePosition = true;   // write the position into the transform
  bool updateRotation = true;   // turn the transform towards the velocity

  // Stands on the current mesh and is steered by the crowd.
  bool IsOnNavMesh() const { return crowdIndex_ >= 0; }

  // Plans a path to the mesh point nearest `target` (within the mesh's query extents) and follows
  // it; a partial path ends at the reachable point nearest the target. False, and the agent keeps
  // no path, when it is off the mesh or nothing of the mesh is near the target.
  bool SetDestination(Vec3 target);
  // The projected point of the last accepted destination.
  Vec3 Destination() const { return destination_; }
  bool HasPath() const { return hasPath_; }
  // Of the current path; Invalid with none. The mesh changing in place plans every path again,
  // so a path that an obstacle cut becomes Partial.
  NavPathStatus PathStatus() const { return pathStatus_; }

  // A path from where the agent stands, on its areas, without following it.
  bool CalculatePath(Vec3 target, NavPath& path) const;
  // Follows `path` (from CalculatePath on the current mesh, since when the mesh has not changed).
  // False, and the agent's path is left as it was, when the path is invalid, belongs to another
  // mesh or version of it, or does not pass where the agent stands.
  bool SetPath(const NavPath& path);
  // Forgets the path and destination; the agent brakes to a stop.
  void ResetPath();

  // Stopped agents brake and hold their position but keep their path; resuming goes on along it.
  bool IsStopped() const { return stopped_; }
  void SetStopped(bool stopped);

  // World velocity (m/s) of the last step; zero off the mesh.
  Vec3 Velocity() const { return velocity_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;

  NavigationWorld* world_ = nullptr;  // while registered
  int crowdIndex_ = -1;
  Vec3 destination_;
  bool hasPath_ = false;
  NavPathStatus pathStatus_ = NavPathStatus::Invalid;
  bool stopped_ = false;
  bool warnedOffMesh_ = false;
  Vec3 velocity_;
  Vec3 meshPosition_;  // on the mesh, as of the last step
  Vec3 lastWritten_;   // the transform position the agent last wrote or followed
  // What the crowd was last told, to push changes only.
  struct Pushed {
    float maxSpeed = -1, acceleration = -1, radius = -1, height = -1;
    int filter = -1;
  } pushed_;
};

}  // namespace Ember
