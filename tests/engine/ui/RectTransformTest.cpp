// Boxes: anchors, pivot and size inside a stretched parent, the Transform that follows them,
// re-parenting, and the screen conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Ember {
namespace {

using UiTest::ExpectNear;
using UiTest::ExpectRect;

class RectLayout : public UiTest::UiFixture {
 protected:
  // 880x1520, inset 100 from the left and right screen edges and 200 from the top and bottom.
  RectTransform& Panel() {
    RectTransform& p = Box("Panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    p.SetOffsetMin({100, 200});
    p.SetOffsetMax({-100, -200});
    return p;
  }
};

TEST_F(RectLayout, ChildBoxesFollowAnchorsPivotAndSizeInAStretchedParent) {
  RectTransform& panel = Panel();
  ExpectRect(panel.GetRect(), {-440, -760, 880, 1520});
  ExpectRect(panel.ScreenRect(), {100, 200, 880, 1520});

  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect local, screen;
  };
  const Case cases[] = {
      {.name = "centre",
       .anchorMin = {0.5f, 0.5f},
       .anchorMax = {0.5f, 0.5f},
       .pivot = {0.5f, 0.5f},
       .position = {0, 0},
       .sizeDelta = {100, 50},
       .local = {-50, -25, 100, 50},
       .screen = {490, 935, 100, 50}},
      {.name = "top left",
       .anchorMin = {0, 1},
       .anchorMax = {0, 1},
       .pivot = {0, 1},
       .position = {10, -20},
       .sizeDelta = {200, 100},
       .local = {0, -100, 200, 100},
       .screen = {110, 1600, 200, 100}},
      {.name = "bottom bar",
       .anchorMin = {0, 0},
       .anchorMax = {1, 0},
       .pivot = {0.5f, 0},
       .position = {0, 30},
       .sizeDelta = {-40, 80},
       .local = {-420, 0, 840, 80},
       .screen = {120, 230, 840, 80}},
      {.name = "inset fill",
       .anchorMin = {0, 0},
       .anchorMax = {1, 1},
       .pivot = {0.5f, 0.5f},
       .position = {10, 0},
       .sizeDelta = {-100, -100},
       .local = {-390, -710, 780, 1420},
       .screen = {160, 250, 780, 1420}},
      {.name = "right edge",
       .anchorMin = {1, 0.5f},
       .anchorMax = {1, 0.5f},
       .pivot = {1, 0},
       .position = {0, 0},
       .sizeDelta = {50, 60},
       .local = {-50, 0, 50, 60},
       .screen = {930, 960, 50, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& r = Box(c.name, &panel.GetGameObject(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
    ExpectRect(r.GetRect(), c.local);
    ExpectRect(r.ScreenRect(), c.screen);
  }

  // The parent narrows by 100 on the right: stretched children narrow, pinned ones move.
  panel.SetOffsetMax({-200, -200});
  auto* topLeft = panel.GetGameObject().Find("top left")->GetComponent<RectTransform>();
  auto* bottom = panel.GetGameObject().Find("bottom bar")->GetComponent<RectTransform>();
  auto* right = panel.GetGameObject().Find("right edge")->GetComponent<RectTransform>();
  ExpectRect(topLeft->ScreenRect(), {110, 1600, 200, 100});
  ExpectRect(bottom->ScreenRect(), {120, 230, 740, 80});
  ExpectRect(right->ScreenRect(), {830, 960, 50, 60});
  // What the Transform holds follows too once the canvas updates.
  ui.UpdateCanvases();
  EXPECT_NEAR(right->GetTransform().Position().x, 880, 1e-3f);
}

TEST_F(RectLayout, OffsetsAndEdgeInsetsSetTheSameBox) {
  RectTransform& panel = Panel();
  RectTransform& r =
      Box("Child", &panel.GetGameObject(), {0.2f, 0.1f}, {0.8f, 0.3f}, {0.25f, 0.75f}, {12, -8}, {30, 40});
  // Offsets are where the corners sit from their anchors; setting them back changes nothing.
  Vec2 min = r.OffsetMin(), max = r.OffsetMax();
  ExpectNear(min, Vec2{12 - 30 * 0.25f, -8 - 40 * 0.75f});
  ExpectNear(max, Vec2{12 + 30 * 0.75f, -8 + 40 * 0.25f});
  Rect before = r.ScreenRect();
  r.SetOffsetMin(min);
  r.SetOffsetMax(max);
  ExpectRect(r.ScreenRect(), before);
  // Moving one corner leaves the other where it was.
  r.SetOffsetMin(min - Vec2{10, 20});
  ExpectRect(r.ScreenRect(), {before.x - 10, before.y - 20, before.width + 10, before.height + 20});

  r.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 300);
  EXPECT_NEAR(r.GetRect().width, 300, 1e-3f);
  EXPECT_EQ(r.AnchorMin(), (Vec2{0.2f, 0.1f}));

  r.SetInsetAndSizeFromParentEdge(RectEdge::Top, 50, 120);
  r.SetInsetAndSizeFromParentEdge(RectEdge::Right, 30, 200);
  ExpectRect(r.ScreenRect(), {980 - 30 - 200, 1720 - 50 - 120, 200, 120});
}

TEST_F(RectLayout, ReparentingKeepsTheScreenPositionWhenAskedAndTheAnchoredPositionOtherwise) {
  RectTransform& left = Box("Left", nullptr, {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {});
  RectTransform& right = Box("Right", nullptr, {0.5f, 0}, {1, 1}, {0, 1}, {20, -40}, {-20, -80});
  RectTransform& card = Box("Card", &left.GetGameObject(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {150, -300}, {200, 250});
  Rect onScreen = card.ScreenRect();
  ExpectRect(onScreen, {50, 1495, 200, 250});

  card.GetTransform().SetParent(&right.GetTransform(), true);
  ExpectRect(card.ScreenRect(), onScreen);
  ui.UpdateCanvases();  // a canvas update does not move it back
  ExpectRect(card.ScreenRect(), onScreen);
  EXPECT_EQ(card.AnchorMin(), (Vec2{0, 1}));
  // Its anchored position is now relative to the new parent's top left corner (560, 1880).
  ExpectNear(card.AnchoredPosition(), Vec2{150 - 560, 1620 - 1880});

  // Without keeping the world pose, the box sits the same way in its new parent.
  card.GetTransform().SetParent(&left.GetTransform(), false);
  ExpectNear(card.AnchoredPosition(), Vec2{150 - 560, 1620 - 1880});
  ExpectRect(card.ScreenRect(), {150 - 560 - 100, 1920 - 260 - 125, 200, 250});

  // A move made on the Transform is the box's position from then on.
  card.GetTransform().SetPosition({700, 800, 0});
  ExpectRect(card.ScreenRect(), {600, 675, 200, 250});
  ExpectNear(card.AnchoredPosition(), Vec2{700, 800 - 1920});
}

TEST_F(RectLayout, ScreenPointsRoundTripThroughRotatedAndScaledBoxes) {
  struct Case {
    const char* name;
    Vec3 euler;
    Vec3 scale;
  };
  const Case cases[] = {
      {.name = "plain", .euler = {0, 0, 0}, .scale = {1, 1, 1}},
      {.name = "turned", .euler = {0, 0, 30}, .scale = {2, 2, 1}},
      {.name = "tilted", .euler = {25, -40, 10}, .scale = {1.5f, 0.5f, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& r = Box(c.name, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.3f, 0.6f}, {-100, 200}, {300, 200});
    r.GetTransform().SetLocalEulerAngles(c.euler);
    r.GetTransform().SetLocalScale(c.scale);
    for (Vec2 local : {Vec2{0, 0}, Vec2{-80, 70}, Vec2{200, -110}}) {
      Vec2 screen =
          RectTransformUtility::WorldToScreenPoint(nullptr, r.GetTransform().TransformPoint({local.x, local.y, 0}));
      Vec2 back;
      ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, screen, back));
      ExpectNear(back, local, 2e-2f);
      EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(r, screen), r.GetRect().Contains(local));
    }
  }
  // Seen edge-on there is no point to find.
  RectTransform& edge = Box("Edge", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
  edge.GetTransform().SetLocalEulerAngles({0, 90, 0});
  Vec2 unused;
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(edge, UiTest::kScreenCentre, unused));
}

TEST_F(RectLayout, CanvasScalesTheReferenceResolutionToTheScreen) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {.screen = {1080, 1920}, .match = 0, .scale = 1},
      {.screen = {540, 960}, .match = 0.5f, .scale = 0.5f},
      {.screen = {1080, 2400}, .match = 0, .scale = 1},                    // a taller phone, matching the width
      {.screen = {1080, 2400}, .match = 1, .scale = 1.25f},                // matching the height
      {.screen = {1080, 2400}, .match = 0.5f, .scale = std::sqrt(1.25f)},  // the blend is geometric
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{}x{} match {}", c.screen.x, c.screen.y, c.match));
    ui.SetScreenSize(c.screen);
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
    ExpectNear(canvasRect.GetRect().Size(), c.screen / c.scale, 1e-2f);
    ExpectRect(canvasRect.ScreenRect(), {0, 0, c.screen.x, c.screen.y}, 1e-2f);
    ExpectNear(canvas.ScreenToCanvas(c.screen), c.screen / c.scale, 1e-2f);
  }
  LogCapture log;
  ui.SetScreenSize({0, 100});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "screen size 0x100"));
  EXPECT_EQ(ui.ScreenSize(), (Vec2{1080, 2400}));
}

TEST_F(RectLayout, ScaledCanvasPlacesBoxesInScreenPixels) {
  ui.SetScreenSize({540, 960});
  RectTransform& r = Box("Button", nullptr, {1, 0}, {1, 0}, {1, 0}, {-40, 60}, {200, 100});
  // Canvas units are half a pixel each: 1080x1920 units on a 540x960 screen.
  ExpectRect(r.ScreenRect(), {540 - 20 - 100, 30, 100, 50});
}

}  // namespace
}  // namespace Ember
