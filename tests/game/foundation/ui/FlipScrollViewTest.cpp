// The pager: where a drag ends decides the page (rounded halves to even), a long enough drag on
// the same page flips one page, the snap follows, and a single page never divides by zero.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "game/foundation/ui/FlipScrollView.h"
#include "tests/game/foundation/ui/UIKitFixture.h"

namespace Vesmark::UIKitTest {
namespace {

constexpr float kPageWidth = 1080;
constexpr float kPageHeight = 600;

class FlipScrollViewTest : public UIKitFixture {
 protected:
  // A full-width viewport in the middle of the screen over `pages` pages side by side (or one
  // above the other), content that follows the finger exactly.
  FlipScrollView& MakePager(int pages, bool horizontal = true) {
    viewport = &Target("Pager", nullptr, {}, {kPageWidth, kPageHeight});
    Ember::RectTransform& content = Ember::CreateUiObject(engine, "Content", viewport);
    if (horizontal) {
      content.SetAnchors({0, 0.5f}, {0, 0.5f});
      content.SetPivot({0, 0.5f});
      content.SetSizeDelta({kPageWidth * static_cast<float>(pages), kPageHeight});
    } else {
      content.SetAnchors({0.5f, 1}, {0.5f, 1});
      content.SetPivot({0.5f, 1});
      content.SetSizeDelta({kPageWidth, kPageHeight * static_cast<float>(pages)});
    }
    for (int i = 0; i < pages; ++i) {
      Ember::RectTransform& page = Ember::CreateUiObject(engine, "Page " + std::to_string(i), &content.GetGameObject());
      page.SetAnchors(horizontal ? Ember::Vec2{0, 0.5f} : Ember::Vec2{0.5f, 1},
                      horizontal ? Ember::Vec2{0, 0.5f} : Ember::Vec2{0.5f, 1});
      page.SetAnchoredPosition(horizontal ? Ember::Vec2{kPageWidth * (static_cast<float>(i) + 0.5f), 0}
                                          : Ember::Vec2{0, -kPageHeight * (static_cast<float>(i) + 0.5f)});
      page.SetSizeDelta({kPageWidth, kPageHeight});
      page.GetGameObject().AddComponent<Ember::Image>();
    }
    scroll = viewport->AddComponent<Ember::ScrollRect>();
    scroll->content = &content;
    scroll->horizontal = horizontal;
    scroll->vertical = !horizontal;
    scroll->movementType = Ember::ScrollMovementType::Unrestricted;
    scroll->inertia = false;
    label = Box("Page Label", nullptr, {0, 500}, {200, 60}).GetGameObject().AddComponent<Ember::Label>();
    pager = viewport->AddComponent<FlipScrollView>();
    pager->scrollPages = scroll;
    pager->pageIndexTMP = label;
    pager->isHorizontalFlip = horizontal;
    pager->event_FlipToNext.AddListener([this] { heard.push_back("next"); });
    pager->event_FlipToLast.AddListener([this] { heard.push_back("last"); });
    pager->event_FlipOver.AddListener([this] { heard.push_back("over"); });
    Frames(1);
    return *pager;
  }

  // A horizontal drag: down at `from`, a first move to `begin` that starts the drag, then one
  // move to `to` and up there. The content follows exactly `to - begin` pixels.
  void Flick(float from, float begin, float to) {
    Down({from, 960});
    events.InjectPointerMove(0, {begin, 960});
    Frames(1);
    events.InjectPointerMove(0, {to, 960});
    Frames(1);
    Up({to, 960});
  }

