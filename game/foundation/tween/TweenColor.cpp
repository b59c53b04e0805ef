/*
 * Writes the two-state tween's colour to a label or image through their common Graphic base. The
 * setters store a new end colour and hand it to the base class's SetValue, and Write finds the
 * target when it holds none.
 */
#include "game/foundation/tween/TweenColor.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/foundation/tween/TweenFields.h"

namespace Vesmark {

void TweenColor::Fields(Ember::FieldList<TweenColor>& f) {
  AddTweenFields(f);
  f.Add("ignoreAlpha", &TweenColor::ignoreAlpha);
  f.Add("startState", &TweenColor::startState);
  AddActivationFields(f);
  f.Add("ignoreTimeScale", &TweenColor::ignoreTimeScale);
}

TweenColor::TweenColor()
    : TwoStateTween({.jumpWhenInactive = true,
                     .start = TweenRules::Start::FirstFrame,
                     .in = TweenRules::InCompletion::ListThenTrigger,
                     .out = TweenRules::OutCompletion::DestroyDeactivateThenList}) {
  valueIn = Ember::Color::White();
  valueOut = Ember::Color{0.5f, 0.5f, 0.5f, 1};
  timeIn = 1;
  timeOut = 1;
}

// The colour shown changes even while the component is Out, since state is not consulted.
void TweenColor::SetValueIn(Ember::Color c) {
  valueIn = c;
  SetValue(c);
}

void TweenColor::SetValueOut(Ember::Color c) {
  valueOut = c;
  SetValue(c);
}

void TweenColor::Write(const Ember::Color& v) {
  // With no label or image yet, the search is repeated at the next write.
  if (!target_) {
    Ember::GameObject& o = GetGameObject();
    if (auto* label = o.GetComponent<Ember::Label>()) {
      target_ = label;
    } else if (auto* image = o.GetComponent<Ember::Image>()) {
      target_ = image;
    }
  }
  Ember::Graphic* g = target_.Get();
  if (!g) return;
  // Saved first because the assignment replaces all four components: a target at alpha 0.3 stays
  // at 0.3 with ignoreAlpha.
  float alpha = g->color.a;
  g->color = v;
  if (ignoreAlpha) g->color.a = alpha;
}

}  // namespace Vesmark
