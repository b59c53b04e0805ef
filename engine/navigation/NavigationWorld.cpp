/*
 * Moves agents over the current mesh by keeping a Detour crowd agent in step with each
 * NavMeshAgent that stands on it. In a step, mesh changes come first, then transforms and settings
 * go into the crowd, the crowd advances, and position, velocity and facing are read back.
 * crowdIndex_ links the two sides: -1 means off the mesh, and an index counts only for the crowd
 * that issued it. Paths are planned on the mesh and written straight into the agent's corridor.
 * destination_ outlives the path, so an agent can plan again after a new crowd, a changed mesh or
 * a jump.
 */
#include "engine/navigation/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathQueue.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace Ember {

namespace {

constexpr float kMaxStep = 1.0f / 30.0f;
constexpr float kMaxAgentRadius = 5;  // the crowd's neighbour grid is sized for this
constexpr int kInitialCapacity = 64;
// The crowd's corridors hold this many polygons (dtCrowd's own limit is 256); a longer path is
// followed as far as it fits and the crowd plans the rest on the way.
constexpr int kMaxCorridorPolygons = 255;
// A transform farther than this from where the agent left it was moved by other code: the agent
// takes the new place.
constexpr float kMovedThreshold = 1e-3f;
// Up to this far a followed move slides the agent along the mesh and keeps its path; beyond, the
// agent is placed again and plans again.
constexpr float kSlideDistance = 2;
// Below this speed (m/s) an agent keeps its facing.
constexpr float kTurnSpeed = 0.2f;
constexpr unsigned char kUpdateFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;

Vec3 ToVec(const float* f) { return {f[0], f[1], f[2]}; }

// Memory from dtAllocCrowd has to go back through dtFreeCrowd, not delete.
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// The agent writes its transform unless a dynamic body owns it.
bool Drives(const NavMeshAgent& agent) {
  if (!agent.updatePosition) return false;
  const Rigidbody* body = agent.GetGameObject().GetComponent<Rigidbody>();
  // A disabled or kinematic body does not move the object by simulation, so the agent may still
  // write the transform.
  return !body || !body->IsActiveAndEnabled() || body->isKinematic;
}

}  // namespace

// The masks sit beside the crowd because their indices name filter slots inside that dtCrowd; a
// new crowd starts with an empty list.
struct NavigationWorld::Crowd {
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  int capacity = 0;
  std::vector<int> filterMasks;  // index = crowd filter type
  bool warnedFilters = false;
};

NavigationWorld::NavigationWorld(Engine& engine) : engine_(engine) {
  systemId_ = engine.AddSystem(FrameStage::Tweens, "NavigationWorld.Step",
                               [this] { Step(static_cast<float>(engine_.GetTime().DeltaTime())); });
}

// Agents can outlive the world, so each loses its pointer and index here and cannot call back into
// it.
NavigationWorld::~NavigationWorld() {
  for (NavMeshAgent* a : agents_) {
    a->world_ = nullptr;
    a->crowdIndex_ = -1;
  }
}

NavigationWorld* NavigationWorld::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->GetModule<NavigationWorld>() : nullptr;
}

int NavigationWorld::AgentsOnMesh() const {
  return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](auto* a) { return a->IsOnNavMesh(); }));
}

std::optional<NavMeshHit> NavigationWorld::SamplePosition(Vec3 point, float maxDistance, int areaMask) const {
  if (!mesh_) return std::nullopt;
  return mesh_->SamplePosition(point, maxDistance, areaMask);
}

bool NavigationWorld::CalculatePath(Vec3 from, Vec3 to, int areaMask, NavPath& path) const {
  if (!mesh_) {
    // A caller reusing `path` must not see an earlier result after a failed query.
    path.Clear();
    return false;
  }
  return mesh_->CalculatePath(from, to, areaMask, path);
}

void NavigationWorld::SetMesh(std::shared_ptr<NavMeshData> mesh) {
  mesh_ = std::move(mesh);
  // Noted now so the next Step does not take the new mesh for a changed one and anchor everyone
  // twice.
  seenVersion_ = mesh_ ? mesh_->Version() : 0;
  const int needed = static_cast<int>(agents_.size());
  // Doubles until every registered agent fits: 150 agents take 64 to 128 to 256.
  int capacity = kInitialCapacity;
  while (capacity < needed) capacity *= 2;
  ResetCrowd(capacity);
}

void NavigationWorld::ClearMesh(const NavMeshData* mesh) {
  if (mesh && mesh_.get() == mesh) SetMesh(nullptr);
}

