// Layout groups and content size fitting, rebuilt at once (no frame in between), as a page does
// when it measures a list it has just filled.
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Ember {
namespace {

using UiTest::ExpectRect;

// Expected screen rects are left, bottom, width, height with y growing upwards, so an item whose
// top is d below the screen's top has its bottom at 1920 - d - height.
class Layouts : public UiTest::UiFixture {
 protected:
  // A 400 wide box pinned to the top of the screen by its top edge at x 100..500, screen y 1920.
  RectTransform& TopPinned(const std::string& name) {
    // The pivot is the top left corner, so when a fitter changes the height of 0 the box grows
    // downwards and its top stays at 1920.
    return Box(name, nullptr, {0, 1}, {0, 1}, {0, 1}, {100, 0}, {400, 0});
  }
  RectTransform& Item(RectTransform& parent, const std::string& name, Vec2 size) {
    return Box(name, &parent.GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
  }
};

TEST_F(Layouts, AVerticalListGrowsWithItsItemsOnAnImmediateRebuild) {
  RectTransform& list = TopPinned("List");
  auto* column = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
  // Left, right, top, bottom: items start at x 120 and are 400 - 40 = 360 wide.
  column->padding = {20, 20, 10, 0};
  column->spacing = 5;
  // The column places the items but leaves their heights of 100 and 50 alone, and the next line
  // keeps it from spreading them over spare room.
  column->childControlHeight = false;
  column->childForceExpandHeight = false;
  auto* fitter = list.GetGameObject().AddComponent<ContentSizeFitter>();
  fitter->verticalFit = FitMode::PreferredSize;
  RectTransform& a = Item(list, "A", {50, 100});
  RectTransform& b = Item(list, "B", {50, 50});

  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  EXPECT_NEAR(list.GetRect().height, 10 + 100 + 5 + 50, 1e-3f);
  // Widths follow the list inside its padding; heights stay the items' own.
  ExpectRect(a.ScreenRect(), {120, 1920 - 10 - 100, 360, 100});
  // B's top is 115 down: 10 of padding, A's 100 and 5 of spacing.
  ExpectRect(b.ScreenRect(), {120, 1920 - 115 - 50, 360, 50});
  // The Transforms are already where the boxes are, before any frame.
  EXPECT_NEAR(b.GetTransform().Position().y, 1920 - 115 - 25, 1e-3f);

  RectTransform& c = Item(list, "C", {50, 80});
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  // The 165 from before, plus 5 of spacing and C's 80.
  EXPECT_NEAR(list.GetRect().height, 250, 1e-3f);
  ExpectRect(c.ScreenRect(), {120, 1920 - 170 - 80, 360, 80});

  // Inactive and layout-ignoring items take no room.
  b.GetGameObject().SetActive(false);
  a.GetGameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
  LayoutRebuilder::ForceRebuildLayoutImmediate(list);
  // One item is left, so no spacing is counted, and C moves up to the first place.
  EXPECT_NEAR(list.GetRect().height, 10 + 80, 1e-3f);
  ExpectRect(c.ScreenRect(), {120, 1920 - 10 - 80, 360, 80});
}

// The items have no width of their own to ask for, so the whole row is shared out by their
// flexible widths.
TEST_F(Layouts, ARowSharesItsWidthByFlexibleSizes) {
  RectTransform& row = TopPinned("Row");
  row.SetSizeDelta({400, 100});
  auto* group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
  group->childForceExpandWidth = false;
  group->spacing = 10;
  RectTransform& narrow = Item(row, "Narrow", {0, 0});
  RectTransform& wide = Item(row, "Wide", {0, 0});
  narrow.GetGameObject().AddComponent<LayoutElement>()->flexibleWidth = 1;
  wide.GetGameObject().AddComponent<LayoutElement>()->flexibleWidth = 3;
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  // Spacing comes off first: 400 - 10 = 390, split 1 to 3 into 97.5 and 292.5. The second item
  // starts at 100 + 97.5 + 10 = 207.5. Both take the row's full height although they were made 0 x
  // 0.
  ExpectRect(narrow.ScreenRect(), {100, 1820, 97.5f, 100});
  ExpectRect(wide.ScreenRect(), {207.5f, 1820, 292.5f, 100});
}

// The last cell's place depends on the column count, the fill order and the start corner together,
// so checking it alone covers all three.
TEST_F(Layouts, AGridFillsRowsFromItsCornerAndSizesToThem) {
  struct Case {
    const char* name;
    GridConstraint constraint;
    int count;
    GridCorner corner;
    int items;
    float height;   // of the grid, fitted
    Rect lastItem;  // on screen
  };
  // Rows follow from items and columns: 7 items in 3 columns make 3 rows, 3 * 100 + 2 * 10 = 320
  // high. From the upper right, the fourth item opens row 2 in the rightmost column, at x 100 +
  // 220. That is the right end of the 320 wide block of cells, not of the 400 wide box.
  const Case cases[] = {
      // 400 wide fits three 100 cells with 10 between them (320).
      {.name = "flexible",
       .constraint = GridConstraint::Flexible,
       .count = 0,
       .corner = GridCorner::UpperLeft,
       .items = 7,
       .height = 320,
       .lastItem = {100, 1920 - 320, 100, 100}},
      {.name = "two columns",
       .constraint = GridConstraint::FixedColumnCount,
       .count = 2,
       .corner = GridCorner::UpperLeft,
       .items = 5,
       .height = 320,
       .lastItem = {100, 1920 - 320, 100, 100}},
      {.name = "from the upper right",
       .constraint = GridConstraint::FixedColumnCount,
       .count = 3,
       .corner = GridCorner::UpperRight,
       .items = 4,
       .height = 210,
       .lastItem = {100 + 220, 1920 - 210, 100, 100}},
      {.name = "one row",
       .constraint = GridConstraint::FixedRowCount,
       .count = 1,
       .corner = GridCorner::UpperLeft,
       .items = 3,
       .height = 100,
       .lastItem = {100 + 220, 1820, 100, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& grid = TopPinned(c.name);
    auto* g = grid.GetGameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->spacing = {10, 10};
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    g->startCorner = c.corner;
    // Only the height is fitted; the width stays 400, which is what the flexible case counts its
    // columns from.
    grid.GetGameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    RectTransform* last = nullptr;
    // The cells are made 1 x 1, so the expected 100 x 100 can only come from the grid's cell size.
    for (int i = 0; i < c.items; ++i) last = &Item(grid, fmt::format("Cell {}", i), {1, 1});
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    EXPECT_NEAR(grid.GetRect().height, c.height, 1e-3f);
    ExpectRect(last->ScreenRect(), c.lastItem);
    grid.GetGameObject().SetActive(false);  // out of the next case's way
  }
}

// Nothing here calls the rebuilder: adding the components and the item must be enough for the next
// frame to lay the list out.
TEST_F(Layouts, TheCanvasUpdateLaysOutANewItemWithoutBeingAsked) {
  RectTransform& list = TopPinned("List");
  list.GetGameObject().AddComponent<VerticalLayoutGroup>()->childControlHeight = false;
  list.GetGameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  Item(list, "A", {10, 60});
  Frames(1);
  // A single item with no padding: the list is exactly as tall as the item's own 60.
  EXPECT_NEAR(list.GetRect().height, 60, 1e-3f);
}

}  // namespace
}  // namespace Ember
