#pragma once
// An on/off button: every press flips State, which raises On or Off, and (with an event name)
// sends the new state once on the event bus. Unlike UIButton nothing here is locked and there is
// no long press; altKey is kept for content but nothing reads it.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"
#include "game/foundation/device/HapticType.h"

namespace Vesmark {

class UIButtonSwitch : public Ember::Component,
                       public Ember::IPointerEnterHandler,
                       public Ember::IPointerExitHandler,
                       public Ember::IPointerDownHandler,
                       public Ember::IPointerUpHandler,
                       public Ember::IPointerClickHandler,
                       public Ember::IMoveHandler {
  EMBER_COMPONENT(UIButtonSwitch)
 public:
  static void Fields(Ember::FieldList<UIButtonSwitch>& f);

  Ember::UiEvent<> PointerEnter;
  Ember::UiEvent<> PointerExit;
  Ember::UiEvent<> PointerDown;
  Ember::UiEvent<> PointerUp;
  Ember::UiEvent<> PointerClick;
  Ember::UiEvent<> PointerClickDouble;
  Ember::UiEvent<> PointerMove;
  Ember::UiEvent<> On;
  Ember::UiEvent<> Off;

  std::string eventName;  // event-bus name that receives the new state (bool); empty for none
  std::string audioClick;
  HapticType hapticType = HapticType::None;
  std::string altKey;

  bool State() const { return state; }
  // Stores the state and raises On (true) or Off (false); sends nothing on the bus.
  void State(bool on);

  void OnPointerEnter(Ember::PointerEventData&) override { PointerEnter.Invoke(); }
  void OnPointerExit(Ember::PointerEventData&) override { PointerExit.Invoke(); }
  void OnPointerDown(Ember::PointerEventData& e) override;
  void OnPointerUp(Ember::PointerEventData&) override { PointerUp.Invoke(); }
  void OnPointerClick(Ember::PointerEventData& e) override;
  void OnMove(Ember::AxisEventData&) override { PointerMove.Invoke(); }

 private:
  bool state = false;
};

}  // namespace Vesmark
