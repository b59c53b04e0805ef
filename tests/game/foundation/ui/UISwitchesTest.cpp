// The two on/off switches and the value selector, tapped through the event system.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/events/EventBus.h"
#include "engine/ui/Label.h"
#include "game/foundation/tween/TweenColor.h"
#include "game/foundation/tween/TweenPosition.h"
#include "game/foundation/ui/UIButtonSelector.h"
#include "game/foundation/ui/UIButtonSwitch.h"
#include "game/foundation/ui/UISwitch.h"
#include "tests/game/foundation/ui/UIKitFixture.h"

namespace Vesmark::UIKitTest {
namespace {

TEST_F(UIKitFixture, ButtonSwitchTapFlipsRaisesOnOrOffOnceAndSendsTheNewStateOnce) {
  Ember::GameObject& o = Target("Sound", nullptr, {}, {200, 100});
  auto* toggle = o.AddComponent<UIButtonSwitch>();
  toggle->eventName = "SoundSwitch";
  toggle->audioClick = "click";
  toggle->hapticType = HapticType::Selection;
  // The three listeners write to one list, so the checks cover their order as well as their
  // number: the press comes before the change of state.
  std::vector<std::string> heard;
  toggle->On.AddListener([&] { heard.push_back("on"); });
  toggle->Off.AddListener([&] { heard.push_back("off"); });
  toggle->PointerDown.AddListener([&] { heard.push_back("down"); });
  std::vector<bool> sent;
  Ember::EventBus& bus = engine.Events();
  bus.StartListening("SoundSwitch", [&](std::string_view name, Ember::EventBus& b) {
    // A missing value would read as false, so the true sent by the first tap is what proves that
    // the new state travels with the event.
    sent.push_back(b.GetData<bool>(name).value_or(false));
  });

  Tap(Centre(o));
  EXPECT_TRUE(toggle->State());
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "on"}));
  EXPECT_EQ(sent, (std::vector<bool>{true}));
  EXPECT_EQ(Plays("click"), 1);
  EXPECT_EQ(Vibrations(), 1);

  Seconds(0.5);  // no double click
  Tap(Centre(o));
  EXPECT_FALSE(toggle->State());
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "on", "down", "off"}));
  EXPECT_EQ(sent, (std::vector<bool>{true, false}));

  // Written from code it raises its list but sends nothing.
  toggle->State(true);
  // The last entry before this write was "off", so an "on" at the end can only come from the write
  // itself.
  EXPECT_EQ(heard.back(), "on");
  EXPECT_EQ(sent.size(), 2u);
}

class SelectorTest : public UIKitFixture {
 protected:
  // The label, values and event name are set by hand after the component is added. No index is
  // written here, so each test starts from the selector's own default.
  SelectorTest() {
    object = &Target("Quality", nullptr, {}, {300, 100});
    label = Box("Text", object, {}, {300, 100}).GetGameObject().AddComponent<Ember::Label>();
    selector = object->AddComponent<UIButtonSelector>();
    selector->textValue = label;
    selector->values = {"Low", "Medium", "High"};
    selector->eventName = "Quality";
    // An event without a value is recorded as "?", which no listed value equals, so it cannot pass
    // for a real one.
    engine.Events().StartListening("Quality", [this](std::string_view name, Ember::EventBus& b) {
      sent.push_back(b.GetData<std::string>(name).value_or("?"));
    });
  }
  Ember::GameObject* object = nullptr;
  Ember::Label* label = nullptr;
  UIButtonSelector* selector = nullptr;
  std::vector<std::string> sent;
};

TEST_F(SelectorTest, ClickCyclesWrapsAndSendsTheValue) {
  // Starts on the last value so that a single click has to wrap: 2 + 1 = 3, which is 0 with three
  // values.
  selector->Index(2);
  EXPECT_EQ(selector->Value(), "High");
  // The label shows capitals while Value keeps the listed spelling, so the label's text must not
  // be used to look a value up.
  EXPECT_EQ(label->Text(), "HIGH");
  Tap(Centre(*object));
  EXPECT_EQ(selector->Index(), 0);
  EXPECT_EQ(selector->Value(), "Low");
  EXPECT_EQ(label->Text(), "LOW");
  // One entry proves two things: setting the index to 2 from code sent nothing, and the click sent
  // the listed "Low", not the label's "LOW".
  EXPECT_EQ(sent, (std::vector<std::string>{"Low"}));
}

