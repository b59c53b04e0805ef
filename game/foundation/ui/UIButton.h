#pragma once
// The game's button: listener lists for every pointer event, a press sound and vibration, an
// alternate key, and a long press. Most game buttons listen to PointerDown, some to PointerUp,
// item cards to PointerLongPress.
//
// isInteractable is the lock that pages and the tutorial switch: while false, enter, down and
// click do nothing (no sound, no vibration, no lists), but up and exit still raise their lists,
// so whoever tracks a press always sees it end. A long press starts only from a press made while
// interactable, counts down pressDuration in scaled time (a paused game never long-presses), and
// raises PointerLongPress in every frame from then until the press ends. Changing the lock
// during a press does not end it.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"
#include "game/foundation/device/HapticType.h"

namespace Vesmark {

class UIButton : public Ember::Component,
                 public Ember::IPointerEnterHandler,
                 public Ember::IPointerExitHandler,
                 public Ember::IPointerDownHandler,
                 public Ember::IPointerUpHandler,
                 public Ember::IPointerClickHandler,
                 public Ember::IMoveHandler {
  EMBER_COMPONENT(UIButton)
 public:
  static void Fields(Ember::FieldList<UIButton>& f);

  Ember::UiEvent<> PointerEnter;
  Ember::UiEvent<> PointerExit;
  Ember::UiEvent<> PointerDown;
  Ember::UiEvent<> PointerUp;
  Ember::UiEvent<> PointerClick;
  Ember::UiEvent<> PointerClickDouble;
  Ember::UiEvent<> PointerMove;
  Ember::UiEvent<> PointerLongPress;

  std::string audioClick;  // sound asset; empty for none
  HapticType hapticType = HapticType::None;
  std::string altKey;           // a key name ("space") that presses the button; empty for none
  float pressDuration = 0.15f;  // seconds held before the long press starts
  bool isLongPress = false;     // a press is being held
  float pressTimer = 0.15f;     // seconds left before the long press starts
  bool isInteractable = true;

  void OnLongPress() { PointerLongPress.Invoke(); }

  void OnPointerEnter(Ember::PointerEventData& e) override;
  void OnPointerExit(Ember::PointerEventData& e) override;
  void OnPointerDown(Ember::PointerEventData& e) override;
  void OnPointerUp(Ember::PointerEventData& e) override;
  void OnPointerClick(Ember::PointerEventData& e) override;
  void OnMove(Ember::AxisEventData& e) override;

  void Update() override;
  void OnDisable() override;

 private:
  void Press();
  void Release();
};

}  // namespace Vesmark
