// Scroll views: normalized positions read and set on each axis, drags that move the content only
// along the axes that scroll, and content smaller than its view.
#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Ember {
namespace {

using UiTest::ExpectNear;
using UiTest::kScreenCentre;

class Scrolling : public UiTest::UiFixture {
 protected:
  // A 400x400 view at the screen's centre with content pinned to its top: `contentSize` big.
  ScrollRect& View(Vec2 contentSize) {
    RectTransform& view = Box("View", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400});
    view.GetGameObject().AddComponent<Image>();  // takes the pointer
    content = &Box("Content", &view.GetGameObject(), {0, 1}, {0, 1}, {0, 1}, {}, contentSize);
    auto* scroll = view.GetGameObject().AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->movementType = ScrollMovementType::Clamped;
    scroll->inertia = false;
    return *scroll;
  }
  RectTransform* content = nullptr;
};

TEST_F(Scrolling, NormalizedPositionsPlaceTheContentAlongEachAxis) {
  ScrollRect& scroll = View({1000, 1000});  // 600 hidden on each axis
  // Pinned to the top left: the left edge and the top are in view.
  ExpectNear(scroll.NormalizedPosition(), Vec2{0, 1});

  struct Case {
    Vec2 normalized;
    Vec2 anchored;  // where that puts the content's top left corner in the view
  };
  const Case cases[] = {
      {.normalized = {0, 0}, .anchored = {0, 600}},   // the bottom in view
      {.normalized = {1, 1}, .anchored = {-600, 0}},  // the right edge in view
      {.normalized = {0.5f, 0.25f}, .anchored = {-300, 450}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} {}", c.normalized.x, c.normalized.y));
    scroll.SetNormalizedPosition(c.normalized);
    ExpectNear(content->AnchoredPosition(), c.anchored, 1e-2f);
    ExpectNear(scroll.NormalizedPosition(), c.normalized, 1e-4f);
  }
  // One axis at a time leaves the other alone.
  scroll.SetHorizontalNormalizedPosition(0);
  ExpectNear(scroll.NormalizedPosition(), Vec2{0, 0.25f}, 1e-4f);
  scroll.SetVerticalNormalizedPosition(1);
  ExpectNear(scroll.NormalizedPosition(), Vec2{0, 1}, 1e-4f);
}

TEST_F(Scrolling, ContentThatFitsItsViewDoesNotMove) {
  ScrollRect& scroll = View({400, 300});
  Vec2 before = content->AnchoredPosition();
  scroll.SetNormalizedPosition({0.5f, 0.5f});
  ExpectNear(content->AnchoredPosition(), before);
}

TEST_F(Scrolling, DragsMoveTheContentAlongTheAxesThatScroll) {
  struct Case {
    const char* name;
    bool horizontal, vertical;
    Vec2 moved;  // of the content, by a drag of (-200, 200) in four steps
  };
  // The drag begins at the first step past the threshold (50 px along each axis), and the
  // content follows the pointer from there.
  const Case cases[] = {
      {.name = "both", .horizontal = true, .vertical = true, .moved = {-150, 150}},
      {.name = "vertical only", .horizontal = false, .vertical = true, .moved = {0, 150}},
      {.name = "horizontal only", .horizontal = true, .vertical = false, .moved = {-150, 0}},
      {.name = "neither", .horizontal = false, .vertical = false, .moved = {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollRect& scroll = View({1000, 1000});
    scroll.horizontal = c.horizontal;
    scroll.vertical = c.vertical;
    Drag(kScreenCentre, kScreenCentre + Vec2{-200, 200}, 4);
    ExpectNear(content->AnchoredPosition(), c.moved, 1e-2f);
    ExpectNear(scroll.NormalizedPosition(), Vec2{-c.moved.x / 600, 1 - c.moved.y / 600}, 1e-4f);
    scroll.GetGameObject().SetActive(false);
  }
}

TEST_F(Scrolling, AClampedViewStopsAtTheContentsEdge) {
  ScrollRect& scroll = View({400, 1000});
  scroll.horizontal = false;
  Drag(kScreenCentre + Vec2{0, -150}, kScreenCentre + Vec2{0, 150}, 3);  // 200 after the threshold
  Drag(kScreenCentre + Vec2{0, -150}, kScreenCentre + Vec2{0, 150}, 3);
  Drag(kScreenCentre + Vec2{0, -150}, kScreenCentre + Vec2{0, 150}, 3);
  Drag(kScreenCentre + Vec2{0, -150}, kScreenCentre + Vec2{0, 150}, 3);
  ExpectNear(content->AnchoredPosition(), Vec2{0, 600}, 1e-2f);
  EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0, 1e-4f);
}

}  // namespace
}  // namespace Ember
