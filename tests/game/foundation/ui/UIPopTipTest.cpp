// The pop-up tip stack: one tip per addTime, every new tip pushes the shown ones a step on,
// items retire at the last step or when they rest too long, and idle items are reused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "game/foundation/ui/UIPopTip.h"
#include "game/foundation/ui/UIPopTipItem.h"
#include "tests/game/foundation/ui/UIKitFixture.h"

namespace Vesmark::UIKitTest {
namespace {

class UIPopTipTest : public UIKitFixture {
 protected:
  UIPopTipTest() {
    area = &Box("Tips", nullptr, {0, 300}, {800, 400}).GetGameObject();
    tips = area->AddComponent<UIPopTip>();
    tips->addTime = 0.5f;
    tips->timeStep = 0.1f;
    tips->popTipItemPrefab = "Tip Item";
    // Enter from below, rise two places, leave invisible at the top.
    tips->stepInfos = {{0, 1, {0, 0}, 10}, {1, 1, {0, 100}, 10}, {1, 1, {0, 200}, 10}, {0, 1, {0, 300}, 0}};
  }

  // Frames until the waiting queue shrinks; the seconds that took (-1 after 5 s).
  double UntilNextShown() {
    const std::size_t waiting = tips->infos.size();
    const double start = Now();
    FramesUntil([&] { return tips->infos.size() < waiting; }, FramesFor(5));
    return tips->infos.size() < waiting ? Now() - start : -1;
  }
  std::vector<int> ActiveSteps() {
    std::vector<int> steps;
    for (auto& item : tips->activeItems) steps.push_back(item ? item->step : -99);
    return steps;
  }
  static std::string TextOf(UIPopTipItem& item) { return item.text ? item.text->Text() : "?"; }
  static Ember::Vec2 PlaceOf(UIPopTipItem& item) {
    return item.GetGameObject().GetComponent<Ember::RectTransform>()->AnchoredPosition();
  }

