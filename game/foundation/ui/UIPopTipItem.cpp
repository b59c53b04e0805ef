/*
 * Moves one pop-up tip through its owner's step list by restarting three tweens, and writes its
 * content to the label. Reset snaps the item to step 0, and each Step animates it to the next
 * entry. Update counts the time spent at the current step while isActive is set, and calls Out
 * once that step's stay time is over. Out starts the fade and tells the owner to retire its oldest
 * item. All of this reads the owner's stepInfos, so without an owner nothing moves.
 */
#include "game/foundation/ui/UIPopTipItem.h"

#include <fmt/format.h>

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Label.h"
#include "game/foundation/tween/TweenAlpha.h"
#include "game/foundation/tween/TweenPosition.h"
#include "game/foundation/tween/TweenScale.h"

namespace Vesmark {

namespace {

// Restarts a two-state tween from `from`, animating to `to` over `seconds`.
template <typename T, typename V>
void Animate(T* tween, V from, V to, float seconds) {
  // A template may lack one of the tweens; the others still run.
  if (!tween) return;
  tween->valueOut = from;
  tween->valueIn = to;
  tween->timeIn = seconds;
  tween->ForceIn();
}

Ember::Vec3 Uniform(float s) { return {s, s, s}; }
Ember::Vec3 Offset(Ember::Vec2 p) { return {p.x, p.y, 0}; }

}  // namespace

void UIPopTipItem::Fields(Ember::FieldList<UIPopTipItem>& f) {
  f.Add("text", &UIPopTipItem::text);
  f.Add("audioIn", &UIPopTipItem::audioIn);
  f.Add("tweenAlpha", &UIPopTipItem::tweenAlpha);
  f.Add("tweenScale", &UIPopTipItem::tweenScale);
  f.Add("tweenPosition", &UIPopTipItem::tweenPosition);
}

void UIPopTipItem::Awake() {
  Ember::GameObject& o = GetGameObject();
  if (!tweenAlpha) tweenAlpha = o.GetComponent<TweenAlpha>();
  if (!tweenScale) tweenScale = o.GetComponent<TweenScale>();
  if (!tweenPosition) tweenPosition = o.GetComponent<TweenPosition>();
  // The owner is looked up only here, so the item has to be under its tip area before Awake runs,
  // unless popTip is already set.
  if (!popTip && o.Parent()) popTip = o.Parent()->GetComponent<UIPopTip>();
}

UIPopTip* UIPopTipItem::Owner() { return popTip.Get(); }

void UIPopTipItem::Value(std::any v) {
  value = std::move(v);
  RefreshContent();
}

void UIPopTipItem::Type(PopTipType t) {
  type = t;
  RefreshContent();
}

// Runs after either setter, so their order does not matter. When a text tip is reused for level 3,
// Type(Level) still finds the old PopTipText and leaves the label; Value then writes "LEVEL 3
// STARTS".
void UIPopTipItem::RefreshContent() {
  Ember::Label* label = text.Get();
  if (!label) return;
  // A value of another kind than the type says leaves the label as it is, like None.
  if (type == PopTipType::PureText) {
    if (const auto* t = std::any_cast<PopTipText>(&value)) label->SetText(t->text);
  } else if (type == PopTipType::Level) {
    if (const auto* l = std::any_cast<PopTipLevel>(&value)) label->SetText(fmt::format("LEVEL {} STARTS", l->level));
  }
}

void UIPopTipItem::Reset() {
  UIPopTip* owner = Owner();
  if (!owner || owner->stepInfos.empty()) return;
  const UIPopTip::StepInfo& first = owner->stepInfos.front();
  // Equal ends and zero seconds turn the tween into a jump.
  Animate(tweenAlpha.Get(), first.alpha, first.alpha, 0.0f);
  Animate(tweenPosition.Get(), Offset(first.offset), Offset(first.offset), 0.0f);
  Animate(tweenScale.Get(), Uniform(0), Uniform(0), 0.0f);
  step = 0;
}

void UIPopTipItem::Step() {
  UIPopTip* owner = Owner();
  // The last step has no next one; the stack retires an item there rather than stepping it.
  if (!owner || step < 0 || step >= owner->LastStep()) return;
  // The guard keeps step + 1 inside the list: with four steps, step 2 still moves to 3, and step 3
  // returns.
  const UIPopTip::StepInfo& from = owner->stepInfos[static_cast<std::size_t>(step)];
  const UIPopTip::StepInfo& to = owner->stepInfos[static_cast<std::size_t>(step) + 1];
  Animate(tweenAlpha.Get(), from.alpha, to.alpha, owner->timeStep);
  Animate(tweenPosition.Get(), Offset(from.offset), Offset(to.offset), owner->timeStep);
  Animate(tweenScale.Get(), Uniform(from.scale), Uniform(to.scale), owner->timeStep);
  step += 1;
  // Counting restarts as the animation starts, so timeStep is part of the stay: a stayTime of 2
  // with a timeStep of 0.5 leaves 1.5 seconds at rest.
  stayTimer = 0;
}

void UIPopTipItem::Out() {
  UIPopTip* owner = Owner();
  if (!owner || step < 0 || step > owner->LastStep()) return;
  const UIPopTip::StepInfo& here = owner->stepInfos[static_cast<std::size_t>(step)];
  Animate(tweenAlpha.Get(), here.alpha, 0.0f, owner->timeStep);
  Animate(tweenScale.Get(), Uniform(here.scale), Uniform(here.scale * 0.5f), owner->timeStep);
  step = owner->LastStep() - 1;
  isActive = false;
  // The call names no item, so it relies on this one being the oldest shown.
  owner->RetireOldest();
}

void UIPopTipItem::Update() {
  if (!isActive) return;
  UIPopTip* owner = Owner();
  if (!owner || step < 0 || step > owner->LastStep()) return;
  stayTimer += GetEngine().GetTime().DeltaTime();
  if (stayTimer > owner->stepInfos[static_cast<std::size_t>(step)].stayTime) Out();
}

}  // namespace Vesmark