  Ember::GameObject* viewport = nullptr;
  Ember::ScrollRect* scroll = nullptr;
  Ember::Label* label = nullptr;
  FlipScrollView* pager = nullptr;
  std::vector<std::string> heard;
};

struct FlipRow {
  const char* behaviour;
  int startPage;
  float from, begin, to;  // the flick; the content moves to - begin (negative shows later pages)
  bool multiFlip;
  int endPage;
  std::vector<std::string> heard;
};

void PrintTo(const FlipRow& row, std::ostream* os) { *os << row.behaviour; }

class FlipDrags : public FlipScrollViewTest, public ::testing::WithParamInterface<FlipRow> {};

// Five pages a screen wide: one page is 1080 px of content, 0.25 of the normalised position.
TEST_P(FlipDrags, DragEndPicksThePage) {
  const FlipRow& row = GetParam();
  MakePager(5);
  pager->isMultiFlip = row.multiFlip;
  pager->InitScrollView(row.startPage);
  Flick(row.from, row.begin, row.to);
  Seconds(0.3);
  EXPECT_EQ(pager->curPageIndex, row.endPage) << row.behaviour;
  EXPECT_EQ(heard, row.heard) << row.behaviour;
  EXPECT_NEAR(pager->Position(), 0.25f * static_cast<float>(row.endPage), 1e-3f) << row.behaviour;
  EXPECT_EQ(label->Text(), std::to_string(row.endPage + 1) + "/5") << row.behaviour;
}

INSTANTIATE_TEST_SUITE_P(Drags, FlipDrags,
                         ::testing::Values(
                             // A quarter page left on page 0 ends nearest page 0, and is long enough: one page on.
                             FlipRow{.behaviour = "short drag flips on",
                                     .startPage = 0,
                                     .from = 800,
                                     .begin = 780,
                                     .to = 520,
                                     .multiFlip = true,
                                     .endPage = 1,
                                     .heard = {"next", "over"}},
                             // Towards the previous page from page 0, less than half a page beyond: nothing happens.
                             FlipRow{.behaviour = "before the first page under half",
                                     .startPage = 0,
                                     .from = 300,
                                     .begin = 320,
                                     .to = 580,
                                     .multiFlip = true,
                                     .endPage = 0,
                                     .heard = {}},
                             // More than half a page beyond page 0: still page 0, but the flip flag raises over.
                             FlipRow{.behaviour = "before the first page over half",
                                     .startPage = 0,
                                     .from = 100,
                                     .begin = 120,
                                     .to = 820,
                                     .multiFlip = true,
                                     .endPage = 0,
                                     .heard = {"over"}},
                             // 8 px is less than 0.01 of the screen: it snaps back.
                             FlipRow{.behaviour = "tiny drag",
                                     .startPage = 2,
                                     .from = 540,
                                     .begin = 530,
                                     .to = 522,
                                     .multiFlip = true,
                                     .endPage = 2,
                                     .heard = {}},
                             // Multi-flip: a drag that ends nearer another page lands there, with over only.
                             FlipRow{.behaviour = "ends near the next page",
                                     .startPage = 0,
                                     .from = 980,
                                     .begin = 960,
                                     .to = 160,
                                     .multiFlip = true,
                                     .endPage = 1,
                                     .heard = {"over"}},
                             // Without multi-flip the same drag flips one page, as any long enough drag does.
                             FlipRow{.behaviour = "no multi-flip",
                                     .startPage = 0,
                                     .from = 980,
                                     .begin = 960,
                                     .to = 160,
                                     .multiFlip = false,
                                     .endPage = 1,
                                     .heard = {"next", "over"}},
                             FlipRow{.behaviour = "back one page",
                                     .startPage = 3,
                                     .from = 300,
                                     .begin = 320,
                                     .to = 580,
                                     .multiFlip = true,
                                     .endPage = 2,
                                     .heard = {"last", "over"}},
                             // On the last page there is no next one.
                             FlipRow{.behaviour = "past the last page",
                                     .startPage = 4,
                                     .from = 800,
                                     .begin = 780,
                                     .to = 520,
                                     .multiFlip = true,
                                     .endPage = 4,
                                     .heard = {}},
                             // Exactly half a page: 1.5 rounds to the even page 2 (another page: over only); 2.5
                             // rounds to 2 as well (the same page: one page on, with next).
                             FlipRow{.behaviour = "half from page 1",
                                     .startPage = 1,
                                     .from = 820,
                                     .begin = 800,
                                     .to = 260,
                                     .multiFlip = true,
                                     .endPage = 2,
                                     .heard = {"over"}},
                             FlipRow{.behaviour = "half from page 2",
                                     .startPage = 2,
                                     .from = 820,
                                     .begin = 800,
                                     .to = 260,
                                     .multiFlip = true,
                                     .endPage = 3,
                                     .heard = {"next", "over"}}),
                         [](const ::testing::TestParamInfo<FlipRow>& info) {
                           std::string name;
                           for (const char* c = info.param.behaviour; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

TEST_F(FlipScrollViewTest, SinglePageHasNoFlipOffsetAndStaysAtPositionZero) {
  MakePager(1);
  pager->InitScrollView(0);
  EXPECT_EQ(pager->pageCount, 1);
  EXPECT_EQ(pager->pageFlipOffset, 0.0f);
  EXPECT_EQ(label->Text(), "1/1");
  for (float to : {400.0f, 700.0f}) {
    Flick(540, to < 540 ? 520 : 560, to);
    Seconds(0.3);
    EXPECT_EQ(pager->curPageIndex, 0);
    EXPECT_NEAR(pager->Position(), 0, 1e-4f);
  }
  pager->ToNextPage();
  pager->ToLastPage();
  Seconds(0.3);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(pager->curPageIndex, 0);
}

TEST_F(FlipScrollViewTest, NextAndLastStopAtTheEndsAndSnapInScaledTime) {
  MakePager(3);
  pager->InitScrollView(0);
  pager->ToLastPage();
  EXPECT_TRUE(heard.empty());
  pager->ToNextPage();
  EXPECT_EQ(heard, (std::vector<std::string>{"next"}));
  EXPECT_EQ(label->Text(), "2/3");
  Frames(5);
  EXPECT_EQ(heard.size(), 1u) << "over waits for the snap";
  Seconds(0.2);
  EXPECT_EQ(heard, (std::vector<std::string>{"next", "over"}));
  EXPECT_NEAR(pager->Position(), 0.5f, 1e-4f);
  pager->ToNextPage();
  pager->ToNextPage();  // already on the last page
  Seconds(0.2);
  EXPECT_EQ(pager->curPageIndex, 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"next", "over", "next", "over"}));

  // The snap follows the time scale: paused, the pager holds still.
  engine.GetTime().SetTimeScale(0);
  pager->ToLastPage();
  Seconds(0.5);
  EXPECT_NEAR(pager->Position(), 1.0f, 1e-4f);
  engine.GetTime().SetTimeScale(1);
  Seconds(0.2);
  EXPECT_NEAR(pager->Position(), 0.5f, 1e-4f);
}

TEST_F(FlipScrollViewTest, FlipSpecifiedPageAnimatesOverItsDurationWithOverOnly) {
  MakePager(5);
  pager->InitScrollView(1);
  pager->FlipSpecifiedPage(1, 0.5f);
  Seconds(0.1);
  EXPECT_TRUE(heard.empty()) << "the current page is nothing to do";
  pager->FlipSpecifiedPage(4, 0.5f);
  EXPECT_EQ(pager->curPageIndex, 4);
  EXPECT_EQ(label->Text(), "5/5");
  Seconds(0.3);
  EXPECT_TRUE(heard.empty());
  const float midway = pager->Position();
  EXPECT_GT(midway, 0.25f);
  EXPECT_LT(midway, 1.0f);
  Seconds(0.3);
  EXPECT_EQ(heard, (std::vector<std::string>{"over"}));
  EXPECT_NEAR(pager->Position(), 1.0f, 1e-4f);
}

TEST_F(FlipScrollViewTest, SwitchInteractLocksDragsAlongTheFlipAxis) {
  MakePager(3);
  pager->InitScrollView(0);
  pager->SwitchInteract(false);
  Flick(900, 880, 480);
  Seconds(0.3);
  EXPECT_EQ(pager->curPageIndex, 0);
  EXPECT_NEAR(pager->Position(), 0, 1e-4f);
  EXPECT_TRUE(heard.empty());
  pager->SwitchInteract(true);
  Flick(800, 780, 520);
  Seconds(0.3);
  EXPECT_EQ(pager->curPageIndex, 1);
}

TEST_F(FlipScrollViewTest, VerticalPagerPutsPageZeroAtTheTopAndFlipsOnAnUpwardDrag) {
  MakePager(3, false);
  pager->InitScrollView(0);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
  Drag({540, 800}, {540, 1000}, 10);
  Seconds(0.3);
  EXPECT_EQ(pager->curPageIndex, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"next", "over"}));
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-3f);
}

TEST_F(FlipScrollViewTest, PagerDestroyedDuringItsSnapRaisesNothingMore) {
  MakePager(3);
  pager->InitScrollView(0);
  pager->ToNextPage();
  Frames(2);
  engine.Destroy(viewport);
  Seconds(0.3);
  EXPECT_EQ(heard, (std::vector<std::string>{"next"}));
}

TEST_F(FlipScrollViewTest, AutoInitStartsOnPageZeroBeforeTheFirstFrame) {
  MakePager(4);
  EXPECT_EQ(pager->pageCount, 0) << "not initialised without isAutoInit";
  auto* second = viewport->AddComponent<FlipScrollView>();
  second->scrollPages = scroll;
  second->isAutoInit = true;
  Frames(1);
  EXPECT_EQ(second->pageCount, 4);
  EXPECT_NEAR(second->pageFlipOffset, 1.0f / 3.0f, 1e-6f);
}

}  // namespace
}  // namespace Vesmark::UIKitTest