// Replaces the crowd, whose size is fixed at init. It notes where each agent stands while the old
// indices still count, drops the old crowd, then places each agent and plans again. hasPath_ and
// destination_ stay untouched until that last loop, which reads them to know who was going where.
// Without a mesh it stops after taking all agents off.
void NavigationWorld::ResetCrowd(int capacity) {
  struct Kept {
    NavMeshAgent* agent;
    Vec3 where;
  };
  std::vector<Kept> kept;
  kept.reserve(agents_.size());
  for (NavMeshAgent* a : agents_) {
    // An agent off the mesh is looked for at its transform lowered by baseOffset: a transform at
    // height 1.5 with an offset of 0.5 searches around 1.0.
    Vec3 where = a->IsOnNavMesh() ? a->meshPosition_ : a->GetTransform().Position() - Vec3{0, a->baseOffset, 0};
    a->crowdIndex_ = -1;
    a->pushed_ = {};
    kept.push_back({a, where});
  }
  crowd_.reset();
  auto dropAll = [this] {
    for (NavMeshAgent* a : agents_) {
      a->hasPath_ = false;
      a->pathStatus_ = NavPathStatus::Invalid;
      a->velocity_ = {};
    }
  };
  if (!mesh_) {
    dropAll();
    return;
  }
  crowd_ = std::make_unique<Crowd>();
  crowd_->crowd.reset(dtAllocCrowd());
  crowd_->capacity = capacity;
  if (!crowd_->crowd || !crowd_->crowd->init(capacity, kMaxAgentRadius, mesh_->DetourMesh())) {
    Log::Error("navigation: the crowd could not be set up; agents stay off the mesh");
    crowd_.reset();
    dropAll();
    return;
  }
  // Detour's default avoidance samples 65 velocities per agent; 22 (five directions, two rings,
  // two refinements) halve the cost of a crowd step of 300 and still steer agents round each
  // other (NavigationBench, NavMeshAgentTest).
  dtObstacleAvoidanceParams avoidance = *crowd_->crowd->getObstacleAvoidanceParams(0);
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  crowd_->crowd->setObstacleAvoidanceParams(0, &avoidance);
  for (const Kept& k : kept) {
    // Copied before TryPlace, which drops the path through Anchor. The flags are cleared here as
    // well, so an agent that finds no ground is not left claiming a path.
    const bool hadPath = k.agent->hasPath_;
    const Vec3 destination = k.agent->destination_;
    k.agent->hasPath_ = false;
    k.agent->pathStatus_ = NavPathStatus::Invalid;
    if (TryPlace(*k.agent, k.where, mesh_->QueryExtents().y) && hadPath) PlanTo(*k.agent, destination);
  }
}

// Gives the crowd filter slot for an area mask, filling a new one the first time a mask is seen.
// Slots are not released while the crowd lives, so masks used earlier still count towards the
// limit; past it, agents share slot 0. Needs both a mesh and a crowd.
int NavigationWorld::FilterFor(int areaMask) {
  auto& masks = crowd_->filterMasks;
  for (std::size_t i = 0; i < masks.size(); ++i)
    if (masks[i] == areaMask) return static_cast<int>(i);
  if (static_cast<int>(masks.size()) >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
    if (!crowd_->warnedFilters)
      Log::Warningf("navigation: more than {} different agent area masks; mask {} walks with mask {}",
                    DT_CROWD_MAX_QUERY_FILTER_TYPE, areaMask, masks[0]);
    crowd_->warnedFilters = true;
    return 0;
  }
  masks.push_back(areaMask);
  const int index = static_cast<int>(masks.size()) - 1;
  mesh_->FillFilter(*crowd_->crowd->getEditableFilter(index), areaMask);
  return index;
}

