#pragma once
// Event handler interfaces a component implements to hear from the EventSystem, and the
// ExecuteEvents helpers that deliver them. An event goes to the object under the pointer or, if
// nothing there handles it, to the nearest parent that does (enter and exit go to every object
// entered or left instead, and a move to every object the pointer is over). Only components that are enabled, on active
// objects, are called.
#include "engine/object/GameObject.h"
#include "engine/ui/EventData.h"

namespace Ember {

#define EMBER_UI_HANDLER(Interface, Method, Data) \
  class Interface {                               \
   public:                                        \
    virtual ~Interface() = default;               \
    virtual void Method(Data& eventData) = 0;     \
  };

EMBER_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
EMBER_UI_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
EMBER_UI_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
EMBER_UI_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
EMBER_UI_HANDLER(IPointerMoveHandler, OnPointerMove, PointerEventData)
EMBER_UI_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
EMBER_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
EMBER_UI_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
EMBER_UI_HANDLER(IDragHandler, OnDrag, PointerEventData)
EMBER_UI_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
EMBER_UI_HANDLER(IDropHandler, OnDrop, PointerEventData)
EMBER_UI_HANDLER(IScrollHandler, OnScroll, PointerEventData)
EMBER_UI_HANDLER(ISelectHandler, OnSelect, BaseEventData)
EMBER_UI_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
EMBER_UI_HANDLER(IMoveHandler, OnMove, AxisEventData)
EMBER_UI_HANDLER(ISubmitHandler, OnSubmit, BaseEventData)
EMBER_UI_HANDLER(ICancelHandler, OnCancel, BaseEventData)
EMBER_UI_HANDLER(IKeyDownHandler, OnKeyDown, KeyEventData)
EMBER_UI_HANDLER(ITextInputHandler, OnTextInput, TextEventData)

#undef EMBER_UI_HANDLER

namespace ExecuteEvents {

template <typename Handler>
Handler* AsHandler(Component& c) {
  if (!c.IsAlive() || !c.IsActiveAndEnabled()) return nullptr;
  return dynamic_cast<Handler*>(&c);
}

// Whether `object` has a live handler of this kind.
template <typename Handler>
bool CanHandle(const GameObject& object) {
  if (!object.IsAlive() || !object.ActiveInHierarchy()) return false;
  for (const auto& c : object.Components())
    if (AsHandler<Handler>(*c)) return true;
  return false;
}

// Calls every handler of this kind on `target`, in component order. Returns whether any ran.
template <typename Handler, typename Data, typename Arg>
bool Execute(GameObject* target, Arg& data, void (Handler::*method)(Data&)) {
  if (!target || !target->IsAlive() || !target->ActiveInHierarchy()) return false;
  bool handled = false;
  // By index, re-read each time: a handler may add components.
  for (std::size_t i = 0; i < target->Components().size(); ++i) {
    if (Handler* h = AsHandler<Handler>(*target->Components()[i])) {
      (h->*method)(data);
      handled = true;
    }
  }
  return handled;
}

// The object at or above `start` that handles this kind of event.
template <typename Handler>
GameObject* GetEventHandler(GameObject* start) {
  for (GameObject* o = start; o; o = o->Parent())
    if (CanHandle<Handler>(*o)) return o;
  return nullptr;
}

// Sends the event to the nearest handler at or above `start`; returns that object.
template <typename Handler, typename Data, typename Arg>
GameObject* ExecuteHierarchy(GameObject* start, Arg& data, void (Handler::*method)(Data&)) {
  GameObject* target = GetEventHandler<Handler>(start);
  if (target) Execute(target, data, method);
  return target;
}

}  // namespace ExecuteEvents

}  // namespace Ember
