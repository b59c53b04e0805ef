// The cut-off check: when a label's text does not show whole in its box, and the check over
// documents that names the file, the object, the text and the sizes.
#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelFit.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/DocumentLabels.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempContent.h"

namespace Ember {
namespace {

// Every character (spaces too) a font size wide, lines 1.5 font sizes apart: round numbers.
class SquareMeasurer final : public TextMeasurer {
 public:
  float Advance(char32_t, std::string_view, float size, bool, bool) const override { return size; }
  float LineHeight(std::string_view, float size) const override { return size * 1.5f; }
};

// Text is laid out here with made-up square metrics, so each expected size can be worked out by
// hand: n characters at font size 10 are 10n wide and each line is 15 high.
class LabelFit : public UiTest::UiFixture {
 protected:
  // The measurer is swapped in before a test adds a label, so no label here is ever measured with
  // the real font.
  LabelFit() { ui.SetTextMeasurer(std::make_unique<SquareMeasurer>()); }

  // The two anchors coincide, so the size passed in is the box's own size and does not depend on
  // the parent's.
  Label& Text(const std::string& name, GameObject* parent, Vec2 size, const std::string& text, int fontSize = 10) {
    RectTransform& box = Box(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
    auto* label = box.GetGameObject().AddComponent<Label>();
    label->SetFontSize(fontSize);
    label->SetText(text);
    return *label;
  }
};

// Each case checks its label directly, with no frame in between, and compares the whole report:
// reason, box, needed size, path and font size.
TEST_F(LabelFit, ALabelIsCutOffWhenItsLinesOrWordsDoNotFitItsBox) {
  struct Case {
    const char* name;
    const char* text;
    Vec2 box;
    HorizontalWrapMode wrap = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical = VerticalWrapMode::Truncate;
    const char* reason = nullptr;  // none: it fits
    Vec2 needed{};
  };
  // The needed size is the widest unbroken piece by the height of the lines as wrapped. "abcdef"
  // is 60 wide, so a 40 wide box breaks it into 2 lines: 60 x 30. "钢铁。" in a box of 15 keeps "铁。"
  // together as a 20 wide word, yet is broken into 3 lines: 20 x 45. In "ab cd" the space at the
  // break adds no width, so 20 and not 30. An exact fit counts as fitting, as 30 x 15 shows for
  // "abc".
  const Case cases[] = {
      {.name = "one line that fits", .text = "abc", .box = {30, 15}},
      {.name = "a box shorter than one line shows nothing",
       .text = "abc",
       .box = {100, 14},
       .reason = "0 of its 1 lines fit",
       .needed = {30, 15}},
      {.name = "wrapped lines need the height of them all",
       .text = "ab cd",
       .box = {25, 20},
       .reason = "1 of its 2 lines fit",
       .needed = {20, 30}},
      {.name = "a larger size tag makes its line taller",
       .text = "a<size=20>b</size>",
       .box = {100, 20},
       .reason = "0 of its 1 lines fit",
       .needed = {30, 30}},
      {.name = "a word wider than a wrapping box is broken inside",
       .text = "abcdef",
       .box = {40, 100},
       .reason = "a word is wider than the box",
       .needed = {60, 30}},
      {.name = "ideographs break anywhere", .text = "钢铁战车", .box = {20, 30}},
      {.name = "closing punctuation stays with its ideograph",
       .text = "钢铁。",
       .box = {15, 100},
       .reason = "a word is wider than the box",
       .needed = {20, 45}},
      {.name = "an opening bracket stays with what it opens",
       .text = "《钢》",
       .box = {15, 100},
       .reason = "a word is wider than the box",
       .needed = {30, 45}},
      {.name = "a line wider than a box that does not wrap",
       .text = "ab cd",
       .box = {40, 15},
       .wrap = HorizontalWrapMode::Overflow,
       .reason = "a line is wider than the box",
       .needed = {50, 15}},
      {.name = "text that may overflow downwards is not judged by its height",
       .text = "abc",
       .box = {30, 5},
       .vertical = VerticalWrapMode::Overflow},
      {.name = "blank text", .text = " \n ", .box = {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Label& label = Text(c.name, nullptr, c.box, c.text);
    label.SetHorizontalOverflow(c.wrap);
    label.SetVerticalOverflow(c.vertical);
    const auto cut = CheckLabelFits(label);
    // This catches a false report as well as a missed one. It has to be an ASSERT: after a false
    // report the lines below would search for a null reason.
    ASSERT_EQ(cut.has_value(), c.reason != nullptr) << (cut ? cut->Describe() : "it fits");
    if (cut) {
      EXPECT_NE(cut->reason.find(c.reason), std::string::npos) << cut->reason;
      UiTest::ExpectNear(cut->box, c.box);
      UiTest::ExpectNear(cut->needed, c.needed);
      // A box made without a parent hangs under the canvas, so its path starts there.
      EXPECT_EQ(cut->path, "Canvas/" + std::string(c.name));
      EXPECT_EQ(cut->fontSize, 10);
    }
    label.GetGameObject().SetActive(false);
  }
}

// The dialog is hidden and no frame runs after it is filled, so the check itself has to switch it
// on, lay it out, judge its labels and switch it off again.
TEST_F(LabelFit, LabelsAreCheckedAsShownWithTheirBoxesAsLaidOut) {
  RectTransform& dialog = Box("Dialog", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300});
  // Stretched between the dialog's sides with no size delta in x, the list is 300 wide, which is
  // the width its items get.
  RectTransform& list = Box("List", &dialog.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 200});
  auto* column = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
  // Otherwise the list's spare height would be shared out among the items, and the squeezed label
  // would not stay at 10.
  column->childForceExpandHeight = false;
  // Its own 1 x 1 box could not show a line. It passes only if it is judged after the column has
  // sized it: 28 characters need 280 of the 300 width, and one line needs 15.
  Text("Sized By Its Text", &list.GetGameObject(), {1, 1}, "fits at its preferred height");
  Label& squeezed = Text("Squeezed", &list.GetGameObject(), {1, 1}, "too short");
  // The layout element's 10 wins over the 15 the label itself would ask for, so its single line
  // does not fit.
  squeezed.GetGameObject().AddComponent<LayoutElement>()->preferredHeight = 10;
  dialog.GetGameObject().SetActive(false);

  const std::vector<LabelCutOff> cuts = FindCutOffLabels(CanvasObject());
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].path, "Canvas/Dialog/List/Squeezed");
  EXPECT_EQ(cuts[0].text, "too short");
  // The width the column gave it, and the height its layout element asked for.
  UiTest::ExpectNear(cuts[0].box, {300, 10});
  EXPECT_FALSE(dialog.GetGameObject().ActiveSelf()) << "the check puts the activity back";
}

class DocumentLabelCheck : public Testing::StateFixture {
 protected:
  // Documents name their components by type, and a type missing from the registry keeps a document
  // from loading, as the last test here shows.
  DocumentLabelCheck() { RegisterEngineComponents(ComponentRegistry::Global()); }
  // The content root: scenes are found below it in scenes/ and templates in templates/, each by
  // its name without the extension.
  const std::filesystem::path fixtures = std::filesystem::path(VESMARK_TEST_DATA_DIR) / "labels";
};

TEST_F(DocumentLabelCheck, NamesTheFileObjectTextAndSizesOfEachCutOffLabel) {
  // The real font: the title's box is shorter than its line, the subtitle's holds it.
  const std::vector<std::string> scene = Testing::CutOffLabelsInScene(fixtures, "Short Boxes");
  // The lines are read by index below, so both their number and their order matter: title, dialog
  // word, badge caption.
  ASSERT_EQ(scene.size(), 3u) << ::testing::PrintToString(scene);
  EXPECT_NE(scene[0].find(R"(scenes/Short Boxes.json: "Canvas/Title" text "VESMARK" (font size 120))"),
            std::string::npos)
      << scene[0];
  // The needed size is left open because it comes from the real font's metrics.
  EXPECT_NE(scene[0].find("the box is 800 x 160, the text needs"), std::string::npos) << scene[0];
  // Inside an inactive dialog, checked as it shows when the dialog opens.
  EXPECT_NE(scene[1].find(R"("Canvas/Dialog/Word" text "Unbreakablewordhere")"), std::string::npos) << scene[1];
  EXPECT_NE(scene[1].find("a word is wider than the box"), std::string::npos) << scene[1];
  // A template instance's label, with its path in the scene.
  EXPECT_NE(scene[2].find(R"("Canvas/Badge/Caption" text "已装备 已装备")"), std::string::npos) << scene[2];

  // The same caption is reported again when its template is checked alone, now with a path that
  // starts at the template's root instead of the scene's canvas.
  const std::vector<std::string> badge = Testing::CutOffLabelsInTemplate(fixtures, "Badge");
  ASSERT_EQ(badge.size(), 1u) << ::testing::PrintToString(badge);
  // Searching backwards from position 0 can only match at the very start, so the line must begin
  // with the file's name.
  EXPECT_EQ(badge[0].rfind(R"(templates/Badge.json: "Badge/Caption" text "已装备 已装备")", 0), 0u) << badge[0];
  EXPECT_NE(badge[0].find("a line is wider than the box; the box is 200 x 100"), std::string::npos) << badge[0];
}

// An empty result means that nothing is cut off, so a document that fails to load must yield a
// line of its own or it would pass unchecked.
TEST_F(DocumentLabelCheck, ADocumentThatDoesNotLoadIsReportedNotPassed) {
  Testing::TempContent content;
  // The JSON itself is well formed; only the unknown component type stops the load.
  content.Write("scenes/Broken.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})");
  const std::vector<std::string> lines = Testing::CutOffLabelsInScene(content.Path(), "Broken");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("scenes/Broken.json: does not load"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("NoSuchType"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace Ember
