/*
 * Flips an on/off state on the press itself, not on the click. A press gives feedback, raises
 * PointerDown, changes the state through State, and last reports on the event bus.
 */
#include "game/foundation/ui/UIButtonSwitch.h"

#include "engine/events/EventBus.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/ui/UIFeedback.h"

namespace Vesmark {

void UIButtonSwitch::Fields(Ember::FieldList<UIButtonSwitch>& f) {
  f.Add("eventName", &UIButtonSwitch::eventName);
  f.Add("audioClick", &UIButtonSwitch::audioClick);
  f.Add("hapticType", &UIButtonSwitch::hapticType);
  f.Add("altKey", &UIButtonSwitch::altKey);
  f.Add("state", &UIButtonSwitch::state);
}

void UIButtonSwitch::State(bool on) {
  // Stored before the lists are raised, so a listener that asks State() gets the new value.
  state = on;
  if (on)
    On.Invoke();
  else
    Off.Invoke();
}

void UIButtonSwitch::OnPointerDown(Ember::PointerEventData&) {
  UIFeedback::Haptic(hapticType);
  UIFeedback::PlaySound(audioClick);
  PointerDown.Invoke();
  const bool flipped = !state;
  State(flipped);
  // Listeners have just run and may have destroyed the button, hence the IsAlive check. The bus
  // gets the local flipped, so it reports this press even if a listener set the state again.
  if (!eventName.empty() && IsAlive()) {
    Ember::EventBus& bus = GetEngine().Events();
    bus.SetData(eventName, flipped);
    bus.Emit(eventName);
  }
}

void UIButtonSwitch::OnPointerClick(Ember::PointerEventData& e) {
  PointerClick.Invoke();
  if (e.clickCount == 2) PointerClickDouble.Invoke();
}

}  // namespace Vesmark
