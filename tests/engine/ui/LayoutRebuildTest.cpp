// The canvas update lays out only what changed: a steady page measures and rebuilds nothing, and
// after each kind of change one frame's update leaves every box and Transform exactly where a
// full rebuild of the canvas puts them.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Ember {
namespace {

// Every character a font size wide, lines 1.5 font sizes apart; notes each character it
// measures.
class NotingMeasurer final : public TextMeasurer {
 public:
  explicit NotingMeasurer(std::u32string* measured) : measured_(measured) {}
  float Advance(char32_t c, std::string_view, float size, bool, bool) const override {
    measured_->push_back(c);
    return size;
  }
  float LineHeight(std::string_view, float size) const override { return size * 1.5f; }

 private:
  std::u32string* measured_;
};

// Where everything is, read the way the renderer reads it: Transforms first, as they are, then
// the boxes' sizes.
struct Placement {
  const GameObject* object;
  std::string path;
  Vec3 position;
  Vec2 size;
};

void Collect(const GameObject& o, std::vector<Placement>& out) {
  if (!o.ActiveInHierarchy()) return;
  if (const auto* rect = o.GetComponent<RectTransform>())
    out.push_back({&o, o.Path(), o.GetTransform().Position(), rect->GetRect().Size()});
  for (int i = 0; i < o.ChildCount(); ++i) Collect(*o.Child(i), out);
}

class LayoutRebuilds : public UiTest::UiFixture {
 public:
  // The page's parts, for the changes made to it.
  struct Parts {
    Engine& engine;
    UiModule& ui;
    Canvas& canvas;
    RectTransform& page;
    VerticalLayoutGroup& group;
    ContentSizeFitter& fitter;
    std::vector<Label*>& labels;
    LayoutElement& spacer;
    RectTransform& loose;
    RectTransform& wide;
    std::function<Label&(const std::string&)> addText;
  };

 protected:
  LayoutRebuilds() {
    ui.SetTextMeasurer(std::make_unique<NotingMeasurer>(&measured));
    canvas.matchWidthOrHeight = 1;  // a wider screen makes a wider canvas
    // A column of texts on the left half of the screen, as tall as its items.
    page = &Box("Page", nullptr, {0, 1}, {0.5f, 1}, {0, 1}, {20, -20}, {-40, 0});
    group = page->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->childForceExpandHeight = false;
    fitter = page->GetGameObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PreferredSize;
    for (const char* text : {"first line of text", "second", "third one here"}) labels.push_back(&Text(text));
    spacer =
        Box("Spacer", &page->GetGameObject(), {}, {}, {}, {}, {10, 10}).GetGameObject().AddComponent<LayoutElement>();
    spacer->preferredHeight = 50;
    // Two panels without layouts; the first holds a card that stretches to fill it and stacks
    // its own text.
    side = &Box("Side", nullptr, {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 300});
    wide = &Box("Wide", nullptr, {0, 0}, {0, 0}, {0, 0}, {20, 20}, {500, 300});
    loose = &Box("Loose", &side->GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    loose->GetGameObject().AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    Box("Card Text", &loose->GetGameObject(), {}, {}, {}, {}, {10, 10})
        .GetGameObject()
        .AddComponent<Label>()
        ->SetText("a card's text, wrapped at the card's width");
    Frames(2);
  }

  Parts GetParts() {
    return {engine,
            ui,
            canvas,
            *page,
            *group,
            *fitter,
            labels,
            *spacer,
            *loose,
            *wide,
            [this](const std::string& text) -> Label& { return Text(text); }};
  }

  Label& Text(const std::string& text) {
    RectTransform& r = Box(text, &page->GetGameObject(), {}, {}, {}, {}, {10, 10});
    auto* label = r.GetGameObject().AddComponent<Label>();
    label->SetFontSize(20);
    label->SetText(text);
    return *label;
  }

  std::vector<Placement> Placements() {
    std::vector<Placement> out;
    Collect(CanvasObject(), out);
    return out;
  }

  static void ExpectSame(const std::vector<Placement>& actual, const std::vector<Placement>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      SCOPED_TRACE(expected[i].path);
      EXPECT_EQ(actual[i].path, expected[i].path);
      EXPECT_NEAR(actual[i].position.x, expected[i].position.x, 1e-3f);
      EXPECT_NEAR(actual[i].position.y, expected[i].position.y, 1e-3f);
      UiTest::ExpectNear(actual[i].size, expected[i].size);
    }
  }