// Puts a registered agent on the mesh near a point and leaves it without a path; false means no
// ground its areas allow was found in the box, or there is no crowd. The agent must already be in
// agents_, because a full crowd is rebuilt from that list.
bool NavigationWorld::TryPlace(NavMeshAgent& agent, Vec3 near, float searchDistance) {
  if (!crowd_) return false;
  const float r = std::max(searchDistance, 0.01f);
  auto nearest = mesh_->FindNearest(near, {r, r, r}, agent.areaMask);
  if (!nearest) return false;
  dtCrowdAgentParams params{};
  params.radius = std::clamp(agent.radius, 0.05f, kMaxAgentRadius);
  params.height = std::max(agent.height, 0.1f);
  params.maxAcceleration = std::max(agent.acceleration, 0.0f);
  // A stopped agent stays in the crowd with a top speed of 0, so the others still steer round it.
  params.maxSpeed = agent.stopped_ ? 0 : std::max(agent.speed, 0.0f);
  // Both ranges grow with the agent: a radius of 0.5 looks 6 m around for neighbours and 15 m
  // ahead for shortcuts. SyncParameters uses the same factors and must stay in line.
  params.collisionQueryRange = params.radius * 12;
  params.pathOptimizationRange = params.radius * 30;
  params.separationWeight = 0;
  params.updateFlags = agent.stopped_ ? kUpdateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE : kUpdateFlags;
  // The avoidance set that ResetCrowd tuned.
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = static_cast<unsigned char>(FilterFor(agent.areaMask));
  const float p[3] = {nearest->point.x, nearest->point.y, nearest->point.z};
  int index = crowd_->crowd->addAgent(p, &params);
  if (index < 0) {
    // Full: a crowd twice the size takes every registered agent again, this one included.
    ResetCrowd(crowd_->capacity * 2);
    return agent.IsOnNavMesh();
  }
  agent.crowdIndex_ = index;
  // Anchor finds the crowd agent through crowdIndex_, so the index is set first. It then overrides
  // the start polygon addAgent picked with the one found above. pushed_ records what the crowd now
  // holds, for SyncParameters to compare with.
  agent.pushed_ = {params.maxSpeed, params.maxAcceleration, params.radius, params.height, params.queryFilterType};
  Anchor(agent, nearest->polygon, nearest->point);
  agent.warnedOffMesh_ = false;
  return true;
}

// Brings the crowd agent back to the state of a new one: a corridor of one polygon, no neighbours,
// no speed, no target. This also revives an agent the crowd had marked invalid. The path goes too,
// so callers that want to keep it copy hasPath_ and destination_ first and call PlanTo afterwards.
void NavigationWorld::Anchor(NavMeshAgent& agent, std::uint32_t polygon, Vec3 onMesh) {
  dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(agent.crowdIndex_);
  const float p[3] = {onMesh.x, onMesh.y, onMesh.z};
  ag->corridor.reset(polygon, p);
  ag->boundary.reset();
  ag->partial = false;
  ag->topologyOptTime = 0;
  ag->nneis = 0;
  ag->ncorners = 0;
  ag->desiredSpeed = 0;
  dtVcopy(ag->npos, p);
  dtVset(ag->disp, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->vel, 0, 0, 0);
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  ag->targetState = DT_CROWDAGENT_TARGET_NONE;
  ag->targetRef = 0;
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0;
  agent.meshPosition_ = onMesh;
  agent.velocity_ = {};
  agent.hasPath_ = false;
  agent.pathStatus_ = NavPathStatus::Invalid;
}

// Takes the agent off the mesh but leaves it in agents_, so Step keeps trying to place it.
void NavigationWorld::RemoveFromCrowd(NavMeshAgent& agent) {
  if (agent.crowdIndex_ >= 0 && crowd_) crowd_->crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.hasPath_ = false;
  agent.pathStatus_ = NavPathStatus::Invalid;
  agent.velocity_ = {};
}

void NavigationWorld::Register(NavMeshAgent& agent) {
  assert(std::find(agents_.begin(), agents_.end(), &agent) == agents_.end());
  // Listed before TryPlace, since a full crowd is rebuilt from agents_ and would otherwise miss
  // this agent.
  agents_.push_back(&agent);
  agent.world_ = this;
  agent.crowdIndex_ = -1;
  // The starting place counts as written by the agent, so the first step does not see it as a move
  // by other code.
  agent.lastWritten_ = agent.GetTransform().Position();
  if (!mesh_) return;
  if (!TryPlace(agent, agent.lastWritten_ - Vec3{0, agent.baseOffset, 0}, mesh_->QueryExtents().y) &&
      !agent.warnedOffMesh_) {
    Log::Warningf("navigation: agent \"{}\" is not near the navigation mesh; it stays off it until it is",
                  agent.GetGameObject().Path());
    agent.warnedOffMesh_ = true;
  }
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
  RemoveFromCrowd(agent);
  auto it = std::find(agents_.begin(), agents_.end(), &agent);
  if (it != agents_.end()) agents_.erase(it);
  agent.world_ = nullptr;
}