TEST_F(SelectorTest, IndexWrapsBothWaysAndValueSelectsOnlyListedTexts) {
  struct Row {
    int written;
    int index;
  };
  // With three values, -4 + 6 = 2 and 7 - 6 = 1. In C++ the remainder of a negative number is
  // negative, -4 % 3 being -1, so a plain remainder would not give a valid index for the first two
  // rows.
  for (Row r : {Row{.written = -1, .index = 2}, Row{.written = -4, .index = 2}, Row{.written = 3, .index = 0},
                Row{.written = 7, .index = 1}, Row{.written = 1, .index = 1}}) {
    selector->Index(r.written);
    EXPECT_EQ(selector->Index(), r.index) << r.written;
  }
  // The last row left the index at 1, so choosing "Low" has to move it.
  selector->Value("Low");
  EXPECT_EQ(selector->Index(), 0);
  // A text that is not in the list leaves both index and value where they were.
  selector->Value("Extreme");
  EXPECT_EQ(selector->Index(), 0);
  EXPECT_EQ(selector->Value(), "Low");
  EXPECT_TRUE(sent.empty()) << "only a click sends";

  // With nothing to choose from, nothing changes.
  selector->values.clear();
  // With no values there is no number to wrap by, and a remainder by zero is undefined, so the
  // write must be dropped before any wrapping.
  selector->Index(5);
  EXPECT_EQ(selector->Index(), 0);
  EXPECT_EQ(label->Text(), "LOW");
}

TEST_F(UIKitFixture, SwitchClickFlipsCurrentShowsItsPictureAndPublishesIt) {
  Ember::GameObject& o = Target("Haptics", nullptr, {}, {200, 100});
  auto* image = o.GetComponent<Ember::Image>();
  auto* indicatorObject = &Box("Indicator", &o, {-50, 0}, {50, 50}).GetGameObject();
  auto* indicator = indicatorObject->AddComponent<TweenPosition>();
  // AddComponent returns the component, so the chain goes back to the label's object to put the
  // colour tween beside the label.
  auto* onText = Box("On", &o, {}, {50, 50})
                     .GetGameObject()
                     .AddComponent<Ember::Label>()
                     ->GetGameObject()
                     .AddComponent<TweenColor>();
  auto* offText = Box("Off", &o, {}, {50, 50})
                      .GetGameObject()
                      .AddComponent<Ember::Label>()
                      ->GetGameObject()
                      .AddComponent<TweenColor>();
  auto* sw = o.AddComponent<UISwitch>();
  // The references and sprites are filled in before the first frame runs, so they are in place
  // when the switch gets ready.
  sw->indicator = indicator;
  sw->textOn = onText;
  sw->textOff = offText;
  sw->onSprite = "switch_on";
  sw->offSprite = "switch_off";
  std::vector<bool> published;
  auto subscription = sw->currentSubject.Subscribe([&](const bool& v) { published.push_back(v); });
  Frames(1);  // the switch adds its button before its first frame

  Tap(Centre(o));
  // The switch begins in the on state, so the first tap turns it off.
  EXPECT_FALSE(sw->Current());
  EXPECT_EQ(image->sprite, "switch_off");
  Seconds(0.5);
  Tap(Centre(o));
  EXPECT_TRUE(sw->Current());
  EXPECT_EQ(image->sprite, "switch_on");
  // Two taps, two values: subscribing does not deliver the current state on its own.
  EXPECT_EQ(published, (std::vector<bool>{false, true}));

  // From code: the picture follows, nothing is published.
  sw->Current(false);
  EXPECT_EQ(image->sprite, "switch_off");
  EXPECT_EQ(published.size(), 2u);

  // State drives the animation: the indicator and the On text towards their In state, the Off
  // text the other way.
  sw->State(true);
  EXPECT_TRUE(sw->State());
  // Read straight after the write with no frame between, so this is the state each tween is
  // heading for, not how far it has got.
  EXPECT_TRUE(indicator->State());
  EXPECT_TRUE(onText->State());
  EXPECT_FALSE(offText->State());
  // The opposite write has to turn all three tweens round, which a one-way check would not show.
  sw->State(false);
  EXPECT_FALSE(indicator->State());
  EXPECT_FALSE(onText->State());
  EXPECT_TRUE(offText->State());
}

}  // namespace
}  // namespace Vesmark::UIKitTest
