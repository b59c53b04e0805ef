#pragma once
// The engine's navigation: the current navigation mesh, the queries on it, and the crowd that
// moves every NavMeshAgent.
//
// Agents step once per frame, in the Tweens stage (after Update and the routines, before
// LateUpdate), by the frame's scaled delta: game code that sets a destination in Update sees the
// agent start within the same frame, cameras following in LateUpdate see where it went, and a
// time scale of 0 freezes every agent where it stands. A long frame is cut into steps of at most
// 1/30 s so avoidance behaves as it does at a steady rate.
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
  const std::shared_ptr<NavMeshData>& SharedMesh() const { return mesh_; }
  // Makes `mesh` current. Agents are placed on it where they stand and plan again to their
  // destinations; a null mesh takes them all off.
  void SetMesh(std::shared_ptr<NavMeshData> mesh);
  // Takes `mesh` away if it is the current one (its surface was disabled or destroyed).
  void ClearMesh(const NavMeshData* mesh);
  // The current mesh changed in place (obstacles, rebuilt tiles): agents left off it are moved to
  // the nearest point that is still on it, and every agent plans its path again.
  void MeshChanged();

  std::optional<NavMeshHit> SamplePosition(Vec3 point, float maxDistance, int areaMask = kNavAllAreas) const;
  bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavPath& path) const;

  // Cost per metre of walking an area (at least 1), for every query and agent.
  void SetAreaCost(int area, float cost);
  float AreaCost(int area) const;

  // Moves every agent by `dt` scaled seconds; the frame does this once per frame.
  void Step(float dt);
  // Steps run so far (a stamp for per-step caches).
  std::uint64_t StepCount() const { return stepCount_; }

  int AgentCount() const { return static_cast<int>(agents_.size()); }
  int AgentsOnMesh() const;

  struct Crowd;

 private:
  friend class NavMeshAgent;

  // NavMeshAgent's side.
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  bool RequestDestination(NavMeshAgent& agent, Vec3 target);
  bool FollowPath(NavMeshAgent& agent, const NavPath& path);
  void ClearPath(NavMeshAgent& agent);
  bool WarpAgent(NavMeshAgent& agent, Vec3 position);
  float ComputeRemainingDistance(const NavMeshAgent& agent) const;
  Vec3 AgentPosition(const NavMeshAgent& agent) const;

  void EnsureCrowd();
  void ResetCrowd();
  bool TryPlace(NavMeshAgent& agent);
  void RemoveFromCrowd(NavMeshAgent& agent);
  bool AddToCrowd(NavMeshAgent& agent, Vec3 onMesh);
  void Teleport(NavMeshAgent& agent, Vec3 onMesh, bool keepDestination);
  bool Repair(NavMeshAgent& agent);
  void Request(NavMeshAgent& agent);
  void SyncParameters(NavMeshAgent& agent);
  void ReadBack(NavMeshAgent& agent, float dt);
  int FilterFor(int areaMask);

  Engine& engine_;
  int systemId_ = 0;
  std::shared_ptr<NavMeshData> mesh_;
  std::vector<NavMeshAgent*> agents_;  // registered in OnEnable, removed in OnDisable
  std::unique_ptr<Crowd> crowd_;
  std::array<float, kNavAreaCount> areaCosts_;
  std::uint64_t stepCount_ = 0;
};

}  // namespace Ember
