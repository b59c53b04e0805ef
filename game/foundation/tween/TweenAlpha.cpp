/*
 * Feeds the two-state tween's value into the alpha of one UI component. Awake finds the target and
 * records its alpha, and Write looks for a target again whenever it holds none. FindTarget,
 * ReadAlpha and Write test the candidates in the same order, so they agree on which one is used.
 */
#include "game/foundation/tween/TweenAlpha.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/foundation/tween/TweenFields.h"

namespace Vesmark {

void TweenAlpha::Fields(Ember::FieldList<TweenAlpha>& f) {
  AddTweenFields(f);
  f.Add("multiplier", &TweenAlpha::multiplier);
  f.Add("startState", &TweenAlpha::startState);
  AddActivationFields(f);
  f.Add("ignoreTimeScale", &TweenAlpha::ignoreTimeScale);
}

TweenAlpha::TweenAlpha()
    : TwoStateTween({.jumpWhenInactive = true,
                     .start = TweenRules::Start::FirstFrame,
                     .in = TweenRules::InCompletion::ListThenTrigger,
                     .out = TweenRules::OutCompletion::DestroyDeactivateThenList}) {
  valueIn = 1;
  valueOut = 0;
  timeIn = 1;
  timeOut = 1;
}

void TweenAlpha::Awake() {
  // Read before the base Awake, as a later reading could include this tween's own output. With no
  // target, originValue keeps its authored or default value.
  if (FindTarget()) originValue = ReadAlpha();
  TwoStateTween::Awake();
}

bool TweenAlpha::FindTarget() {
  // A target already held is kept, even if one earlier in the order is added later.
  if (canvasGroup_ || image_ || text_) return true;
  Ember::GameObject& o = GetGameObject();
  if (auto* g = o.GetComponent<Ember::CanvasGroup>()) {
    canvasGroup_ = g;
  } else if (auto* i = o.GetComponent<Ember::Image>()) {
    image_ = i;
  } else if (auto* t = o.GetComponent<Ember::Label>()) {
    text_ = t;
  }
  return canvasGroup_ || image_ || text_;
}

float TweenAlpha::ReadAlpha() const {
  if (auto* g = canvasGroup_.Get()) return g->alpha;
  if (auto* i = image_.Get()) return i->color.a;
  if (auto* t = text_.Get()) return t->color.a;
  return 1;
}

void TweenAlpha::Write(const float& v) {
  if (!FindTarget()) return;
  // With originValue 0.8, a value of 0.5 writes 0.4 under multiplier and 0.5 without it.
  float alpha = multiplier ? v * originValue : v;
  if (auto* g = canvasGroup_.Get()) {
    g->alpha = alpha;
  } else if (auto* i = image_.Get()) {
    i->color.a = alpha;
  } else if (auto* t = text_.Get()) {
    t->color.a = alpha;
  }
}

}  // namespace Vesmark
