/*
 * Translates window input into event-system calls, giving each pressed finger a small pointer id.
 * The id is the finger's index in slots_: FingerDown acquires it, FingerMove and FingerUp look it
 * up, and FingerUp frees it. The mouse takes the same path under a reserved finger number, so
 * moves without a press find no slot and are dropped.
 */
#include "engine/window/WindowInput.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/EventSystem.h"

namespace Ember {

int WindowInput::PointerOf(std::int64_t finger) const {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].used && slots_[i].finger == finger) return static_cast<int>(i);
  return -1;
}

int WindowInput::Acquire(std::int64_t finger, Vec2 at) {
  std::size_t i = 0;
  while (i < slots_.size() && slots_[i].used) ++i;
  if (i == slots_.size()) slots_.emplace_back();
  slots_[i] = {true, finger, at};
  return static_cast<int>(i);
}

void WindowInput::Release(int pointer) {
  // Only free slots at the end are removed. One in the middle has to stay, or the fingers after it
  // would change id: with 0, 1 and 2 down, lifting 1 keeps 2 in place, and the next finger gets 1.
  slots_[static_cast<std::size_t>(pointer)].used = false;
  while (!slots_.empty() && !slots_.back().used) slots_.pop_back();
}

void WindowInput::FingerDown(std::int64_t finger, Vec2 screen) {
  // A second down without an up (an event lost when focus changed) lifts the first.
  if (int held = PointerOf(finger); held >= 0) FingerUp(finger, slots_[static_cast<std::size_t>(held)].last);
  events_.InjectPointerDown(Acquire(finger, screen), screen);
}

void WindowInput::FingerMove(std::int64_t finger, Vec2 screen) {
  int pointer = PointerOf(finger);
  if (pointer < 0) return;
  // Remembered so a lift that brings no position of its own can happen where the finger was last
  // seen.
  slots_[static_cast<std::size_t>(pointer)].last = screen;
  events_.InjectPointerMove(pointer, screen);
}

void WindowInput::FingerUp(std::int64_t finger, Vec2 screen) {
  int pointer = PointerOf(finger);
  if (pointer < 0) return;
  events_.InjectPointerUp(pointer, screen);
  Release(pointer);
}

void WindowInput::MouseDown(Vec2 screen) { FingerDown(kMouse, screen); }
void WindowInput::MouseMove(Vec2 screen) { FingerMove(kMouse, screen); }
void WindowInput::MouseUp(Vec2 screen) { FingerUp(kMouse, screen); }

void WindowInput::MouseWheel(Vec2 screen, Vec2 delta) {
  // A wheel is no finger: it scrolls through the event system's own mouse pointer, which a
  // finger's press and release never touch.
  events_.InjectScroll(EventSystem::kMousePointerId, screen, delta);
}

void WindowInput::Key(std::string_view name, bool down, bool repeat) {
  if (name.empty()) return;
  if (!down) {
    events_.InjectKeyUp(name);
    return;
  }
  // Compared by canonical name, so an alias of the back key does not repeat either.
  if (repeat && EventSystem::CanonicalKey(name) == "back") return;
  events_.InjectKey(name);
}

void WindowInput::Text(std::string text) {
  if (!text.empty()) events_.InjectText(std::move(text));
}

void WindowInput::LiftAll() {
  for (std::size_t i = slots_.size(); i-- > 0;)
    if (slots_[i].used) FingerUp(slots_[i].finger, slots_[i].last);
}

Vec2 WindowPointToScreen(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize) {
  float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1;
  float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1;
  // Scaling comes before the flip. Window 400 x 800, drawable 800 x 1600: point (100, 200) becomes
  // (200, 1600 - 400) = (200, 1200).
  return {windowPoint.x * sx, drawableSize.y - windowPoint.y * sy};
}

Vec2 FitWindowToScreen(Vec2 reference, Vec2 usable) {
  constexpr float kMargin = 0.9f;  // leave room for the title bar and the screen's edges
  // Stays 1 when the usable size is unknown or zero. Reference 1080 x 1920 in 1440 x 900: the
  // height limits it to 810 / 1920 = 0.421875, giving 455 x 810.
  float scale = 1;
  if (usable.x > 0 && usable.y > 0)
    scale = std::min({1.0f, usable.x * kMargin / reference.x, usable.y * kMargin / reference.y});
  return {std::max(1.0f, std::floor(reference.x * scale)), std::max(1.0f, std::floor(reference.y * scale))};
}

}  // namespace Ember