  Ember::GameObject* area = nullptr;
  UIPopTip* tips = nullptr;
};

TEST_F(UIPopTipTest, FiveTipsInOneFrameShowOnePerAddTimeAndPushTheEarlierOnesOn) {
  for (const char* t : {"one", "two", "three", "four", "five"}) tips->AddPureText(t);

  struct Appearance {
    std::vector<int> activeSteps;  // oldest first, after the appearance
    std::vector<std::string> activeTexts;
    std::size_t idle;
  };
  const std::vector<Appearance> expected = {
      {.activeSteps = {1}, .activeTexts = {"one"}, .idle = 0},
      {.activeSteps = {2, 1}, .activeTexts = {"one", "two"}, .idle = 0},
      // "one" reached the last step and retired.
      {.activeSteps = {2, 1}, .activeTexts = {"two", "three"}, .idle = 1},
      // "four" reuses the item of "one"; "two" retires.
      {.activeSteps = {2, 1}, .activeTexts = {"three", "four"}, .idle = 1},
      {.activeSteps = {2, 1}, .activeTexts = {"four", "five"}, .idle = 1},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(UntilNextShown(), 0.5, 1.5 * kFrame) << "tip " << i;
    EXPECT_EQ(ActiveSteps(), expected[i].activeSteps) << "tip " << i;
    std::vector<std::string> texts;
    for (auto& item : tips->activeItems) texts.push_back(TextOf(*item));
    EXPECT_EQ(texts, expected[i].activeTexts) << "tip " << i;
    EXPECT_EQ(tips->idleItems.size(), expected[i].idle) << "tip " << i;
  }
  EXPECT_EQ(area->ChildCount(), 3) << "three items made, then reused";
  EXPECT_EQ(Plays("tip_in"), 5);

  // The step animations land on the configured places and alphas.
  Seconds(0.2);
  UIPopTipItem& newest = *tips->activeItems.back();
  UIPopTipItem& older = *tips->activeItems.front();
  EXPECT_NEAR(PlaceOf(newest).y, 100, 1e-3f);
  EXPECT_NEAR(PlaceOf(older).y, 200, 1e-3f);
  EXPECT_NEAR(newest.text->color.a, 1, 1e-4f);
  UIPopTipItem& retired = *tips->idleItems.front();
  EXPECT_NEAR(PlaceOf(retired).y, 300, 1e-3f);
  EXPECT_NEAR(retired.text->color.a, 0, 1e-4f);
  EXPECT_FALSE(retired.isActive);
}

TEST_F(UIPopTipTest, FirstTipOfAnIdleQueueWaitsAddTimeAfterItWasAdded) {
  tips->AddPureText("first");
  EXPECT_NEAR(UntilNextShown(), 0.5, 1.5 * kFrame);
  Seconds(3);
  EXPECT_EQ(tips->addTimer, 0) << "the timer stands still while nothing waits";
  tips->AddPureText("later");
  EXPECT_NEAR(UntilNextShown(), 0.5, 1.5 * kFrame);
}

TEST_F(UIPopTipTest, ItemRestingPastItsStayTimeFadesToHalfScaleAndRetires) {
  tips->stepInfos[1].stayTime = 1.0f;
  tips->AddPureText("short");
  UntilNextShown();
  ASSERT_EQ(tips->activeItems.size(), 1u);
  UIPopTipItem* item = tips->activeItems.front().Get();
  Seconds(0.9);
  EXPECT_TRUE(item->isActive);
  Seconds(0.2);
  EXPECT_FALSE(item->isActive);
  EXPECT_EQ(item->step, 2) << "the step before the last";
  EXPECT_TRUE(tips->activeItems.empty());
  ASSERT_EQ(tips->idleItems.size(), 1u);
  Seconds(0.2);
  EXPECT_NEAR(item->text->color.a, 0, 1e-4f);
  EXPECT_NEAR(item->GetTransform().LocalScale().x, 0.5f, 1e-4f);
}

TEST_F(UIPopTipTest, PausedGameShowsNoQueuedTipAndTimesNoShownTipOut) {
  tips->stepInfos[1].stayTime = 0.5f;
  tips->AddPureText("shown");
  UntilNextShown();
  tips->AddPureText("waiting");
  engine.GetTime().SetTimeScale(0);
  Seconds(3);
  EXPECT_EQ(tips->infos.size(), 1u);
  ASSERT_EQ(tips->activeItems.size(), 1u);
  EXPECT_TRUE(tips->activeItems.front()->isActive);
  engine.GetTime().SetTimeScale(1);
  Seconds(0.6);
  EXPECT_TRUE(tips->infos.empty());
}

TEST_F(UIPopTipTest, ContentFollowsTheTipType) {
  struct Row {
    PopTipType type;
    std::any value;
    std::string shown;
  };
  const std::vector<Row> rows = {
      {.type = PopTipType::PureText, .value = PopTipText{"金币不足"}, .shown = "金币不足"},
      {.type = PopTipType::Level, .value = PopTipLevel{3}, .shown = "LEVEL 3 STARTS"},
      // None leaves the label as the item had it.
      {.type = PopTipType::None, .value = std::string("ignored"), .shown = "template text"},
      // A value of the wrong kind is treated like None.
      {.type = PopTipType::Level, .value = PopTipText{"x"}, .shown = "template text"},
  };
  for (const Row& row : rows) {
    // A fresh item each time, so "unchanged" means the template's text.
    tips->Clear();
    tips->idleItems.clear();
    tips->Add(row.type, row.value);
    UntilNextShown();
    ASSERT_EQ(tips->activeItems.size(), 1u);
    EXPECT_EQ(TextOf(*tips->activeItems.back()), row.shown);
  }
}

TEST_F(UIPopTipTest, ClearDestroysShownItemsAndForgetsWaitingTipsButKeepsIdleOnes) {
  for (int i = 0; i < 3; ++i) tips->AddPureText("tip " + std::to_string(i));
  UntilNextShown();
  UntilNextShown();
  UntilNextShown();  // the first retired: one idle, two shown
  tips->AddPureText("never shown");
  ASSERT_EQ(tips->idleItems.size(), 1u);
  ASSERT_EQ(tips->activeItems.size(), 2u);
  tips->Clear();
  Frames(1);
  EXPECT_TRUE(tips->activeItems.empty());
  EXPECT_TRUE(tips->infos.empty());
  EXPECT_EQ(tips->idleItems.size(), 1u);
  EXPECT_EQ(area->ChildCount(), 1);
}

TEST_F(UIPopTipTest, BrokenContentDropsTipsWithOneLine) {
  Ember::LogCapture log;
  tips->stepInfos.resize(1);
  tips->AddPureText("a");
  tips->AddPureText("b");
  Seconds(1.2);
  EXPECT_TRUE(tips->infos.empty());
  EXPECT_EQ(area->ChildCount(), 0);
  EXPECT_EQ(log.Count(Ember::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("stepInfos"));

  log.Clear();
  tips->stepInfos.resize(2);
  tips->popTipItemPrefab = "No Such Tip";
  tips->AddPureText("c");
  Seconds(0.6);
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, "popTipItemPrefab 'No Such Tip'"));
  EXPECT_TRUE(tips->activeItems.empty());
}

}  // namespace
}  // namespace Vesmark::UIKitTest
