/*
 * Left clicks and submits both end in Press, which invokes onClick only while interactable.
 */
#include "engine/ui/Button.h"

namespace Ember {

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace Ember
