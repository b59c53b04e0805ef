#pragma once
// A selectable that runs its onClick listeners when clicked (pressed and released over it with
// the left button) or submitted with the enter key while selected, if interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Ember {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  EMBER_COMPONENT(Button)
 public:
  static void Fields(FieldList<Button>& f) { AddSelectableFields(f); }

  UiEvent<> onClick;

  // Clicks it as a player would: nothing when not interactable.
  void Press();

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
};

}  // namespace Ember
