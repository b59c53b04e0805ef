#pragma once
// Publishes the pointer on the event bus: "input_pointer_down" and "input_pointer_up" from the
// UI event system's handlers of the element it sits on, and, every frame while the pointer is
// held, "input_pointer_move" with the move since the last frame divided by (screen width +
// screen height) as its data (an Ember::Vec2), also when the pointer did not move.
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Vesmark {

class InputManager : public Ember::Component, public Ember::IPointerDownHandler, public Ember::IPointerUpHandler {
  EMBER_COMPONENT(InputManager)

 public:
  bool isPointerDown = false;
  Ember::Vec3 prevMousePos;  // pixels
  Ember::Vec2 mouseMoveDir;  // pixels, the last frame's move

  void OnPointerDown(Ember::PointerEventData& eventData) override;
  void OnPointerUp(Ember::PointerEventData& eventData) override;
  void Update() override;

 private:
  int pointerId_ = 0;  // the pointer that pressed
};

}  // namespace Vesmark