// Plans from the polygon the agent's corridor starts on instead of searching for the nearest, so
// the start agrees with the polygon FollowPath looks for.
bool NavigationWorld::PathFromAgent(const NavMeshAgent& agent, Vec3 target, NavPath& path) const {
  if (!mesh_ || !crowd_ || agent.crowdIndex_ < 0) {
    path.Clear();
    return false;
  }
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
  return mesh_->CalculatePathFrom(ag->corridor.getFirstPoly(), ToVec(ag->npos), target, agent.areaMask, path);
}

bool NavigationWorld::PlanTo(NavMeshAgent& agent, Vec3 target) {
  NavPath path;
  if (!PathFromAgent(agent, target, path) || !FollowPath(agent, path)) {
    ClearPath(agent);
    return false;
  }
  return true;
}

// Loads a ready path into the agent's corridor instead of asking the crowd to plan one. A refused
// path changes nothing; PlanTo is what clears the old one then.
bool NavigationWorld::FollowPath(NavMeshAgent& agent, const NavPath& path) {
  if (!mesh_ || !crowd_ || agent.crowdIndex_ < 0) return false;
  // Polygon references hold for one version of one mesh: a path computed at version 7 is refused
  // once the mesh is at 8.
  if (path.status == NavPathStatus::Invalid || path.mesh_ != mesh_.get() || path.meshVersion_ != mesh_->Version() ||
      path.polygons_.empty() || path.corners.empty())
    return false;
  dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(agent.crowdIndex_);
  const dtPolyRef standing = ag->corridor.getFirstPoly();
  // The corridor has to begin where the agent stands, so a path can be joined midway: on C of A,
  // B, C, D, only C and D are loaded. An agent standing on none of them is refused.
  auto from = std::find(path.polygons_.begin(), path.polygons_.end(), standing);
  if (from == path.polygons_.end()) return false;
  const int count = static_cast<int>(path.polygons_.end() - from);
  const int kept = std::min(count, kMaxCorridorPolygons);
  const Vec3 end = path.corners.back();
  float corridorEnd[3] = {end.x, end.y, end.z};
  // Of 300 polygons, 255 are loaded, and the corridor then ends at the point of the 255th closest
  // to the path's end.
  if (kept < count) {
    const float e[3] = {end.x, end.y, end.z};
    mesh_->DetourQuery()->closestPointOnPoly(*(from + (kept - 1)), e, corridorEnd, nullptr);
  }
  ag->corridor.setCorridor(corridorEnd, &*from, kept);
  ag->boundary.reset();
  ag->partial = path.status == NavPathStatus::Partial;
  // The crowd's target is the end of this path: it plans on only when the corridor was cut short.
  ag->targetRef = path.polygons_.back();
  dtVset(ag->targetPos, end.x, end.y, end.z);
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0;
  // The requested point, not where a partial path stops: when the mesh changes, planning again
  // aims for the real goal and may reach it.
  agent.destination_ = path.target_;
  agent.hasPath_ = true;
  agent.pathStatus_ = path.status;
  return true;
}

// Unlike Anchor, this leaves position and velocity alone, so the agent brakes instead of stopping
// dead.
void NavigationWorld::ClearPath(NavMeshAgent& agent) {
  agent.hasPath_ = false;
  agent.pathStatus_ = NavPathStatus::Invalid;
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->crowd->resetMoveTarget(agent.crowdIndex_);
}

// Anchors an agent again after its mesh changed or the crowd lost it, then plans to its old
// destination. The agent must still have a crowd index. Path, destination and velocity are copied
// first because Anchor wipes or outdates them.
void NavigationWorld::Repair(NavMeshAgent& agent) {
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
  const Vec3 where = ToVec(ag->npos);
  const bool hadPath = agent.hasPath_;
  const Vec3 destination = agent.destination_;
  const Vec3 velocity = ToVec(ag->vel);
  // The nearest point first in a small box (the usual case: the ground is still there), then in
  // growing ones for an agent whose ground an obstacle took.
  std::optional<NavMeshData::Nearest> nearest;
  // The box grows 0.5, 2, 8, 32 and then 50 m, where the cap ends the search. Its height does not
  // drop below the mesh's usual query extent.
  for (float r = 0.5f;; r = std::min(r * 4, kMaxRepairDistance)) {
    nearest = mesh_->FindNearest(where, {r, std::max(r, mesh_->QueryExtents().y), r}, agent.areaMask);
    if (nearest || r >= kMaxRepairDistance) break;
  }
  if (!nearest) {
    Log::Warningf("navigation: agent \"{}\" lost its ground and no mesh is within {} m; it is off the mesh",
                  agent.GetGameObject().Path(), kMaxRepairDistance);
    RemoveFromCrowd(agent);
    return;
  }
  // Within 1 cm the ground counts as unchanged and the velocity is put back; otherwise a mesh
  // change far away would make every walking agent halt and speed up again.
  const bool moved = Vec3::Distance(nearest->point, where) > 0.01f;
  Anchor(agent, nearest->polygon, nearest->point);
  if (!moved) {
    dtCrowdAgent* edit = crowd_->crowd->getEditableAgent(agent.crowdIndex_);
    dtVset(edit->vel, velocity.x, velocity.y, velocity.z);
    agent.velocity_ = velocity;
  }
  if (hadPath) PlanTo(agent, destination);
}