  std::u32string measured;
  RectTransform* page = nullptr;
  VerticalLayoutGroup* group = nullptr;
  ContentSizeFitter* fitter = nullptr;
  std::vector<Label*> labels;
  LayoutElement* spacer = nullptr;
  RectTransform* side = nullptr;
  RectTransform* wide = nullptr;
  RectTransform* loose = nullptr;
};

TEST_F(LayoutRebuilds, ASteadyPageMeasuresAndRebuildsNothing) {
  const long long rebuilds = ui.LayoutRebuildCount();
  const std::vector<Placement> before = Placements();
  measured.clear();
  Frames(5);
  // What the renderer asks of each label every frame.
  for (const Label* label : labels) EXPECT_FALSE(label->Layout().lines.empty());
  EXPECT_EQ(ui.LayoutRebuildCount(), rebuilds);
  EXPECT_TRUE(measured.empty());
  ExpectSame(Placements(), before);
}

TEST_F(LayoutRebuilds, AChangedTextIsMeasuredAloneAndItsColumnRebuiltOnce) {
  const long long rebuilds = ui.LayoutRebuildCount();
  measured.clear();
  // Capitals: no other text of the page has any.
  labels[1]->SetText("SECOND, NOW LONG ENOUGH TO WRAP");
  Frames(1);
  ASSERT_FALSE(measured.empty());
  EXPECT_EQ(measured.find_first_not_of(U"SECOND, NOW LONG ENOUGH TO WRAP"), std::u32string::npos)
      << "a text that did not change was measured again";
  EXPECT_EQ(ui.LayoutRebuildCount(), rebuilds + 1);
  // The column placed the taller label and grew with it; nothing is left to do after that.
  EXPECT_GT(labels[1]->GetRectTransform()->GetRect().height, 30);
  Frames(3);
  EXPECT_EQ(ui.LayoutRebuildCount(), rebuilds + 1);
}

struct Change {
  const char* name;
  std::function<void(LayoutRebuilds::Parts&)> apply;
};

void PrintTo(const Change& c, std::ostream* out) { *out << c.name; }

const Change kChanges[] = {
    {.name = "TextGrowsToTwoLines",
     .apply = [](LayoutRebuilds::Parts& t) { t.labels[0]->SetText("first line of text, longer now"); }},
    {.name = "FontSize", .apply = [](LayoutRebuilds::Parts& t) { t.labels[2]->SetFontSize(30); }},
    {.name = "ChildAdded", .apply = [](LayoutRebuilds::Parts& t) { t.addText("fourth"); }},
    {.name = "ChildSwitchedOff",
     .apply = [](LayoutRebuilds::Parts& t) { t.labels[0]->GetGameObject().SetActive(false); }},
    {.name = "LabelSwitchedOff", .apply = [](LayoutRebuilds::Parts& t) { t.labels[0]->SetEnabled(false); }},
    {.name = "ChildrenReordered",
     .apply = [](LayoutRebuilds::Parts& t) { t.labels[2]->GetGameObject().SetSiblingIndex(0); }},
    {.name = "ChildDestroyed",
     .apply = [](LayoutRebuilds::Parts& t) { t.engine.DestroyImmediate(&t.labels[1]->GetGameObject()); }},
    {.name = "BoxMovedIntoTheColumn",
     .apply = [](LayoutRebuilds::Parts& t) { t.loose.GetGameObject().SetParent(&t.page.GetGameObject(), false); }},
    // No layout above it notices: the card itself must, since it now stretches to a wider box.
    {.name = "StretchedBoxMovedToAWiderPanel",
     .apply = [](LayoutRebuilds::Parts& t) { t.loose.GetGameObject().SetParent(&t.wide.GetGameObject(), false); }},
    {.name = "GroupFieldWritten", .apply = [](LayoutRebuilds::Parts& t) { t.group.spacing = 30; }},
    {.name = "LayoutElementFieldWritten", .apply = [](LayoutRebuilds::Parts& t) { t.spacer.preferredHeight = 120; }},
    {.name = "FitterFieldWritten",
     .apply = [](LayoutRebuilds::Parts& t) { t.fitter.horizontalFit = FitMode::PreferredSize; }},
    {.name = "ColumnBoxResized",
     .apply =
         [](LayoutRebuilds::Parts& t) {
           t.page.SetAnchorMax({0.25f, 1});
         }},
    {.name = "ScreenWidened",
     .apply =
         [](LayoutRebuilds::Parts& t) {
           t.ui.SetScreenSize({1620, 1920});
         }},
    {.name = "CanvasScaleWritten",
     .apply =
         [](LayoutRebuilds::Parts& t) {
           t.canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
           t.canvas.scaleFactor = 2;
         }},
};

class LayoutChanges : public LayoutRebuilds, public ::testing::WithParamInterface<Change> {};

TEST_P(LayoutChanges, AreLaidOutByTheNextUpdateAsAFullRebuildWould) {
  const std::vector<Placement> before = Placements();
  Parts parts = GetParts();
  GetParam().apply(parts);
  Frames(1);
  const std::vector<Placement> updated = Placements();
  LayoutRebuilder::ForceRebuildLayoutImmediate(canvasRect);
  ExpectSame(updated, Placements());
  bool moved = updated.size() != before.size();
  for (const Placement& now : updated)
    for (const Placement& then : before)
      if (now.object == then.object) moved = moved || !(now.position == then.position) || !(now.size == then.size);
  EXPECT_TRUE(moved) << "the change moved nothing, so it proves nothing";
}

INSTANTIATE_TEST_SUITE_P(Kinds, LayoutChanges, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Ember
