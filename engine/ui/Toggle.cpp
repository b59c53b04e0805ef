/*
 * Flips a switch on click or submit and keeps the switches of a group exclusive. A toggle's Set
 * consults its group, which calls back into Set on the others to turn them off; the early return
 * for an unchanged state ends that recursion. The group holds plain pointers, so toggles register
 * when enabled and leave when disabled.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/ToggleGroup.h"

namespace Ember {

// ---- Toggle ------------------------------------------------------------------------------------

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  // Stored before the group is asked: the others then find a toggle on and may go off. If this was
  // the last one on and switching off is not allowed, the state is put back to on.
  isOn_ = on;
  ToggleGroup* group = group_.Get();
  if (group && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    if (isOn_ || (!group->AnyTogglesOn() && !group->allowSwitchOff)) {
      isOn_ = true;
      group->NotifyToggleOn(*this, notify);
    }
  }
  ShowCheckMark();
  // A refused "off" leaves isOn_ different from the request, so no event is raised.
  if (notify && isOn_ == on) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowCheckMark() {
  if (Graphic* g = graphic.Get()) {
    Color tint = g->Tint();
    tint.a = isOn_ ? 1.0f : 0.0f;
    g->SetTint(tint);
  }
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(*this);
  group_ = group;
  if (group && IsActiveAndEnabled()) {
    group->RegisterToggle(*this);
    if (isOn_) group->NotifyToggleOn(*this);
  }
}

// An authored isOn is written straight to the field, so the check mark has to be brought in line
// here.
void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* group = group_.Get()) group->RegisterToggle(*this);
  ShowCheckMark();
}

void Toggle::OnDisable() {
  if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(*this);
  Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnSubmit(BaseEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

// ---- ToggleGroup -------------------------------------------------------------------------------

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  // The order of registration decides which toggle EnsureValidState keeps, and a repeated call
  // does not add a second entry.
  if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.push_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) { std::erase(toggles_, &toggle); }

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  // A copy: a listener may move toggles between groups.
  std::vector<Toggle*> toggles = toggles_;
  for (Toggle* other : toggles) {
    if (other == &toggle || !other->IsAlive()) continue;
    if (notify)
      other->SetIsOn(false);
    else
      other->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : toggles_)
    if (t->IsOn()) on.push_back(t);
  return on;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
  for (Toggle* t : toggles_)
    if (t->IsOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool old = allowSwitchOff;
  // Without lifting the rule, Set would turn the last toggle back on. The list is copied because
  // listeners may change it.
  allowSwitchOff = true;
  std::vector<Toggle*> toggles = toggles_;
  for (Toggle* t : toggles) t->Set(false, notify);
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
    Toggle* first = toggles_.front();
    first->SetIsOn(true);
    NotifyToggleOn(*first);
  }
  // Taken after a toggle may have been turned on. With the first and third on, the third goes off;
  // the first being on, the rule does not refuse it.
  std::vector<Toggle*> on = ActiveToggles();
  for (std::size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

void ToggleGroup::OnEnable() { EnsureValidState(); }

void ToggleGroup::Start() { EnsureValidState(); }

}  // namespace Ember