void NavigationWorld::MeshChanged() {
  if (!mesh_) return;
  mesh_->FlushUpdates();
  // Read after the flush, which may itself raise the version; an older number would make the next
  // Step repeat all this.
  seenVersion_ = mesh_->Version();
  if (!crowd_) return;
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    // Agents off the mesh get a try as well, since the change may have brought ground near them.
    if (a.IsOnNavMesh())
      Repair(a);
    else
      TryPlace(a, a.GetTransform().Position() - Vec3{0, a.baseOffset, 0}, mesh_->QueryExtents().y);
  }
}

// Sends settings to the crowd only when they differ from the last ones sent. The limits match
// those in TryPlace and are applied before comparing: a radius of 9 becomes 5 both times and is
// not sent again each step.
void NavigationWorld::SyncParameters(NavMeshAgent& agent) {
  const float radius = std::clamp(agent.radius, 0.05f, kMaxAgentRadius);
  const float height = std::max(agent.height, 0.1f);
  const float maxSpeed = agent.stopped_ ? 0 : std::max(agent.speed, 0.0f);
  const float acceleration = std::max(agent.acceleration, 0.0f);
  const int filter = FilterFor(agent.areaMask);
  NavMeshAgent::Pushed& p = agent.pushed_;
  if (p.maxSpeed == maxSpeed && p.acceleration == acceleration && p.radius == radius && p.height == height &&
      p.filter == filter)
    return;
  // Starts from the crowd's own copy so the fields not set below keep their values.
  dtCrowdAgentParams params = crowd_->crowd->getAgent(agent.crowdIndex_)->params;
  params.radius = radius;
  params.height = height;
  params.maxSpeed = maxSpeed;
  params.maxAcceleration = acceleration;
  params.collisionQueryRange = radius * 12;
  params.pathOptimizationRange = radius * 30;
  // Avoidance samples velocities up to the top speed; a stopped agent has none to sample.
  params.updateFlags = agent.stopped_ ? kUpdateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE : kUpdateFlags;
  params.queryFilterType = static_cast<unsigned char>(filter);
  crowd_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
  p = {maxSpeed, acceleration, radius, height, filter};
}

void NavigationWorld::FollowTransform(NavMeshAgent& agent) {
  // When the agent does not write the transform, a difference between the two is normal and not a
  // jump.
  if (!agent.updatePosition) return;
  const Vec3 now = agent.GetTransform().Position();
  if (Vec3::Distance(now, agent.lastWritten_) <= kMovedThreshold) return;
  TakePlaceOfTransform(agent);
}

// Brings the crowd agent to where the transform is. A short move slides along the mesh and keeps
// the path; a longer one, or a failed slide, anchors the agent and plans again. With no mesh in
// reach the agent leaves the crowd and loses its path.
void NavigationWorld::TakePlaceOfTransform(NavMeshAgent& agent) {
  const Vec3 now = agent.GetTransform().Position();
  agent.lastWritten_ = now;
  const Vec3 wanted = now - Vec3{0, agent.baseOffset, 0};
  dtCrowdAgent* ag = crowd_->crowd->getEditableAgent(agent.crowdIndex_);
  if (Vec3::Distance(wanted, ToVec(ag->npos)) <= kSlideDistance) {
    const float p[3] = {wanted.x, wanted.y, wanted.z};
    if (ag->corridor.movePosition(p, mesh_->DetourQuery(), crowd_->crowd->getFilter(ag->params.queryFilterType))) {
      // The slide may end at a mesh edge short of the wanted point, so the corridor's position is
      // taken, not the transform's.
      dtVcopy(ag->npos, ag->corridor.getPos());
      agent.meshPosition_ = ToVec(ag->npos);
      return;
    }
  }
  const bool hadPath = agent.hasPath_;
  const Vec3 destination = agent.destination_;
  auto nearest = mesh_->FindNearest(wanted, mesh_->QueryExtents(), agent.areaMask);
  if (!nearest) {
    RemoveFromCrowd(agent);
    return;
  }
  Anchor(agent, nearest->polygon, nearest->point);
  if (hadPath) PlanTo(agent, destination);
}

