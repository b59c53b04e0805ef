#pragma once
// The battle page's touch surface: it tracks the first finger, tells long presses and drags apart
// and passes every touch to the player's vehicle with a drag flag (is it the aiming finger, has it
// moved). A second finger is counted but never tracked. Positions are screen pixels; almost any
// movement (more than 0.1 px) counts as a drag.
//
// Guarantees: the finger count never goes below 0, whatever order the events arrive in; a touch
// while the surface is not interactable resets the input and stops the fire.
//
// Content fields: longPressTime, isInteract.
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace Ember {
template <typename T>
class FieldList;
}

namespace Vesmark {

class UIPlayerInput : public Ember::Component,
                      public Ember::IPointerDownHandler,
                      public Ember::IPointerUpHandler,
                      public Ember::IPointerMoveHandler,
                      public Ember::IDragHandler,
                      public Ember::IPointerClickHandler {
  EMBER_COMPONENT(UIPlayerInput)

 public:
  static void Fields(Ember::FieldList<UIPlayerInput>& f);

  // The latest surface made; none once it is gone.
  static UIPlayerInput* Instance() { return instance.Get(); }

  struct PlayerInputInfo {
    int pointId = -1;  // -1: no finger tracked
    Ember::Vec2 initPos;
    Ember::Vec2 curPos;
  };

  static constexpr float kDragThreshold = 0.1f;  // pixels

  PlayerInputInfo dragInputInfo;
  float longPressTime = 0.55f;
  float longPressTimer = 0;
  int curPointCount = 0;
  bool isLongPress = false;
  bool isPointerDown = false;
  bool isInteract = true;

  void OnPointerDown(Ember::PointerEventData& e) override;
  void OnPointerUp(Ember::PointerEventData& e) override;
  void OnPointerMove(Ember::PointerEventData& e) override;
  void OnDrag(Ember::PointerEventData& e) override;
  void OnPointerClick(Ember::PointerEventData& e) override;

  void ResetInput();
  bool GetMouseIsPress() const { return isPointerDown; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Moved(const Ember::PointerEventData& e);
  static inline Ember::Ref<UIPlayerInput> instance;
};

}  // namespace Vesmark
