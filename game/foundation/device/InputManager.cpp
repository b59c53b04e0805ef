/*
 * Turns presses into bus events and polls the held pointer once a frame for its move.
 * OnPointerDown records the pointer id and the position that Update then measures from, and
 * OnPointerUp ends the polling.
 */
#include "game/foundation/device/InputManager.h"

#include "engine/camera/CameraSystem.h"
#include "engine/events/EventBus.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"
#include "game/foundation/base/Events.h"

namespace Vesmark {

void InputManager::OnPointerDown(Ember::PointerEventData& eventData) {
  isPointerDown = true;
  pointerId_ = eventData.pointerId;
  // Starting from the press position keeps the first move from including the jump since the last
  // hold.
  prevMousePos = Ember::Vec3{eventData.position.x, eventData.position.y, 0};
  GetEngine().Events().Emit(Events::INPUT_POINTER_DOWN);
}

void InputManager::OnPointerUp(Ember::PointerEventData&) {
  isPointerDown = false;
  GetEngine().Events().Emit(Events::INPUT_POINTER_UP);
}

void InputManager::Update() {
  if (!isPointerDown) return;
  Ember::Engine& engine = GetEngine();
  // Where the pressing pointer is now; one the event system no longer knows stays where it was.
  Ember::Vec2 now{prevMousePos.x, prevMousePos.y};
  if (auto position = engine.GetModule<Ember::EventSystem>().PointerPosition(pointerId_)) now = *position;
  mouseMoveDir = Ember::Vec2{now.x - prevMousePos.x, now.y - prevMousePos.y};
  prevMousePos = Ember::Vec3{now.x, now.y, 0};
  const auto& screen = engine.GetModule<Ember::CameraSystem>();
  const auto extent = static_cast<float>(screen.ScreenWidth() + screen.ScreenHeight());
  // Dividing both axes by the same sum keeps the direction: on a 1920 x 1080 screen a 30 pixel
  // move gives 30 / 3000 = 0.01.
  const Ember::Vec2 normalised =
      extent > 0 ? Ember::Vec2{mouseMoveDir.x / extent, mouseMoveDir.y / extent} : Ember::Vec2{};
  engine.Events().SetData(Events::INPUT_POINTER_MOVE, normalised);
  engine.Events().Emit(Events::INPUT_POINTER_MOVE);
}

}  // namespace Vesmark
