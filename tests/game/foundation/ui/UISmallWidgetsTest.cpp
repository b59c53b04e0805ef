// The star row, the counter, the click circle and the reward-grid layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Label.h"
#include "game/foundation/tween/TweenAlpha.h"
#include "game/foundation/tween/TweenScale.h"
#include "game/foundation/ui/ContentSizeApply.h"
#include "game/foundation/ui/UIArmamentStars.h"
#include "game/foundation/ui/UIClickCircle.h"
#include "game/foundation/ui/UICounter.h"
#include "tests/game/foundation/ui/UIKitFixture.h"

namespace Vesmark::UIKitTest {
namespace {

// Builds the list from what is active at the moment of the call, skipping empty slots and hidden
// stars, so a test can compare the visible stars and their order in one check.
std::vector<std::string> ShownNames(const UIArmamentStars& row) {
  std::vector<std::string> names;
  for (const auto& star : row.starArray)
    if (star && star->ActiveSelf()) names.push_back(star->Name());
  return names;
}

TEST_F(UIKitFixture, StarRowTakesItsFirstChildrenMakesMissingOnesAndRemovesExtras) {
  struct Row {
    const char* templateName;
    std::vector<std::string> stars;
  };
  for (const Row& r :
       {Row{.templateName = "Star Row", .stars = {"S1", "S2", "S3", "S4", "S5"}},  // seven children: the first five
        Row{.templateName = "Empty Star Row", .stars = {"Star", "Star", "Star", "Star", "Star"}}}) {
    Ember::GameObject* o = engine.GetResources().Instantiate(r.templateName, &CanvasObject());
    ASSERT_NE(o, nullptr) << r.templateName;
    auto* row = o->GetComponent<UIArmamentStars>();
    // No frame has run since Instantiate, so the row must already be trimmed or filled when the
    // call returns: the first template goes from seven children to five, the second from none to
    // five.
    EXPECT_EQ(o->ChildCount(), 5) << r.templateName;
    ASSERT_EQ(row->starArray.size(), 5u) << r.templateName;
    // All five are switched on first because ShownNames skips hidden stars. The names then tell
    // kept children, S1 to S5, from made ones, which are all called Star.
    row->StarCount(5);
    EXPECT_EQ(ShownNames(*row), r.stars) << r.templateName;
    // Reused by another card, the row is left as it is.
    row->InitStar();
    // A second InitStar has to find five children and neither add nor remove any.
    EXPECT_EQ(o->ChildCount(), 5);
  }
}

TEST_F(UIKitFixture, StarCountShowsTheFirstStarsOnly) {
  Ember::GameObject* o = engine.GetResources().Instantiate("Star Row", &CanvasObject());
  auto* row = o->GetComponent<UIArmamentStars>();
  struct Row {
    int count;
    std::vector<std::string> shown;
  };
  // The rows share one object, so the order matters: 3, 0, 5, 9, -2. Going from 0 to 5 has to show
  // stars again that the step before had hidden.
  for (const Row& r : {Row{.count = 3, .shown = {"S1", "S2", "S3"}}, Row{.count = 0, .shown = {}},
                       Row{.count = 5, .shown = {"S1", "S2", "S3", "S4", "S5"}},
                       Row{.count = 9, .shown = {"S1", "S2", "S3", "S4", "S5"}},  // more than five: all five
                       Row{.count = -2, .shown = {}}}) {                          // below none: none
    row->StarCount(r.count);
    // The count reads back exactly as written, 9 and -2 included. The limits apply to which stars
    // are shown, not to the stored number.
    EXPECT_EQ(row->StarCount(), r.count);
    EXPECT_EQ(ShownNames(*row), r.shown) << r.count;
  }
}

TEST_F(UIKitFixture, StarRowWithAMissingTemplateSaysSoAndKeepsWhatItHas) {
  // The capture has to exist before AddComponent, because the error is logged while the component
  // wakes.
  Ember::LogCapture log;
  Ember::GameObject& o = Box("Row", nullptr, {}, {400, 40}).GetGameObject();
  Box("Only", &o, {}, {40, 40});
  auto* row = o.AddComponent<UIArmamentStars>();  // wakes at once, with no template named
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, "starImgPrefab ''"));
  EXPECT_EQ(o.ChildCount(), 1);
  // The count exceeds the children here: 3 is asked for and one star exists, so that one is shown
  // and the missing ones are passed over.
  row->StarCount(3);
  EXPECT_EQ(ShownNames(*row), (std::vector<std::string>{"Only"}));
}

