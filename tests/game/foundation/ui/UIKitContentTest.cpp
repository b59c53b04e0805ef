// The UI kit's components as designers author them: every field read from a template, references
// bound, and a mistyped step key refused with a line that names it.
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/level/DailyTaskPage.h"
#include "game/foundation/ui/ContentSizeApply.h"
#include "game/foundation/ui/FlipScrollView.h"
#include "game/foundation/ui/ItemDetailPopup.h"
#include "game/foundation/ui/UIButton.h"
#include "game/foundation/ui/UIPopTip.h"
#include "tests/game/foundation/ui/UIKitFixture.h"

namespace Vesmark::UIKitTest {
namespace {

// Expected values repeat what the "Authored Widgets" template holds, so a change to either side
// needs the other changed too.
TEST_F(UIKitFixture, AuthoredWidgetsReadEveryFieldAndBindTheirReferences) {
  Ember::GameObject* root = engine.GetResources().Instantiate("Authored Widgets", &CanvasObject());
  // Stops the test here on null, since every check below goes through root.
  ASSERT_NE(root, nullptr);
  // The pager's pageCount and its "1/3" label are checked as results of start-up, so this frame
  // has to run before they are read.
  Frames(1);

  auto* pager = root->Find("Pager")->GetComponent<FlipScrollView>();
  // Comparing pointers shows the reference was bound to this very ScrollRect, not merely to
  // something non-null.
  EXPECT_EQ(pager->scrollPages.Get(), root->Find("Pager")->GetComponent<Ember::ScrollRect>());
  EXPECT_FLOAT_EQ(pager->ignoreSlideDistance, 0.02f);
  EXPECT_FALSE(pager->isMultiFlip);
  EXPECT_EQ(pager->pageCount, 3) << "initialised before the first frame";
  EXPECT_EQ(root->Find("Page Label")->GetComponent<Ember::Label>()->Text(), "1/3");

  auto* tips = root->Find("Tips")->GetComponent<UIPopTip>();
  EXPECT_FLOAT_EQ(tips->addTime, 0.3f);
  EXPECT_FLOAT_EQ(tips->timeStep, 0.15f);
  EXPECT_EQ(tips->popTipItemPrefab, "Tip Item");
  // Must stop on a wrong size, because the checks below index steps 0 to 2.
  ASSERT_EQ(tips->stepInfos.size(), 3u);
  EXPECT_FLOAT_EQ(tips->stepInfos[0].scale, 0.5f);
  EXPECT_FLOAT_EQ(tips->stepInfos[0].offset.y, -40);
  EXPECT_FLOAT_EQ(tips->stepInfos[0].stayTime, 3);
  EXPECT_FLOAT_EQ(tips->stepInfos[1].scale, 1) << "keys left out keep their defaults";
  EXPECT_FLOAT_EQ(tips->stepInfos[2].offset.y, 160);

  auto* popup = root->Find("Popup")->GetComponent<ItemDetailPopup>();
  EXPECT_FLOAT_EQ(popup->delayOut, 0.2f);
  EXPECT_TRUE(popup->disactiveWhenOut);
  EXPECT_EQ(popup->audioIn, "page_in");
  EXPECT_EQ(popup->introTMP.Get(), root->Find("Popup/Intro")->GetComponent<Ember::Label>());
  EXPECT_FLOAT_EQ(popup->startHideTime, 0.25f);
  // Looking up the base type has to return the same derived component, so code that knows only
  // UIPage can drive the popup.
  EXPECT_EQ(root->Find("Popup")->GetComponent<UIPage>(), popup) << "a page like any other";

  Ember::GameObject* buttonObject = root->Find("Button");
  auto* button = buttonObject->GetComponent<UIButton>();
  EXPECT_EQ(button->hapticType, HapticType::LightImpact);
  EXPECT_EQ(button->altKey, "space");
  EXPECT_FLOAT_EQ(button->pressDuration, 0.3f);
  // An untouched button accepts presses, so false here can only come from the template.
  EXPECT_FALSE(button->isInteractable);
  auto* apply = buttonObject->GetComponent<ContentSizeApply>();
  EXPECT_EQ(apply->changeCountLimit, 3);
  EXPECT_EQ(apply->constraint, Ember::GridConstraint::FixedRowCount);
  EXPECT_EQ(apply->constraintCount, 6);
  // Only presence is checked; the type is registered by RegisterLevelComponents, separately from
  // the kit's own components.
  EXPECT_NE(buttonObject->GetComponent<DailyTaskPage>(), nullptr);
}

TEST_F(UIKitFixture, MistypedStepKeyIsALoadErrorNamingIt) {
  // Has to exist before Instantiate runs, or the error line would go uncaptured.
  Ember::LogCapture log;
  // One bad key inside one step rejects the whole template: the result is null, not a partly
  // filled object.
  EXPECT_EQ(engine.GetResources().Instantiate("Broken Steps", &CanvasObject()), nullptr);
  EXPECT_TRUE(log.Contains("stepInfos"));
  // The misspelling is deliberate and must match the key in the template; correcting it here would
  // fail the test.
  EXPECT_TRUE(log.Contains("alhpa"));
}

}  // namespace
}  // namespace Vesmark::UIKitTest
