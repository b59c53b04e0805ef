/*
 * Runs tweens against real engine objects: text typed into a Label, and a Transform moved along a
 * path. The fixture advances simulated time, and the tests read the component's state between
 * steps, at moments where the expected progress is a round fraction. They also check ownership,
 * meaning that a tween can be found and killed through its target and ends when that target is
 * destroyed. The final test is separate and reads ease fields from JSON through the component
 * registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/tween/EaseCodec.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/tween/TweenFixture.h"

namespace Ember::Testing {
namespace {

class LabelTweens : public TweenFixture {
 protected:
  // These initialisers run in declaration order after the base fixture is built, so the engine
  // exists before the object, and the object before its components.
  GameObject* object = engine.CreateObject("Tip");
  RectTransform* rect = object->AddComponent<RectTransform>();
  Label* label = object->AddComponent<Label>();
};

// Four visible characters in one second puts two on screen at 0.5. The colour tags take no time
// and appear whole.
TEST_F(LabelTweens, TypeIntoTheLabelAndBelongToIt) {
  label->SetText("");
  Tween t = Tween::Text(*label, "<color=#FF0000>红色</color>文字", 1).SetLoops(-1);
  EXPECT_TRUE(tweens.IsTweening(label));
  Seconds(0.5);
  EXPECT_EQ(label->Text(), "<color=#FF0000>红色</color>");
  EXPECT_EQ(label->PlainText(), "红色");
  // A restart loop starts over from the text the label had: the typing repeats from nothing.
  Seconds(0.5 + kFrame);
  EXPECT_EQ(label->PlainText(), "");
  EXPECT_EQ(tweens.Kill(label), 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(LabelTweens, PlainLabelTypesItsTagsOut) {
  // Must be set before the tween advances, since it decides whether tags count as characters. At
  // 0.45 seconds, 0.45 * 9 = 4.05 characters are due, so four show.
  label->SetRichText(false);
  label->SetText("");
  Tween::Text(*label, "<b>ab</b>", 1);
  Seconds(0.45);
  EXPECT_EQ(label->Text(), "<b>a");  // four of nine characters, the tags among them
  Seconds(0.6);
  EXPECT_EQ(label->Text(), "<b>ab</b>");
}

TEST_F(LabelTweens, ZeroDurationShowsTheWholeTextAndCompletesAtTheNextUpdate) {
  int completed = 0;
  Tween::Text(*label, "全部", 0).OnComplete([&] { ++completed; });
  // Creating the tween writes nothing, even with no duration; the text arrives with the first
  // update.
  EXPECT_EQ(label->Text(), "");
  Frames(1);
  EXPECT_EQ(label->Text(), "全部");
  EXPECT_EQ(completed, 1);
}

TEST_F(LabelTweens, DestroyedLabelEndsItsTween) {
  int killed = 0;
  Tween t = Tween::Text(*label, "gone before the end", 1).OnKill([&] { ++killed; });
  Seconds(0.25);
  // Only the label component is destroyed, not its object. The second that follows runs past the
  // tween's natural end, so a late write or a second kill callback would show up.
  engine.DestroyImmediate(label);
  Seconds(1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(killed, 1);
}

TEST_F(TweenFixture, TransformFollowsAnOpenPathAndRestartsEachLoop) {
  GameObject* finger = engine.CreateObject("Finger");
  GameObject* parent = engine.CreateObject("Hand");
  finger->GetTransform().SetParent(&parent->GetTransform(), false);
  parent->GetTransform().SetLocalPosition({0, 100, 0});
  const std::vector<Vec3> points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  Tween t = Tween::LocalPath(finger->GetTransform(), points, 2, false).SetLoops(-1);
  // The tween was made from a Transform but is found through the GameObject that owns it.
  EXPECT_TRUE(tweens.IsTweening(finger));
  Seconds(0.5);
  Vec3 quarter = finger->GetTransform().LocalPosition();
  Seconds(0.5);  // half way along: the middle point
  EXPECT_NEAR(Vec3::Distance(finger->GetTransform().LocalPosition(), points[1]), 0, 0.05f);
  Seconds(1.5);  // a quarter into the second loop, which started over at the first point
  EXPECT_NEAR(Vec3::Distance(finger->GetTransform().LocalPosition(), quarter), 0, 1e-3);
  // A quarter of the way by distance is about half of the first 10-unit leg, near x = 5. An eased
  // start such as OutQuad would already be well past 6.
  EXPECT_LT(quarter.x, 6);

  // World positions, through the parent.
  t.Kill();
  // The parent sits at y = 100, so the world end point {0, 100, 5} must be stored as local {0, 0,
  // 5}.
  Tween::Path(finger->GetTransform(), {{0, 100, 0}, {0, 100, 5}}, 1, false);
  Seconds(1.1);
  EXPECT_NEAR(Vec3::Distance(finger->GetTransform().LocalPosition(), Vec3{0, 0, 5}), 0, 1e-3);
  engine.DestroyImmediate(finger);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

// Smallest component with an ease field, registered only so that the codec is reached through the
// same field lookup as real content.
class Eased : public Component {
  EMBER_COMPONENT(Eased)
 public:
  static void Fields(FieldList<Eased>& f) { f.Add("ease", &Eased::ease); }
  Ease ease = Ease::OutCubic;
};

// Only integers in the table are accepted. 0 is valid and means Unset, while an ease written by
// name is refused.
TEST(EaseCodec, ReadsTheContentNumbersAndRefusesOthers) {
  struct Case {
    const char* json;
    bool ok;
    Ease expected;
  };
  const Case cases[] = {
      {.json = "9", .ok = true, .expected = Ease::OutCubic},
      {.json = "1", .ok = true, .expected = Ease::Linear},
      {.json = "31", .ok = true, .expected = Ease::InOutBounce},
      {.json = "0", .ok = true, .expected = Ease::Unset},
      {.json = "32", .ok = false, .expected = Ease::Unset},
      {.json = "-1", .ok = false, .expected = Ease::Unset},
      {.json = "\"OutCubic\"", .ok = false, .expected = Ease::Unset},
  };
  ComponentRegistry registry;
  const ComponentType& type = registry.Register<Eased>();
  for (const Case& c : cases) {
    // A fresh component and reader for each case keep a value or error from one row out of the
    // next.
    Eased e;
    FieldReader reader;
    bool ok = type.FindField("ease")->read(e, nlohmann::json::parse(c.json), reader);
    EXPECT_EQ(ok, c.ok) << c.json;
    if (c.ok) {
      EXPECT_EQ(e.ease, c.expected) << c.json;
    } else {
      EXPECT_NE(reader.Error().find("ease number"), std::string::npos) << c.json << ": " << reader.Error();
    }
  }
}

}  // namespace
}  // namespace Ember::Testing
