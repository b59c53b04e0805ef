// Widgets driven through the event system as a player would: toggles in a group, a slider, a
// drop-down, an input field; and what images, labels and canvas groups show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Ember {
namespace {

using UiTest::ExpectRect;
using UiTest::kScreenCentre;

// Adds nothing to UiFixture beyond a suite name. gtest constructs the fixture anew for each test,
// so no widget, pointer state or canvas setting carries over between tests through it.
class Widgets : public UiTest::UiFixture {};

TEST_F(Widgets, TogglesInAGroupKeepOneOn) {
  RectTransform& row = Box("Row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 200});
  auto* group = row.GetGameObject().AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> heard;
  for (int i = 0; i < 3; ++i) {
    // The centres fall at x = -200, 0 and 200 within the row, and the boxes are 150 wide, which
    // leaves gaps of 50. T1 therefore sits on the screen's centre, where the taps below land.
    Image& box =
        Picture(fmt::format("T{}", i), &row.GetGameObject(), {-200.0f + 200.0f * static_cast<float>(i), 0}, {150, 150});
    auto* t = box.GetGameObject().AddComponent<Toggle>();
    // The starting state is set before the toggle joins the group and before its listener is
    // attached, so `heard` begins empty and records just what the taps cause.
    t->SetIsOnWithoutNotify(i == 0);
    t->SetGroup(group);
    t->onValueChanged.AddListener([&heard, i](bool on) { heard.push_back(fmt::format("T{} {}", i, on)); });
    toggles.push_back(t);
  }
  Tap(kScreenCentre);  // the middle one
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[1]->IsOn());
  // The order matters here: the toggle being switched off is heard before the one that takes its
  // place.
  EXPECT_EQ(heard, (std::vector<std::string>{"T0 false", "T1 true"}));

  heard.clear();
  Frames(30);
  Tap(kScreenCentre);  // the one that is on cannot be switched off
  EXPECT_TRUE(toggles[1]->IsOn());
  EXPECT_TRUE(heard.empty());

  group->allowSwitchOff = true;
  Frames(30);
  Tap(kScreenCentre);
  EXPECT_FALSE(group->AnyTogglesOn());
  // `heard` was cleared before the refused tap and stayed empty through it, so this single entry
  // comes from the last tap.
  EXPECT_EQ(heard, (std::vector<std::string>{"T1 false"}));
}

TEST_F(Widgets, ASliderFollowsThePointerAlongItsTrack) {
  Image& body = Picture("Slider", nullptr, {}, {400, 40});
  // Zero offsets on stretched anchors make this area the same box as the body. The track is
  // therefore 400 wide, from x = 340 to 740 on screen.
  RectTransform& area = Box("Handle Area", &body.GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  // The anchors span the area's height and sizeDelta.y is 0, so the handle is 20 wide and as tall
  // as the track.
  RectTransform& handle = Box("Handle", &area.GetGameObject(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {20, 0});
  auto* slider = body.GetGameObject().AddComponent<Slider>();
  // The minimum is left at its default, and the numbers below rely on it being 0: a press at +100
  // is (100 + 200) / 400 = 0.75 of the track, or 7.5 of 10.
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  slider->SetHandleRect(&handle);
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&heard](float v) { heard.push_back(v); });

  // A press sets the value where it lands (three quarters along is 7.5, rounded to 8).
  events.InjectPointerDown(0, kScreenCentre + Vec2{100, 0});
  Frames(1);
  EXPECT_EQ(slider->Value(), 8);
  // From the first pixel of a move, past the track's end, clamped.
  events.InjectPointerMove(0, kScreenCentre + Vec2{103, 0});
  Frames(1);
  // Here the pointer is at 303 / 400 of the track, or 7.575, which still rounds to 8.
  EXPECT_EQ(slider->Value(), 8);
  // This is 200 px left of the track's start, a share of -0.5, so the value is held at 0.
  events.InjectPointerMove(0, kScreenCentre + Vec2{-400, 0});
  Frames(1);
  events.InjectPointerUp(0, kScreenCentre + Vec2{-400, 0});
  Frames(1);
  EXPECT_EQ(slider->Value(), 0);
  // Two notifications for a press, two moves and a release: a step that leaves the rounded value
  // unchanged is not reported.
  EXPECT_EQ(heard, (std::vector<float>{8, 0}));
  // The handle sits at the value.
  EXPECT_NEAR(handle.ScreenRect().Center().x, kScreenCentre.x - 200, 1e-3f);
}

TEST_F(Widgets, ADropDownOpensChoosesAndClosesOnAClickOutside) {
  Image& body = Picture("Difficulty", nullptr, {0, 300}, {400, 80});
  RectTransform& caption = Box("Caption", &body.GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  auto* captionLabel = caption.GetGameObject().AddComponent<Label>();
  // The caption covers the whole drop-down. Taking it out of raycasts leaves the body's image to
  // receive the taps.
  captionLabel->raycastTarget = false;
  auto* dropdown = body.GetGameObject().AddComponent<Dropdown>();
  dropdown->captionText = captionLabel;
  dropdown->AddOptions({"Easy", "Normal", "Hard"});
  std::vector<int> chosen;
  // Attached after the options are added, so `chosen` holds just the changes made from here on.
  dropdown->onValueChanged.AddListener([&chosen](int v) { chosen.push_back(v); });
  EXPECT_EQ(captionLabel->Text(), "Easy");

  Vec2 at = kScreenCentre + Vec2{0, 300};
  Tap(at);
  // An assertion that stops the test, since the lines below go on to use the open list.
  ASSERT_TRUE(dropdown->IsExpanded());
  // The list hangs under the drop-down, one 80 tall item per option, over everything.
  GameObject* hard = dropdown->List()->Find("Item 2: Hard");
  ASSERT_NE(hard, nullptr);
  Vec2 hardAt = hard->GetComponent<RectTransform>()->ScreenRect().Center();
  // The body's centre is at y = 1260 and its lower edge 40 below, at 1220. The third item's centre
  // is two and a half items further down, 200 px, at 1020.
  EXPECT_NEAR(hardAt.y, at.y - 40 - 80 * 2.5f, 1e-3f);
  Tap(hardAt);
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Value(), 2);
  EXPECT_EQ(captionLabel->Text(), "Hard");
  EXPECT_EQ(chosen, (std::vector<int>{2}));

  // A click anywhere else closes it and chooses nothing; so does the back key.
  Frames(30);
  Tap(at);
  ASSERT_TRUE(dropdown->IsExpanded());
  // Well clear of both the body, which starts at x = 340, and the list under it.
  Tap({100, 100});
  EXPECT_FALSE(dropdown->IsExpanded());
  Frames(30);
  Tap(at);
  ASSERT_TRUE(dropdown->IsExpanded());
  events.InjectBackKey();
  Frames(1);
  EXPECT_FALSE(dropdown->IsExpanded());
  // Still the one entry from the first opening, so neither way of closing notified the listener.
  EXPECT_EQ(chosen, (std::vector<int>{2}));
}

TEST_F(Widgets, AnInputFieldTakesTypedTextWhileFocused) {
  Image& body = Picture("Name", nullptr, {}, {400, 80});
  RectTransform& text = Box("Text", &body.GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  auto* shown = text.GetGameObject().AddComponent<Label>();
  auto* field = body.GetGameObject().AddComponent<InputField>();
  field->textComponent = shown;
  field->characterLimit = 4;
  std::vector<std::string> submitted, ended;
  field->onSubmit.AddListener([&submitted](const std::string& t) { submitted.push_back(t); });
  field->onEndEdit.AddListener([&ended](const std::string& t) { ended.push_back(t); });

  events.InjectText("ignored");  // not focused yet
  Frames(1);
  EXPECT_EQ(field->Text(), "");
  Tap(kScreenCentre);
  ASSERT_TRUE(field->IsFocused());
  // Four characters but eight bytes in UTF-8, so this fills the field exactly only because the
  // limit counts characters.
  events.InjectText("坦克ab");
  events.InjectText("cd");  // past the limit of four characters
  // The three inputs take effect in the order they were injected, within one frame: "cd" is
  // refused by the full field, then backspace removes the "b". Were "cd" still held back
  // somewhere, it would show up in the text here.
  events.InjectKey("backspace");
  Frames(1);
  EXPECT_EQ(field->Text(), "坦克a");
  EXPECT_EQ(shown->Text(), "坦克a");
  // Enter does three things at once: it submits, ends the edit and drops the focus. Both listeners
  // get the same final text.
  events.InjectKey("enter");
  Frames(1);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(submitted, (std::vector<std::string>{"坦克a"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"坦克a"}));

  // Digits only: the rest is dropped.
  field->contentType = InputContentType::IntegerNumber;
  // Four characters, so the limit still set above does not cut it. The "x" is removed from the
  // middle and the digit after it is kept.
  field->SetText("12x3");
  EXPECT_EQ(field->Text(), "123");
}

class Pictures : public UiTest::UiFixture {};

TEST_F(Pictures, FilledImagesShowTheirShareFromTheOrigin) {
  Image& image = Picture("Bar", nullptr, {}, {400, 100});
  image.type = ImageType::Filled;
  struct Case {
    FillMethod method;
    // 0 fills from the left or the bottom, 1 from the right or the top. A quarter of 400 from the
    // right is 100 wide and starts at x = 200 - 100 = 100.
    int origin;
    float amount;
    Rect shown;  // local, the box is (-200, -50) 400x100
  };
  const Case cases[] = {
      {.method = FillMethod::Horizontal, .origin = 0, .amount = 0.25f, .shown = {-200, -50, 100, 100}},
      {.method = FillMethod::Horizontal, .origin = 1, .amount = 0.25f, .shown = {100, -50, 100, 100}},
      {.method = FillMethod::Vertical, .origin = 0, .amount = 0.5f, .shown = {-200, -50, 400, 50}},
      {.method = FillMethod::Vertical, .origin = 1, .amount = 0.5f, .shown = {-200, 0, 400, 50}},
      {.method = FillMethod::Horizontal, .origin = 0, .amount = 1.5f, .shown = {-200, -50, 400, 100}},  // clamped
      {.method = FillMethod::Horizontal, .origin = 0, .amount = -1, .shown = {-200, -50, 0, 100}},
  };
  // One image serves all the rows, so each row sets the method, origin and amount together and
  // inherits nothing from the row before.
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("method {} origin {} amount {}", static_cast<int>(c.method), c.origin, c.amount));
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.amount);
    ExpectRect(image.FilledRect(), c.shown);
  }
  image.type = ImageType::Simple;
  // The last row left the image filled to nothing, yet the whole box is shown: the fill settings
  // count only for the Filled type.
  ExpectRect(image.FilledRect(), {-200, -50, 400, 100});
}

