// The pointer publisher: presses and releases from the UI event system's handlers, and every
// frame while held the move since the last frame over (screen width + screen height).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/camera/CameraSystem.h"
#include "engine/events/EventBus.h"
#include "engine/object/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "game/foundation/base/Events.h"
#include "game/foundation/device/InputManager.h"
#include "tests/game/foundation/device/DeviceFixture.h"

namespace Vesmark::DeviceTest {
namespace {

class InputManagerTest : public DeviceFixture {
 protected:
  // The initialisers below run before this body, so pad exists when input is added to it, and
  // heard and moves exist when a listener fires. The screen size fixes the divisor for moves: 1920
  // + 1080 = 3000.
  InputManagerTest() {
    for (std::string_view name : {Events::INPUT_POINTER_DOWN, Events::INPUT_POINTER_UP, Events::INPUT_POINTER_MOVE})
      engine.Events().StartListening(name, [this, name](std::string_view, Ember::EventBus&) {
        heard.emplace_back(name);
        if (name == Events::INPUT_POINTER_MOVE) moves.push_back(*engine.Events().GetData<Ember::Vec2>(name));
      });
    engine.GetModule<Ember::CameraSystem>().SetScreenSize(1920, 1080);
  }

  Ember::EventSystem& events = engine.GetModule<Ember::EventSystem>();
  Ember::GameObject* pad = engine.CreateObject("Touch Pad");
  InputManager* input = pad->AddComponent<InputManager>();
  std::vector<std::string> heard;
  std::vector<Ember::Vec2> moves;

  // The press as the event system delivers it to the element's handlers.
  void Press(Ember::Vec2 at) {
    // The frame runs before the handler is called, so no frame has passed with the pointer held
    // when Press returns, and heard holds the down event without a move.
    events.InjectPointerDown(0, at);
    Frames(1);
    Ember::PointerEventData data(&events);
    data.pointerId = 0;
    data.position = at;
    Ember::ExecuteEvents::Execute(pad, data, &Ember::IPointerDownHandler::OnPointerDown);
  }
  void Release(Ember::Vec2 at) {
    // No frame runs here, so a release adds no move of its own to the count.
    events.InjectPointerUp(0, at);
    Ember::PointerEventData data(&events);
    data.pointerId = 0;
    data.position = at;
    Ember::ExecuteEvents::Execute(pad, data, &Ember::IPointerUpHandler::OnPointerUp);
  }
};

TEST_F(InputManagerTest, AHeldPointerPublishesItsNormalisedMoveEveryFrame) {
  Press({500, 400});
  EXPECT_TRUE(input->isPointerDown);
  // The press position seeds the previous position, so the first move is measured from it: 600 -
  // 500 = 100.
  EXPECT_EQ(input->prevMousePos, (Ember::Vec3{500, 400, 0}));
  ASSERT_EQ(heard, (std::vector<std::string>{"input_pointer_down"}));

  events.InjectPointerMove(0, {600, 400});
  Frames(1);
  ASSERT_EQ(moves.size(), 1u);
  // The published move is 100 / 3000, about 0.033, while mouseMoveDir keeps the 100 pixels
  // undivided.
  EXPECT_FLOAT_EQ(moves[0].x, 100.0f / 3000);
  EXPECT_FLOAT_EQ(moves[0].y, 0);
  EXPECT_EQ(input->mouseMoveDir, (Ember::Vec2{100, 0}));

  Frames(2);  // held still: a zero move each frame
  // One move from the drag plus two still frames makes three; a still pointer is published as
  // zero, not skipped.
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[2], (Ember::Vec2{0, 0}));

  Release({600, 400});
  EXPECT_FALSE(input->isPointerDown);
  EXPECT_EQ(heard.back(), "input_pointer_up");
  Frames(3);
  EXPECT_EQ(moves.size(), 3u) << "nothing is published once released";
}

}  // namespace
}  // namespace Vesmark::DeviceTest
