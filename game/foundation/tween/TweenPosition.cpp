/*
 * Moves the object by offsets from the position it had in Awake. Read and Write choose the same
 * kind of position, a RectTransform's anchored one before local or world, so originValue and the
 * written result stay comparable. Changing local after Awake would mix the two spaces.
 */
#include "game/foundation/tween/TweenPosition.h"

#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/tween/TweenFields.h"

namespace Vesmark {

void TweenPosition::Fields(Ember::FieldList<TweenPosition>& f) {
  AddTweenFields(f);
  f.Add("x", &TweenPosition::x);
  f.Add("y", &TweenPosition::y);
  f.Add("z", &TweenPosition::z);
  f.Add("local", &TweenPosition::local);
  f.Add("startState", &TweenPosition::startState);
  AddActivationFields(f);
  f.Add("ignoreTimeScale", &TweenPosition::ignoreTimeScale);
}

TweenPosition::TweenPosition()
    : TwoStateTween({.guard = true,
                     .activateOnAnyChange = true,
                     .start = TweenRules::Start::FirstFrame,
                     .in = TweenRules::InCompletion::ListThenTrigger,
                     .out = TweenRules::OutCompletion::ListThenDestroyDeactivate}) {}

void TweenPosition::Awake() {
  // Recorded before the base Awake, so a write made there already has its origin.
  originValue = Read();
  TwoStateTween::Awake();
}

Ember::Vec3 TweenPosition::Read() const {
  if (auto* rect = GetGameObject().GetComponent<Ember::RectTransform>()) {
    Ember::Vec2 p = rect->AnchoredPosition();
    // An anchored position has two axes, so z has no effect on a RectTransform.
    return {p.x, p.y, 0};
  }
  return local ? GetTransform().LocalPosition() : GetTransform().Position();
}

void TweenPosition::Write(const Ember::Vec3& v) {
  // Starting from the current position lets other code move the axes that are switched off. An
  // animated axis is set from the origin: 100 with an offset of 20 gives 120, wherever it is now.
  Ember::Vec3 p = Read();
  if (x) p.x = originValue.x + v.x;
  if (y) p.y = originValue.y + v.y;
  if (z) p.z = originValue.z + v.z;
  if (auto* rect = GetGameObject().GetComponent<Ember::RectTransform>()) {
    rect->SetAnchoredPosition({p.x, p.y});
  } else if (local) {
    GetTransform().SetLocalPosition(p);
  } else {
    GetTransform().SetPosition(p);
  }
}

}  // namespace Vesmark
