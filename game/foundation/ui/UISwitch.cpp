/*
 * Keeps a toggle's value and its animation state apart: a click goes through Current, which swaps
 * the sprite, and is then published, while State only drives the tweens.
 */
#include "game/foundation/ui/UISwitch.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/foundation/tween/TweenColor.h"
#include "game/foundation/tween/TweenPosition.h"

namespace Vesmark {

void UISwitch::Fields(Ember::FieldList<UISwitch>& f) {
  f.Add("indicator", &UISwitch::indicator);
  f.Add("textOn", &UISwitch::textOn);
  f.Add("textOff", &UISwitch::textOff);
  f.Add("onSprite", &UISwitch::onSprite);
  f.Add("offSprite", &UISwitch::offSprite);
  f.Add("current", &UISwitch::current);
}

void UISwitch::Current(bool on) {
  current = on;
  if (auto* image = GetGameObject().GetComponent<Ember::Image>()) image->sprite = on ? onSprite : offSprite;
}

void UISwitch::State(bool on) {
  state = on;
  if (TweenPosition* t = indicator.Get()) t->State(on);
  if (TweenColor* t = textOn.Get()) t->State(on);
  // The Off text runs opposite to the On text, so just one of them is in its "in" state.
  if (TweenColor* t = textOff.Get()) t->State(!on);
}

void UISwitch::Start() {
  auto* button = GetGameObject().AddComponent<Ember::Button>();
  button->onClick.AddListener(*this, [this] {
    // The value is set before it is published, so a subscriber that reads Current() already sees
    // the new one.
    Current(!current);
    currentSubject.OnNext(current);
  });
}

}  // namespace Vesmark
