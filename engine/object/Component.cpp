/*
 * Forwards a component's requests through its GameObject: transform, name and engine come from the
 * object, while delayed calls and routines go to the engine's scheduler, mostly with this
 * component passed as their owner. No timer is held here, and the forwarding calls need
 * gameObject_ to be set.
 */
#include "engine/object/Component.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

namespace Ember {

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }
Engine& Component::GetEngine() const { return gameObject_->GetEngine(); }
const std::string& Component::Name() const { return gameObject_->Name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before the component is attached only the flag changes; there is no engine to tell yet.
  if (gameObject_) GetEngine().EnableChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && gameObject_->ActiveInHierarchy(); }

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> fn) {
  GetEngine().GetScheduler().Invoke(*this, std::move(name), delaySeconds, -1, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> fn) {
  // A negative interval becomes 0, so it cannot be mistaken for the -1 that Invoke passes for a
  // single call.
  GetEngine().GetScheduler().Invoke(*this, std::move(name), delaySeconds, repeatSeconds < 0 ? 0 : repeatSeconds,
                                    std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { GetEngine().GetScheduler().CancelInvoke(*this, name); }
void Component::CancelInvoke() { GetEngine().GetScheduler().CancelAllInvokes(*this); }
bool Component::IsInvoking(std::string_view name) const { return GetEngine().GetScheduler().IsInvoking(*this, name); }
bool Component::IsInvoking() const { return GetEngine().GetScheduler().IsInvoking(*this); }

RoutineHandle Component::StartCoroutine(Routine routine) {
  return GetEngine().GetScheduler().Start(*this, std::move(routine));
}
// The handle alone picks the routine; this component is not passed along.
void Component::StopCoroutine(const RoutineHandle& handle) { GetEngine().GetScheduler().Stop(handle); }
void Component::StopAllCoroutines() { GetEngine().GetScheduler().StopAll(*this); }

}  // namespace Ember