TEST_F(Pictures, CanvasGroupsFadeEverythingBelowThem) {
  RectTransform& page = Box("Page", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  RectTransform& popup = Box("Popup", &page.GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  Image& icon = Picture("Icon", &popup.GetGameObject(), {}, {10, 10});
  icon.color = {1, 1, 1, 0.8f};
  page.GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* inner = popup.GetGameObject().AddComponent<CanvasGroup>();
  inner->alpha = 0.5f;
  // The image's own alpha is multiplied by both groups above it: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_NEAR(icon.FinalColor().a, 0.2f, 1e-5f);
  inner->ignoreParentGroups = true;
  // The page's group no longer counts, but the popup's own still does: 0.8 * 0.5 = 0.4.
  EXPECT_NEAR(icon.FinalColor().a, 0.4f, 1e-5f);
}

TEST(RichTextTags, ColourTagsStyleRunsAndTyposStayVisible) {
  TextStyle base;
  std::vector<TextRun> runs = ParseRichText("<color=#FF0000>5</color> coins\n<color=yellow>ok</color>", base);
  // Stops the test on a wrong count, because the checks below index the runs directly.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "5");
  // The colour is optional and must be present before it is dereferenced. A run outside any colour
  // tag, such as the second, has none.
  ASSERT_TRUE(runs[0].color);
  EXPECT_NEAR(runs[0].color->r, 1, 1e-5f);
  EXPECT_NEAR(runs[0].color->g, 0, 1e-5f);
  EXPECT_EQ(runs[1].text, " coins\n");
  EXPECT_FALSE(runs[1].color);
  ASSERT_TRUE(runs[2].color);
  EXPECT_NEAR(runs[2].color->b, 0, 1e-5f);  // yellow

  struct Case {
    const char* text;
    // The text left once recognised tags are removed. Anything that does not parse as a tag stays
    // in it character for character.
    const char* plain;
  };
  const Case cases[] = {
      {.text = "<color=#E0A229>金币</color>x2", .plain = "金币x2"},
      {.text = "<color=orange><b>A</b></color>", .plain = "A"},
      {.text = "<color=#FF00>bad</color>", .plain = "<color=#FF00>bad</color>"},  // four digits are no colour
      {.text = "<color=#FFFFFF>open", .plain = "<color=#FFFFFF>open"},            // never closed
      {.text = "a < b > c", .plain = "a < b > c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StripRichText(c.text), c.plain);
  }
}

}  // namespace
}  // namespace Ember