TEST_F(UIKitFixture, CounterPopsUpWithASoundOrDownAndShowsTheCountWithSeparators) {
  Ember::GameObject* o = engine.GetResources().Instantiate("Counter", &CanvasObject());
  ASSERT_NE(o, nullptr);
  auto* counter = o->GetComponent<UICounter>();
  ASSERT_TRUE(counter->tweenScale_up && counter->tweenScale_Down) << "the label's first and second scale tweens";
  // Finding the same component twice would satisfy the check for null above, so the two tweens are
  // compared as well.
  EXPECT_NE(counter->tweenScale_up.Get(), counter->tweenScale_Down.Get());
  Frames(1);

  counter->Count(1234567);
  EXPECT_EQ(counter->text->Text(), "1,234,567");
  EXPECT_TRUE(counter->tweenScale_up->IsAnimating());
  EXPECT_FALSE(counter->tweenScale_Down->IsAnimating());
  EXPECT_EQ(Plays("add"), 1);
  // Gives the up tween time to end, so the next checks look at the effect of the falling count
  // alone.
  Seconds(0.3);

  counter->Count(5);
  EXPECT_EQ(counter->text->Text(), "5");
  EXPECT_TRUE(counter->tweenScale_Down->IsAnimating());
  EXPECT_FALSE(counter->tweenScale_up->IsAnimating());
  EXPECT_EQ(Plays("add"), 1) << "no sound going down";
  // Both tweens must be at rest before the equal count is written, or a down tween still running
  // would look like one started by it.
  Seconds(0.3);

  // An equal count is neither up nor down: 5 after 5 starts no tween and the value stays.
  counter->Count(5);
  EXPECT_FALSE(counter->tweenScale_up->IsAnimating());
  EXPECT_FALSE(counter->tweenScale_Down->IsAnimating());
  EXPECT_EQ(counter->Count(), 5);
}

TEST_F(UIKitFixture, ClickCircleAreaMovesTheCircleToThePressRestartsItAndVibrates) {
  // The area lies off the canvas centre, so a circle placed by the press position without
  // converting it to the area's own space would be wrong by (100, -200).
  Ember::GameObject& area = Target("Area", nullptr, {100, -200}, {800, 800});
  Ember::GameObject& circleObject = Box("Circle", &area, {}, {80, 80}).GetGameObject();
  circleObject.AddComponent<Ember::CanvasGroup>();
  auto* alpha = circleObject.AddComponent<TweenAlpha>();
  auto* scale = circleObject.AddComponent<TweenScale>();
  // Shorter than the 0.5 s wait after each tap. Both tweens are over before the second tap, which
  // makes IsAnimating there proof of a restart.
  alpha->timeIn = scale->timeIn = 0.3f;
  auto* circle = circleObject.AddComponent<UIClickCircle>();
  auto* clickArea = area.AddComponent<UIClickCircleArea>();
  clickArea->clickCircle = circle;
  clickArea->hapticType = HapticType::SoftImpact;
  Frames(1);
  // Nothing here assigns tweenAlpha; the circle has to find the tween on its own object.
  ASSERT_EQ(circle->tweenAlpha.Get(), alpha);

  // The offsets double as the expected local positions, because the circle is a child of the area:
  // a tap at centre + (120, -80) must leave it at (120, -80).
  const Ember::Vec2 centre = Centre(area);
  for (Ember::Vec2 offset : {Ember::Vec2{120, -80}, Ember::Vec2{-300, 250}}) {
    Tap(centre + offset);
    const Ember::Vec3 local = circleObject.GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, offset.x, 1e-3f);
    EXPECT_NEAR(local.y, offset.y, 1e-3f);
    EXPECT_TRUE(alpha->IsAnimating());
    EXPECT_TRUE(scale->IsAnimating());
    Seconds(0.5);
  }
  EXPECT_EQ(haptics.Count("SoftImpact"), 2);
}

