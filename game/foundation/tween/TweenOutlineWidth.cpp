/*
 * Writes the two-state tween's value to an outline's width and switches the outline on and off
 * around the animation. OnStateChange enables it, Write sets the width, and CompleteOut does the
 * closing work. All three get the outline from FindOutline, which searches again when none is
 * held, and do without it if there is none.
 */
#include "game/foundation/tween/TweenOutlineWidth.h"

#include "engine/render/Outline.h"
#include "game/foundation/tween/TweenFields.h"

namespace Vesmark {

void TweenOutlineWidth::Fields(Ember::FieldList<TweenOutlineWidth>& f) {
  AddValueFields(f);
  AddTimeAndEaseFields(f);
  f.Add("startState", &TweenOutlineWidth::startState);
  f.Add("enableWhenIn", &TweenOutlineWidth::enableWhenIn);
  f.Add("disableWhenOut", &TweenOutlineWidth::disableWhenOut);
  f.Add("disactiveWhenOut", &TweenOutlineWidth::disactiveWhenOut);
  f.Add("triggerOutWhenInComplete", &TweenOutlineWidth::triggerOutWhenInComplete);
}

TweenOutlineWidth::TweenOutlineWidth()
    : TwoStateTween({.guard = true,
                     .jumpWhenInactive = true,
                     .delays = false,
                     .followsTimeScale = true,
                     .externalDuration = true,
                     .start = TweenRules::Start::FirstFrameUnlessSet,
                     .in = TweenRules::InCompletion::TriggerThenList,
                     .out = TweenRules::OutCompletion::ListOnly}) {
  valueIn = 1;
  valueOut = 0;
}

Ember::Outline* TweenOutlineWidth::FindOutline() {
  if (!outline_) outline_ = GetGameObject().GetComponent<Ember::Outline>();
  return outline_.Get();
}

void TweenOutlineWidth::Write(const float& v) {
  if (Ember::Outline* o = FindOutline()) o->width = v;
}

// The direction is ignored because an Out needs the outline enabled too, to show its width
// changing.
void TweenOutlineWidth::OnStateChange(bool) {
  if (!enableWhenIn) return;
  if (Ember::Outline* o = FindOutline()) o->SetEnabled(true);
}

// The base version is not called, so what happens at the end of an Out is decided here. Handlers
// run first and still find the outline as the animation left it.
void TweenOutlineWidth::CompleteOut() {
  state = false;
  onOutComplete.Invoke();
  // A handler may have destroyed this component or its object.
  if (!IsAlive()) return;
  if (disableWhenOut)
    if (Ember::Outline* o = FindOutline()) o->SetEnabled(false);
  if (disactiveWhenOut) GetGameObject().SetActive(false);
}

}  // namespace Vesmark
