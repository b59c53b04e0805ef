#pragma once
// What the EventSystem passes to event handlers. Screen positions are pixels, origin at the
// lower left (see Canvas). Objects the data names are Refs: a handler may destroy them.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Ember {

class Canvas;
class EventSystem;
class Graphic;

// One graphic under a screen point.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;  // the canvas that sorts it
  int sortingOrder = 0;
  int depth = 0;  // draw order inside its canvas: higher is on top
  Vec2 screenPosition;
  Vec3 worldPosition;
  bool IsValid() const { return static_cast<bool>(gameObject); }
};

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
  virtual ~BaseEventData() = default;
  // A handler that used the event tells the ones after it (an input field eating a key).
  void Use() { used_ = true; }
  bool Used() const { return used_; }
  void Reset() { used_ = false; }

  EventSystem* eventSystem;

 private:
  bool used_ = false;
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;

  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  Vec2 position;
  Vec2 delta;  // since the previous event of this pointer
  Vec2 pressPosition;
  Vec2 scrollDelta;
  int clickCount = 0;    // 2 for the second press of a double click
  double clickTime = 0;  // unscaled time of the last press
  bool eligibleForClick = false;
  bool dragging = false;
  // Handlers that react from the first pixel (a slider) turn it off in OnInitializePotentialDrag.
  bool useDragThreshold = true;

  RaycastResult pointerCurrentRaycast;   // what is under the pointer now
  RaycastResult pointerPressRaycast;     // what was under it at the press
  Ref<GameObject> pointerEnter;          // the object the pointer is over
  Ref<GameObject> pointerPress;          // the object that took the press (down or click handler)
  Ref<GameObject> rawPointerPress;       // what was under the pointer at the press
  Ref<GameObject> pointerClick;          // the click handler found at the press
  Ref<GameObject> lastPress;             // the previous press's object, for click counts
  Ref<GameObject> pointerDrag;           // the drag handler found at the press
  std::vector<Ref<GameObject>> hovered;  // every object the pointer is inside, entered order

  bool IsPointerMoving() const { return delta.SqrLength() > 0; }
  bool IsScrolling() const { return scrollDelta.SqrLength() > 0; }
};

enum class MoveDirection { Left, Up, Right, Down, None };

class AxisEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;
  MoveDirection moveDir = MoveDirection::None;
  Vec2 moveVector;
};

// A key by name, lower case ("back", "enter", "backspace", "up", "a").
class KeyEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;
  std::string key;
};

// Typed text, UTF-8.
class TextEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;
  std::string text;
};

}  // namespace Ember
