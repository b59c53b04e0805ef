/*
 * Turns pointer events and an optional key into listener calls, press feedback and a long-press
 * countdown. Pointer and key input meet in Press and Release, so both behave alike. These two arm
 * and disarm the countdown in isLongPress and pressTimer, and Update runs it down each frame.
 */
#include "game/foundation/ui/UIButton.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"
#include "game/foundation/ui/UIFeedback.h"

namespace Vesmark {

void UIButton::Fields(Ember::FieldList<UIButton>& f) {
  f.Add("audioClick", &UIButton::audioClick);
  f.Add("hapticType", &UIButton::hapticType);
  f.Add("altKey", &UIButton::altKey);
  f.Add("pressDuration", &UIButton::pressDuration);
  f.Add("isInteractable", &UIButton::isInteractable);
}

void UIButton::OnPointerEnter(Ember::PointerEventData&) {
  if (isInteractable) PointerEnter.Invoke();
}

void UIButton::OnPointerExit(Ember::PointerEventData&) { PointerExit.Invoke(); }

void UIButton::OnPointerDown(Ember::PointerEventData&) { Press(); }

void UIButton::OnPointerUp(Ember::PointerEventData&) { Release(); }

void UIButton::OnPointerClick(Ember::PointerEventData& e) {
  if (!isInteractable) return;
  PointerClick.Invoke();
  // A double click raises both lists, since PointerClick has already been raised above.
  if (e.clickCount == 2) PointerClickDouble.Invoke();
}

void UIButton::OnMove(Ember::AxisEventData&) { PointerMove.Invoke(); }

void UIButton::Press() {
  if (!isInteractable) return;
  UIFeedback::Haptic(hapticType);
  UIFeedback::PlaySound(audioClick);
  PointerDown.Invoke();
  isLongPress = true;
  pressTimer = pressDuration;
}

void UIButton::Release() {
  PointerUp.Invoke();
  isLongPress = false;
  pressTimer = pressDuration;
}

// The key is read before the countdown, so a key press loses its first frame's time at once: at
// 0.1 s a frame, 0.15 goes to 0.05, then to -0.05, and the long press starts on the second frame.
void UIButton::Update() {
  if (!altKey.empty()) {
    if (Ember::EventSystem* events = Ember::EventSystem::Current()) {
      if (events->GetKeyDown(altKey)) Press();
      if (events->GetKeyUp(altKey)) Release();
    }
  }
  if (!isLongPress) return;
  pressTimer -= GetEngine().GetTime().DeltaTime();
  // The timer is not rewound here; staying at or below zero is what repeats the call in later
  // frames.
  if (pressTimer <= 0) OnLongPress();
}

void UIButton::OnDisable() {
  // A button hidden in the middle of a press never hears its release; left set, the long press
  // would fire in every frame from the moment it is shown again.
  isLongPress = false;
  pressTimer = pressDuration;
}

}  // namespace Vesmark
