#pragma once
// Pointer and key input for the UI. The Inject calls are the one entry point for every source of
// input: tests, the scenario runner's person steps and the window's input all come through them,
// so they are routed alike. Events are queued, and handled in order in the frame's Input stage: each pointer
// event first brings the canvases up to date, then raycasts its position (GraphicRaycaster) and
// sends the handler events (EventHandlers.h):
//
// - move: exit and enter as the pointer leaves and enters objects; pointer move to every object
//   the pointer is over (pressed or not); while pressed, drag.
// - down: pointer down to the nearest down handler (or click handler) above the hit, which
//   becomes the pressed object; the click count goes up when the same object is pressed again
//   within 0.3 s of unscaled time; the nearest drag handler gets initialize-potential-drag.
// - drag: begins once the pointer is pixelDragThreshold pixels (screen space) from the press;
//   if the drag handler is not the pressed object, the press is cancelled (pointer up, no
//   click), so dragging a scroll list never clicks the card it started on. A drag that began
//   never ends in a click.
// - up: pointer up to the pressed object; click when released over the same click handler;
//   drop to the nearest drop handler under the pointer, then end drag. A touch (id >= 0) leaves
//   every object it was over on release; the mouse (kMousePointerId) stays.
// - scroll: to the nearest scroll handler under the pointer.
// - keys go to the selected object (key down first; if it did not use the event, "enter"
//   submits, "back" cancels, "up"/"down"/"left"/"right" move the selection). Every key is also
//   readable through GetKeyDown for the rest of the frame and published on OnKeyDown. A key's
//   release (InjectKeyUp) is only readable, through GetKeyUp. Names are lower case; "escape" is
//   read as "back" (the phone's back button) and "return" as "enter".
// - text goes to the selected object (an input field).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UiEvent.h"

namespace Ember {

class UiModule;

class EventSystem : public EngineModule {
 public:
  static constexpr int kMousePointerId = -1;
  static constexpr int kDefaultDragThreshold = 10;
  static constexpr double kMultiClickSeconds = 0.3;

  explicit EventSystem(Engine& engine);
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The running engine's event system (made on first use); null without a running engine.
  static EventSystem* Current();

  int pixelDragThreshold = kDefaultDragThreshold;
  bool sendNavigationEvents = true;

  // Queued for the next Input stage. Positions are screen pixels, origin lower left.
  void InjectPointerDown(int pointerId, Vec2 screenPosition, PointerButton button = PointerButton::Left);
  void InjectPointerMove(int pointerId, Vec2 screenPosition);
  void InjectPointerUp(int pointerId, Vec2 screenPosition);
  void InjectScroll(int pointerId, Vec2 screenPosition, Vec2 delta);
  void InjectKey(std::string_view key);
  void InjectKeyUp(std::string_view key);
  // The phone's back button (the desktop's escape key).
  void InjectBackKey() { InjectKey("back"); }
  void InjectText(std::string text);
  // Handles what is queued; the Input stage calls it. Events injected by handlers wait for the
  // next call.
  void ProcessEvents();

  // A pointer's state after the events handled so far; null for a pointer never seen.
  const PointerEventData* PointerData(int pointerId) const;
  bool IsPointerDown(int pointerId) const;
  std::optional<Vec2> PointerPosition(int pointerId) const;
  // Whether the pointer is over a UI graphic (for game code ignoring taps the UI took).
  bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;

  // With the canvases brought up to date first.
  RaycastResult Raycast(Vec2 screenPoint);
  void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& results);

  GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
  // Deselects the previous object and selects the new one (null clears the selection).
  void SetSelectedGameObject(GameObject* object);
  void SetSelectedGameObject(GameObject* object, BaseEventData& data);
  bool AlreadySelecting() const { return selecting_; }

  // Whether the pointer went down (up) in this frame's Input stage, wherever it was: for code that
  // reacts to any touch on the screen, over the UI or not.
  bool PressedThisFrame(int pointerId) const;
  bool ReleasedThisFrame(int pointerId) const;

  // Keys handled in this frame's Input stage.
  bool GetKeyDown(std::string_view key) const;
  bool GetKeyUp(std::string_view key) const;
  UiEvent<const std::string&>& OnKeyDown() { return keyDown_; }
  static std::string CanonicalKey(std::string_view key);

 private:
  struct PointerState;
  struct QueuedEvent {
    enum Type { Down, Move, Up, Scroll, Key, KeyUp, Text };
    explicit QueuedEvent(Type t) : type(t) {}
    Type type;
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;
    PointerButton button = PointerButton::Left;
    std::string text;
  };

  PointerState& State(int pointerId);
  const PointerState* FindState(int pointerId) const;
  void Handle(const QueuedEvent& e);
  void MoveTo(PointerState& s, Vec2 position);
  void Press(PointerState& s, PointerButton button);
  void Release(PointerState& s);
  void Drag(PointerState& s);
  void EnterExit(PointerEventData& data, GameObject* newEnter);
  void HandleKey(const std::string& key);
  void HandleText(const std::string& text);

  Engine& engine_;
  UiModule& ui_;
  std::vector<std::unique_ptr<PointerState>> pointers_;
  std::vector<QueuedEvent> queue_;
  std::vector<QueuedEvent> processing_;
  std::vector<RaycastResult> hits_;
  std::vector<std::string> keysDown_;
  std::vector<std::string> keysUp_;
  std::vector<Ref<GameObject>> moveTargets_;
  std::vector<int> pressedThisFrame_;
  std::vector<int> releasedThisFrame_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  UiEvent<const std::string&> keyDown_;
};

}  // namespace Ember
