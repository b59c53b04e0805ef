/*
 * Shows a number and reacts to the direction of its change. Awake finds the two tweens on the
 * label's object, and Count picks one by comparing the new value with the stored one.
 */
#include "game/foundation/ui/UICounter.h"

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/foundation/base/TextUtils.h"
#include "game/foundation/tween/TweenScale.h"
#include "game/foundation/ui/UIFeedback.h"

namespace Vesmark {

void UICounter::Fields(Ember::FieldList<UICounter>& f) {
  f.Add("icon", &UICounter::icon);
  f.Add("text", &UICounter::text);
  f.Add("audioAdd", &UICounter::audioAdd);
}

void UICounter::Awake() {
  Ember::Label* label = text.Get();
  if (!label) return;
  // Component order decides the roles, so swapping the tweens on the object swaps the pops; with a
  // single tween only growth pops.
  std::vector<TweenScale*> pops = label->GetGameObject().GetComponents<TweenScale>();
  if (!pops.empty()) tweenScale_up = pops[0];
  if (pops.size() > 1) tweenScale_Down = pops[1];
}

void UICounter::Count(int value) {
  // Compared before count is overwritten: 10 to 12 pops up with the sound, 12 to 12 only rewrites
  // the text. The count starts at 0, so a first value of 5 counts as growth.
  if (value > count) {
    if (TweenScale* up = tweenScale_up.Get()) up->ForceIn();
    UIFeedback::PlaySound(audioAdd);
  } else if (value < count) {
    if (TweenScale* down = tweenScale_Down.Get()) down->ForceIn();
  }
  count = value;
  if (Ember::Label* label = text.Get()) label->SetText(TextUtils::Comma(value));
}

}  // namespace Vesmark