// Copies the crowd's result to the agent and, where the agent drives, to its transform. `dt` is
// the whole frame, not one substep, so the turn limit covers all the movement just made.
void NavigationWorld::ReadBack(NavMeshAgent& agent, float dt) {
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent.crowdIndex_);
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    Repair(agent);
    if (!agent.IsOnNavMesh()) return;
    ag = crowd_->crowd->getAgent(agent.crowdIndex_);
  }
  // The crowd gave up on the target, so the agent stops reporting a path.
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED && agent.hasPath_) {
    agent.hasPath_ = false;
    agent.pathStatus_ = NavPathStatus::Invalid;
  }
  agent.meshPosition_ = ToVec(ag->npos);
  agent.velocity_ = ToVec(ag->vel);
  if (!agent.updatePosition) return;
  if (!Drives(agent)) {
    // A dynamic body has the object: the agent stands where the body is, at rest, and keeps its
    // path for when the body is handed back.
    dtCrowdAgent* edit = crowd_->crowd->getEditableAgent(agent.crowdIndex_);
    dtVset(edit->vel, 0, 0, 0);
    agent.velocity_ = {};
    TakePlaceOfTransform(agent);
    return;
  }
  Transform& t = agent.GetTransform();
  const Vec3 position = agent.meshPosition_ + Vec3{0, agent.baseOffset, 0};
  t.SetPosition(position);
  // Stores what the transform reports, not what was asked for, so rounding on the way is not taken
  // for a move by other code.
  agent.lastWritten_ = t.Position();
  if (!agent.updateRotation) return;
  const Vec3 flat{agent.velocity_.x, 0, agent.velocity_.z};
  // Creeping the last centimetres to a stop says nothing about where the agent is heading.
  if (flat.SqrLength() < kTurnSpeed * kTurnSpeed) return;
  const Vec3 forward = t.Forward();
  // Yaw is measured from +Z towards +X, so facing +X is 90 degrees.
  const float current = std::atan2(forward.x, forward.z) * kRad2Deg;
  const float wanted = std::atan2(flat.x, flat.z) * kRad2Deg;
  // Picks the shorter way round: from 170 to -170 the difference of -340 becomes a turn of 20.
  float delta = std::remainder(wanted - current, 360.0f);
  // At 120 degrees per second, a frame of 0.05 s turns at most 6 degrees.
  const float maxTurn = std::max(agent.angularSpeed, 0.0f) * dt;
  delta = std::clamp(delta, -maxTurn, maxTurn);
  // Built from yaw alone, so any pitch or roll on the object is dropped.
  t.SetRotation(Quat::AngleAxis(current + delta, Vec3::Up()));
}

void NavigationWorld::Step(float dt) {
  // Written as a negation so a NaN delta is turned away along with zero and negative ones.
  if (!mesh_ || !crowd_ || !(dt > 0)) return;
  // The flush stands first so it runs every step; the version test catches changes applied
  // elsewhere since the last look.
  if (mesh_->FlushUpdates() || mesh_->Version() != seenVersion_) MeshChanged();
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (!a.IsOnNavMesh()) {
      TryPlace(a, a.GetTransform().Position() - Vec3{0, a.baseOffset, 0}, mesh_->QueryExtents().y);
      if (!a.IsOnNavMesh()) continue;
    }
    FollowTransform(a);
    // FollowTransform may just have taken the agent off the mesh, and then its index is no longer
    // usable.
    if (a.IsOnNavMesh()) SyncParameters(a);
  }
  // A frame of 0.05 s gives 1.5, rounded up to two steps of 0.025 s. The small subtraction keeps a
  // frame of 1/30 s from becoming two steps through rounding, and the max keeps a tiny one from
  // becoming none.
  const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxStep - 1e-4f)));
  const float h = dt / static_cast<float>(steps);
  for (int s = 0; s < steps; ++s) crowd_->crowd->update(h, nullptr);
  for (std::size_t i = 0; i < agents_.size(); ++i)
    if (agents_[i]->IsOnNavMesh()) ReadBack(*agents_[i], dt);
}

}  // namespace Ember