class ContentSizeApplyTest : public UIKitFixture {
 protected:
  ContentSizeApplyTest() {
    grid = &Box("Grid", nullptr, {}, {1000, 600}).GetGameObject();
    layout = grid->AddComponent<Ember::GridLayoutGroup>();
    // No case expects 9, so a 3 or 4 read later must have been written by the component under
    // test.
    layout->constraintCount = 9;
    apply = grid->AddComponent<ContentSizeApply>();
  }
  // Adds to the cards already there; a test that wants an exact number removes the old ones first.
  void Cards(int n) {
    for (int i = 0; i < n; ++i) Box("Card", grid, {}, {100, 100});
  }
  Ember::GameObject* grid = nullptr;
  Ember::GridLayoutGroup* layout = nullptr;
  ContentSizeApply* apply = nullptr;
};

TEST_F(ContentSizeApplyTest, ConstraintFollowsTheNumberOfCards) {
  struct Row {
    int cards;
    Ember::GridConstraint constraint;
    int columns;  // read only with a fixed constraint
  };
  // Two cards leave the grid flexible, three get a column each, and six are held at four columns.
  for (const Row& r : {Row{.cards = 2, .constraint = Ember::GridConstraint::Flexible, .columns = 0},
                       Row{.cards = 3, .constraint = Ember::GridConstraint::FixedColumnCount, .columns = 3},
                       Row{.cards = 6, .constraint = Ember::GridConstraint::FixedColumnCount, .columns = 4}}) {
    // Removal takes effect at once and shifts the later children down, so the loop runs from the
    // last index to the first. A removal put off to the end of the frame would let Layout count
    // old cards too.
    for (int i = grid->ChildCount() - 1; i >= 0; --i) engine.DestroyImmediate(grid->Child(i));
    Cards(r.cards);
    apply->Layout();
    EXPECT_EQ(layout->constraint, r.constraint) << r.cards;
    if (r.constraint != Ember::GridConstraint::Flexible) EXPECT_EQ(layout->constraintCount, r.columns) << r.cards;
  }
}

TEST_F(ContentSizeApplyTest, LaysOutBeforeTheFirstFrameAndFiftyMillisecondsAfterEachChange) {
  // The component was added by the fixture while the grid was still empty, so a layout done on
  // adding would miss these five cards. One done just before the first frame sees them.
  Cards(5);
  Frames(1);
  EXPECT_EQ(layout->constraint, Ember::GridConstraint::FixedColumnCount);
  EXPECT_EQ(layout->constraintCount, 4);

  // Stops at index 1 and so keeps one card, few enough for the constraint to turn flexible.
  for (int i = grid->ChildCount() - 1; i >= 1; --i) engine.DestroyImmediate(grid->Child(i));
  apply->event_SonCountChange.Invoke();
  // Two frames are still inside the delay, so the constraint of the earlier five cards must
  // remain.
  Frames(2);
  EXPECT_EQ(layout->constraint, Ember::GridConstraint::FixedColumnCount) << "not yet";
  Seconds(0.05);
  EXPECT_EQ(layout->constraint, Ember::GridConstraint::Flexible);

  // The delay is scaled time.
  Cards(4);
  // Four cards would fix the column count if the layout ran. With time stopped the delay never
  // ends, so the flexible constraint left from the single card stays however long the frames go
  // on.
  engine.GetTime().SetTimeScale(0);
  apply->event_SonCountChange.Invoke();
  Seconds(0.5);
  EXPECT_EQ(layout->constraint, Ember::GridConstraint::Flexible);
}

}  // namespace
}  // namespace Vesmark::UIKitTest
