#pragma once
// The engine's navigation: the current navigation mesh, the queries on it, and the crowd that
// moves every NavMeshAgent.
//
// Agents step once per frame, in the Tweens stage (after Update and the routines, before
// LateUpdate), by the frame's scaled delta: game code that sets a destination in Update sees the
// agent start within the same frame, cameras following in LateUpdate see where it went, and a
// time scale of 0 freezes every agent where it stands. A long frame is cut into steps of at most
// 1/30 s so avoidance behaves as it does at a steady rate.
//
// When the current mesh changes in place (a surface updated, obstacles flushed) every agent is
// anchored again: one whose ground is gone is moved to the nearest point still on the mesh, and
// every path is planned again, so a path an obstacle now blocks reads Partial.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshTypes.h"
#include "engine/runtime/Engine.h"

namespace Ember {

class NavMeshAgent;

class NavigationWorld : public EngineModule {
 public:
  explicit NavigationWorld(Engine& engine);
  ~NavigationWorld() override;
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  // The running engine's navigation (made on first use); none without a running engine.
  static NavigationWorld* Current();

  // The mesh queries and agents use; none until a surface is built or a mesh is set.
  NavMeshData* Mesh() const { return mesh_.get(); }
  // Makes `mesh` current. Agents are placed on it where they stand and plan again to their
  // destinations; a null mesh takes them all off.
  void SetMesh(std::shared_ptr<NavMeshData> mesh);
  // Takes `mesh` away if it is the current one (its surface was disabled or destroyed).
  void ClearMesh(const NavMeshData* mesh);
  // The current mesh changed in place: applies queued obstacle changes, then anchors every agent
  // again and plans its path again (see the header comment). Step does this by itself when it
  // sees the mesh's version move; callers that query agents in the same frame call it at once.
  void MeshChanged();

  // The nearest mesh point on `areaMask`'s areas within `maxDistance` of `point`.
  std::optional<NavMeshHit> SamplePosition(Vec3 point, float maxDistance, int areaMask = kNavAllAreas) const;
  bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavPath& path) const;

  // Moves every agent by `dt` scaled seconds; the frame does this once per frame.
  void Step(float dt);

  int AgentCount() const { return static_cast<int>(agents_.size()); }
  int AgentsOnMesh() const;
  // How far an agent cut off by a change is moved back at most (metres).
  static constexpr float kMaxRepairDistance = 50;

  struct Crowd;

 private:
  friend class NavMeshAgent;

  // NavMeshAgent's side.
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  bool PlanTo(NavMeshAgent& agent, Vec3 target);
  bool FollowPath(NavMeshAgent& agent, const NavPath& path);
  void ClearPath(NavMeshAgent& agent);
  bool PathFromAgent(const NavMeshAgent& agent, Vec3 target, NavPath& path) const;

  void ResetCrowd(int capacity);
  bool TryPlace(NavMeshAgent& agent, Vec3 near, float searchDistance);
  void RemoveFromCrowd(NavMeshAgent& agent);
  // Puts a crowd agent at a mesh point on `polygon`, with no path.
  void Anchor(NavMeshAgent& agent, std::uint32_t polygon, Vec3 onMesh);
  void Repair(NavMeshAgent& agent);
  void FollowTransform(NavMeshAgent& agent);
  void TakePlaceOfTransform(NavMeshAgent& agent);
  void SyncParameters(NavMeshAgent& agent);
  void ReadBack(NavMeshAgent& agent, float dt);
  int FilterFor(int areaMask);

  Engine& engine_;
  int systemId_ = 0;
  std::shared_ptr<NavMeshData> mesh_;
  std::uint64_t seenVersion_ = 0;
  std::vector<NavMeshAgent*> agents_;  // registered in OnEnable, removed in OnDisable
  std::unique_ptr<Crowd> crowd_;
};

}  // namespace Ember
