#pragma once
// A button that cycles through a list of texts: each click moves Index on by one (wrapping) and,
// with an event name, sends the new value on the event bus. The shown text is upper-cased.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"
#include "game/foundation/device/HapticType.h"

namespace Ember {
class Label;
}

namespace Vesmark {

class UIButtonSelector : public Ember::Component,
                         public Ember::IPointerDownHandler,
                         public Ember::IPointerClickHandler {
  EMBER_COMPONENT(UIButtonSelector)
 public:
  static void Fields(Ember::FieldList<UIButtonSelector>& f);

  Ember::Ref<Ember::Label> textValue;
  Ember::UiEvent<> PointerDown;
  std::string eventName;  // event-bus name that receives the new value (text); empty for none
  std::vector<std::string> values;
  std::string audioClick;
  HapticType hapticType = HapticType::None;

  int Index() const { return index; }
  // Wraps the index into the list (-1 is the last value), takes that value and shows it. With
  // an empty list there is nothing to select and nothing changes.
  void Index(int newIndex);
  const std::string& Value() const { return value; }
  // Selects the value's position; a text not in the list changes nothing.
  void Value(const std::string& text);

  void OnPointerDown(Ember::PointerEventData& e) override;
  void OnPointerClick(Ember::PointerEventData& e) override;

 private:
  int index = 0;
  std::string value;
};

}  // namespace Vesmark
