// The detail popup: placed on screen from a world position, filled, and closed by the next
// touch once it has been up for startHideTime of scaled time.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/ui/Label.h"
#include "game/foundation/ui/ItemDetailPopup.h"
#include "tests/game/foundation/ui/UIKitFixture.h"

namespace Vesmark::UIKitTest {
namespace {

class ItemDetailPopupTest : public UIKitFixture {
 protected:
  ItemDetailPopupTest() {
    Ember::RectTransform& box = Box("Detail Popup", nullptr, {}, {400, 200});
    box.SetPivot({0.5f, 0});  // the placement expects the middle of the bottom edge
    popup = box.GetGameObject().AddComponent<ItemDetailPopup>();
    popup->itemNameTMP =
        Box("Name", &box.GetGameObject(), {0, 60}, {380, 50}).GetGameObject().AddComponent<Ember::Label>();
    popup->introTMP =
        Box("Intro", &box.GetGameObject(), {0, -20}, {380, 100}).GetGameObject().AddComponent<Ember::Label>();
    popup->detailPopupRect = &box;
    popup->onOut.AddListener([this] { ++outs; });
    Frames(1);
  }
  Ember::Vec2 ScreenPlace() {
    return Ember::RectTransformUtility::WorldToScreenPoint(nullptr, popup->GetTransform().Position());
  }
  void Show(Ember::Vec3 world) {
    popup->State(true);
    popup->UpdateUI("Cannon", "Damage +10\\nRange +2", world);
  }

  ItemDetailPopup* popup = nullptr;
  int outs = 0;
};

TEST_F(ItemDetailPopupTest, PlacementKeepsTheBoxOnScreen) {
  struct Row {
    const char* behaviour;
    Ember::Vec3 world;
    Ember::Vec2 placed;
  };
  for (const Row& r : {
           Row{.behaviour = "inside", .world = {500, 900, 0}, .placed = {500, 900}},
           // x within half the width of the edges, y between the bottom and the height below the top.
           Row{.behaviour = "right edge", .world = {1070, 900, 0}, .placed = {880, 900}},
           Row{.behaviour = "left edge", .world = {10, 900, 0}, .placed = {200, 900}},
           Row{.behaviour = "top", .world = {500, 1900, 0}, .placed = {500, 1720}},
           Row{.behaviour = "below the screen", .world = {500, -50, 0}, .placed = {500, 0}},
       }) {
    Show(r.world);
    ExpectNear(ScreenPlace(), r.placed, r.behaviour);
  }
}

TEST_F(ItemDetailPopupTest, TextsAreWrittenWithLineFeedsAndATitleIsOptional) {
  Show({540, 960, 0});
  EXPECT_EQ(popup->itemNameTMP->Text(), "Cannon");
  EXPECT_EQ(popup->introTMP->Text(), "Damage +10\nRange +2");
  EXPECT_TRUE(popup->isShow);
  EXPECT_FALSE(popup->canHide);

  popup->itemNameTMP = nullptr;  // the buff icons' popup has no title
  popup->UpdateUI("", "Armor", {540, 960, 0});
  EXPECT_EQ(popup->introTMP->Text(), "Armor");
}

TEST_F(ItemDetailPopupTest, NextTouchAfterStartHideTimeClosesIt) {
  Show({540, 960, 0});
  Frames(1);
  Tap({100, 100});  // too soon: within 0.1 s
  EXPECT_TRUE(popup->isShow);
  EXPECT_TRUE(popup->State());
  Seconds(0.2);
  EXPECT_TRUE(popup->canHide);
  Tap({100, 100});  // anywhere on the screen, on nothing
  EXPECT_FALSE(popup->isShow);
  EXPECT_FALSE(popup->State());
  Frames(2);
  EXPECT_EQ(outs, 1);
}

TEST_F(ItemDetailPopupTest, PausedGameCannotCloseIt) {
  Show({540, 960, 0});
  engine.GetTime().SetTimeScale(0);
  Seconds(1);
  Tap({100, 100});
  EXPECT_TRUE(popup->isShow);
  EXPECT_FALSE(popup->canHide);
}

TEST_F(UIKitFixture, DetailPopupOnACameraCanvasGoesThroughTheUICamera) {
  Ember::GameObject* cameraObject = engine.CreateObject("UI Camera");
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<Ember::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5;
  canvas.renderMode = Ember::CanvasRenderMode::ScreenSpaceCamera;
  canvas.worldCamera = camera;
  Ember::RectTransform& box = Box("Detail Popup", nullptr, {}, {400, 200});
  box.SetPivot({0.5f, 0});
  auto* popup = box.GetGameObject().AddComponent<ItemDetailPopup>();
  Frames(1);

  // A point near the right edge of the screen, given in the camera's world.
  const Ember::Vec3 world = camera->ScreenToWorldPoint({1075, 500, 10});
  popup->State(true);
  popup->UpdateUI("", "x", world);
  const Ember::Vec3 placed = camera->WorldToScreenPoint(popup->GetTransform().Position());
  EXPECT_NEAR(placed.x, 880, 0.05f);
  EXPECT_NEAR(placed.y, 500, 0.05f);
  EXPECT_NEAR(placed.z, 10, 1e-3f) << "same depth";
}

}  // namespace
}  // namespace Vesmark::UIKitTest
