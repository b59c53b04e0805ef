/*
 * Passes an agent's requests on to the NavigationWorld it is registered with, which does the
 * planning and path following. Enabling the component registers it; disabling or destroying it
 * unregisters it. The path calls need world_: without it they report failure, and ResetPath clears
 * just the agent's own fields.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/object/GameObject.h"

namespace Ember {

void NavMeshAgent::Fields(FieldList<NavMeshAgent>& f) {
  f.Add("speed", &NavMeshAgent::speed);
  f.Add("angularSpeed", &NavMeshAgent::angularSpeed);
  f.Add("acceleration", &NavMeshAgent::acceleration);
  f.Add("radius", &NavMeshAgent::radius);
  f.Add("height", &NavMeshAgent::height);
  f.Add("baseOffset", &NavMeshAgent::baseOffset);
  f.Add("areaMask", &NavMeshAgent::areaMask);
  f.Add("updatePosition", &NavMeshAgent::updatePosition);
  f.Add("updateRotation", &NavMeshAgent::updateRotation);
}

NavMeshAgent::~NavMeshAgent() {
  if (world_) world_->Unregister(*this);
}

void NavMeshAgent::OnEnable() { GetEngine().GetModule<NavigationWorld>().Register(*this); }

void NavMeshAgent::OnDisable() {
  if (world_) world_->Unregister(*this);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!world_ || !IsOnNavMesh()) return false;
  return world_->PlanTo(*this, target);
}

bool NavMeshAgent::CalculatePath(Vec3 target, NavPath& path) const {
  if (!world_) {
    // Cleared so that the caller does not go on reading a path left from an earlier query.
    path.Clear();
    return false;
  }
  return world_->PathFromAgent(*this, target, path);
}

bool NavMeshAgent::SetPath(const NavPath& path) { return world_ && world_->FollowPath(*this, path); }

void NavMeshAgent::ResetPath() {
  if (world_) world_->ClearPath(*this);
  // Reset here as well as in the world, so an unregistered agent also reports no path.
  hasPath_ = false;
  pathStatus_ = NavPathStatus::Invalid;
}

void NavMeshAgent::SetStopped(bool stopped) { stopped_ = stopped; }

}  // namespace Ember
