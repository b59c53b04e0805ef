#pragma once
// The window's input, handed to the UI event system through the same Inject calls tests and the
// scenario runner use, so a click in the window is routed exactly like an injected tap.
//
// The game is made for a touch screen, so the mouse acts as one finger: the left button puts it
// down, moving with the button held drags it, releasing lifts it; moving without a button does
// nothing (a finger does not hover). Real touches are fingers too. Each finger, the mouse
// included, takes the lowest free pointer id from 0 while it is down, as a phone numbers its
// touches. Escape and the phone's back key are the back key. Positions here are screen pixels,
// origin at the lower left (the window converts its own coordinates first).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Ember {

class EventSystem;

class WindowInput {
 public:
  explicit WindowInput(EventSystem& events) : events_(events) {}

  void MouseDown(Vec2 screen);
  void MouseMove(Vec2 screen);
  void MouseUp(Vec2 screen);
  void MouseWheel(Vec2 screen, Vec2 delta);
  void FingerDown(std::int64_t finger, Vec2 screen);
  void FingerMove(std::int64_t finger, Vec2 screen);
  void FingerUp(std::int64_t finger, Vec2 screen);
  // A key by its event-system name ("back", "enter", "backspace", "a" ...). Held keys repeat;
  // the back key does not, since one press must mean one step back.
  void Key(std::string_view name, bool down, bool repeat);
  void Text(std::string text);
  // The window lost the pointer (focus gone, window closed): every finger is lifted where it was.
  void LiftAll();

  // The pointer id a finger holds, -1 when it is up. The mouse is kMouse.
  static constexpr std::int64_t kMouse = -1;
  int PointerOf(std::int64_t finger) const;

 private:
  struct Slot {
    bool used = false;
    std::int64_t finger = 0;
    Vec2 last;
  };
  int Acquire(std::int64_t finger, Vec2 at);
  void Release(int pointer);

  EventSystem& events_;
  std::vector<Slot> slots_;
};

// A window position (points, origin at the top left) as screen pixels of the drawable, origin at
// the lower left. With high-DPI displays the drawable has more pixels than the window has points.
Vec2 WindowPointToScreen(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize);

// The size of a portrait window showing `reference` as large as fits `usable` (the screen minus
// bars) with a margin, never larger than the reference itself, and at least 1 x 1.
Vec2 FitWindowToScreen(Vec2 reference, Vec2 usable);

}  // namespace Ember
