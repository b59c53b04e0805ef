// The person's steps (tap, press, release, longPress, drag, key) driving a small UI built in
// code through the real event system, and the expectations on objects, texts and state.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/HeadlessLoop.h"
#include "app/Scenario.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark::App {
namespace {

using Ember::Vec2;

// Writes what happens to it into its own label ("down up click"), drags counted apart, and when
// the press and release were handled.
class Pad : public Ember::Component,
            public Ember::IPointerDownHandler,
            public Ember::IPointerUpHandler,
            public Ember::IPointerClickHandler,
            public Ember::IBeginDragHandler,
            public Ember::IDragHandler,
            public Ember::IEndDragHandler,
            public Ember::IDropHandler {
  EMBER_COMPONENT(Pad)
 public:
  void OnPointerDown(Ember::PointerEventData&) override {
    Note("down");
    downFrame = GetEngine().GetTime().FrameCount();
  }
  // Keeps the position as well as the frame, so a test can check where the finger was lifted.
  void OnPointerUp(Ember::PointerEventData& e) override {
    Note("up");
    upFrame = GetEngine().GetTime().FrameCount();
    upPosition = e.position;
  }
  void OnPointerClick(Ember::PointerEventData&) override { Note("click"); }
  void OnBeginDrag(Ember::PointerEventData&) override { Note("begin"); }
  // Only counted, not written to the label, so the expected texts do not depend on how many frames
  // a drag takes.
  void OnDrag(Ember::PointerEventData&) override { ++drags; }
  void OnEndDrag(Ember::PointerEventData&) override { Note("end"); }
  // pointerDrag is the object being dragged, so the slot's label tells what was dropped on it, as
  // in "drop Button".
  void OnDrop(Ember::PointerEventData& e) override { Note("drop " + e.pointerDrag->Name()); }

  // -1 means not handled yet. Each new press or release overwrites these, so they describe the
  // latest one.
  long long downFrame = -1, upFrame = -1;
  Vec2 upPosition;
  int drags = 0;

 private:
  // Appends to the label with a space between the words, and never clears it. The object needs a
  // Label before the first event arrives. Because the record is ordinary label text, a scenario
  // can check it with a text expectation.
  void Note(const std::string& what) {
    auto* label = GetGameObject().GetComponent<Ember::Label>();
    label->SetText(label->Text().empty() ? what : label->Text() + " " + what);
  }
};

// A 1080x1920 canvas holding "Canvas/Button" (300x200 at the centre), "Canvas/Slot" (300x200,
// 600 px above the centre), "Canvas/Cover" over the slot (inactive), "Canvas/Hidden" (inactive)
// "Canvas/Empty" (a box without graphics at screen (840, 360)) and the plain object "Plain".
class PersonSteps : public Ember::Testing::EngineFixture {
 protected:
  PersonSteps() {
    engine.ReplaceActiveScene(std::make_unique<Ember::Scene>("Arena"));
    // Has to exist before the first box, since Box looks its parent up by the name "Canvas".
    Ember::RectTransform& canvas = Ember::CreateUiObject(engine, "Canvas");
    canvas.GetGameObject().AddComponent<Ember::Canvas>();
    button_ = MakePad("Button", {0, 0});
    slot_ = MakePad("Slot", {0, 600});
    // Larger than the slot (400x300 against 300x200) and created after it, so it lies over the
    // whole slot once active. It starts inactive so that the other tests can reach the slot.
    cover_ = &Box("Cover", {0, 600}, {400, 300});
    cover_->AddComponent<Ember::Image>();
    cover_->SetActive(false);
    Box("Hidden", {-300, -600}, {100, 100}).SetActive(false);
    // Has no Image or Label, so nothing there takes the pointer. Its centre is (540 + 300, 960 -
    // 600) = (840, 360), with y counted upwards.
    Box("Empty", {300, -600}, {100, 100});
    engine.CreateObject("Plain");
    // The function reads score_ whenever the field is checked, so a test can set the score after
    // construction. Fields must be registered before parsing, which rejects unknown state names.
    kinds_.AddStateField("score", [this](Ember::Engine&) { return nlohmann::json(score_); });
    kinds_.AddStateField("mode", [](Ember::Engine&) { return nlohmann::json("battle"); });
  }

  // Makes a child of the canvas with no graphics. The position is the offset from the canvas
  // centre in reference pixels.
  Ember::GameObject& Box(const char* name, Vec2 position, Vec2 size) {
    Ember::RectTransform& r = Ember::CreateUiObject(engine, name, engine.Find("Canvas"));
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return r.GetGameObject();
  }
  Pad* MakePad(const char* name, Vec2 position) {
    Ember::GameObject& o = Box(name, position, {300, 200});
    o.AddComponent<Ember::Image>();
    // The Image alone is to take the pointer. The label only shows the record.
    o.AddComponent<Ember::Label>()->raycastTarget = false;
    return o.AddComponent<Pad>();
  }
  std::string Text(Pad* pad) { return pad->GetGameObject().GetComponent<Ember::Label>()->Text(); }

  // Runs on the same engine each time, so labels, time scale, screen size and a finger left down
  // carry over from one call to the next within a test. A parse error is reported and replaced by
  // an empty scenario, so the test goes on.
  HeadlessRunResult Play(const std::string& text, std::optional<long long> maxFrames = 2000) {
    ScenarioParseResult parsed = ParseScenarioText(text, "ui.json", kinds_);
    EXPECT_TRUE(parsed.scenario) << parsed.error;
    if (!parsed.scenario) parsed.scenario.emplace();
    runner_ = std::make_unique<ScenarioRunner>(std::move(*parsed.scenario), kinds_);
    return RunHeadless(engine, runner_.get(), maxFrames);
  }
  // The reason starts at "step N", without the "scenario: " that FailureLine puts in front. It is
  // empty before the first run and after a run that passed.
  std::string Failure() const { return runner_ && runner_->Failure() ? *runner_->Failure() : std::string(); }

  ScenarioKinds kinds_ = BuiltInScenarioKinds();
  std::unique_ptr<ScenarioRunner> runner_;
  Pad* button_ = nullptr;
  Pad* slot_ = nullptr;
  Ember::GameObject* cover_ = nullptr;
  int score_ = 0;
};

TEST_F(PersonSteps, ATapIsAPressAFrameAndAReleaseSeenByTheNextStep) {
  struct Case {
    const char* target;
    Vec2 screen;
  };
  // The button reaches 150 px sideways and 100 px up and down from (540, 960), so (650, 1050), off
  // by 110 and 90, is still inside. On the 540x960 screen the point [540, 960] would be the corner
  // if taken as screen pixels; scaled by half it is (270, 480), the middle of the button.
  const Case cases[] = {
      {.target = R"("Canvas/Button")", .screen = {1080, 1920}}, {.target = R"([540, 960])", .screen = {1080, 1920}},
      {.target = R"([650, 1050])", .screen = {1080, 1920}},  // inside the button, off its centre
      {.target = R"([540, 960])", .screen = {540, 960}},     // reference pixels scale to a smaller screen
      {.target = R"("Canvas/Button")", .screen = {540, 960}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    engine.GetModule<Ember::UiModule>().SetScreenSize(c.screen);
    // The pad appends to its label, so without this the second case would read "down up click down
    // up click".
    button_->GetGameObject().GetComponent<Ember::Label>()->SetText("");
    Frames(1, 1.0);  // a second later: nor a double click
    // The engine's frame count runs on over the cases, so the press and release are compared with
    // the count at the start of the run.
    long long start = engine.GetTime().FrameCount();
    // The doubled braces are literal braces to fmt. The target goes in as raw JSON, which is why
    // the paths in the cases carry their own quotes.
    HeadlessRunResult r = Play(fmt::format(
        R"([{{"tap": {}}}, {{"expect": {{"text": "Canvas/Button", "equals": "down up click"}}}}])", c.target));
    EXPECT_EQ(r.end, RunEnd::ScenarioFinished) << Failure();
    // One frame handles the press and the next the release. The expectation is checked right after
    // the second frame and already sees the click.
    EXPECT_EQ(r.frames, 2);
    EXPECT_EQ(button_->downFrame, start + 1);
    EXPECT_EQ(button_->upFrame, start + 2);
  }
}

TEST_F(PersonSteps, PressAndReleaseAreSeparateSteps) {
  // Releasing with null lifts the finger where it is, while releasing on an object moves it there
  // first. That move makes the second press a drag: the button gets begin before up, and end after
  // it, while the slot gets the drop.
  HeadlessRunResult r = Play(R"([
      {"press": "Canvas/Button"},
      {"expect": {"text": "Canvas/Button", "equals": "down"}},
      {"waitFrames": 5},
      {"release": null},
      {"expect": {"text": "Canvas/Button", "equals": "down up click"}},
      {"press": "Canvas/Button"},
      {"release": "Canvas/Slot"},
      {"expect": {"text": "Canvas/Button", "equals": "down up click down begin up end"}},
      {"expect": {"text": "Canvas/Slot", "equals": "drop Button"}}])");
  EXPECT_EQ(r.end, RunEnd::ScenarioFinished) << Failure();
  // Released elsewhere, the finger slid there: a drag, dropped on the slot, and no click.
  EXPECT_EQ(button_->upFrame - button_->downFrame, 1) << "the second press released one frame later";
}

TEST_F(PersonSteps, ALongPressHoldsForItsSecondsOfUnscaledTime) {
  struct Case {
    const char* scenario;
    float timeScale;
    long long heldFrames;
  };
  // Held frames are seconds times 60: 0.5 s gives 30 and the default 0.6 s gives 36. With zero
  // seconds the press and release still fall in separate frames, so the least is 1, the same as
  // for a tap.
  const Case cases[] = {
      {.scenario = R"([{"longPress": "Canvas/Button", "seconds": 0.5}])", .timeScale = 1, .heldFrames = 30},
      {.scenario = R"([{"longPress": "Canvas/Button", "seconds": 0.5}])",
       .timeScale = 0,
       .heldFrames = 30},  // a paused game does not stop the hand
      {.scenario = R"([{"longPress": "Canvas/Button"}])", .timeScale = 1, .heldFrames = 36},  // 0.6 s unless told
      {.scenario = R"([{"longPress": "Canvas/Button", "seconds": 0}])", .timeScale = 1, .heldFrames = 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenario);
    // The time scale stays with the engine, so each case sets its own, or the zero of the second
    // case would last into the third.
    engine.GetTime().SetTimeScale(c.timeScale);
    HeadlessRunResult r = Play(c.scenario);
    EXPECT_EQ(r.end, RunEnd::ScenarioFinished) << Failure();
    EXPECT_EQ(button_->upFrame - button_->downFrame, c.heldFrames);
    // The frame that handles the press comes on top of the held ones: with 30 held frames the
    // press is handled in frame 1 and the release in frame 31.
    EXPECT_EQ(r.frames, c.heldFrames + 1);
  }
}

TEST_F(PersonSteps, ADragMovesOverItsSecondsAndDropsOnWhatIsUnderTheFinger) {
  // 0.3 s is 18 frames, so the finger moves 600 / 18, about 33 px, in each. That is enough for the
  // first move to begin the drag already, and the button's text has no click because a drag took
  // place.
  HeadlessRunResult r = Play(R"([
      {"drag": {"from": "Canvas/Button", "to": "Canvas/Slot", "seconds": 0.3}},
      {"expect": {"text": "Canvas/Button", "equals": "down begin up end"}},
      {"expect": {"text": "Canvas/Slot", "equals": "drop Button"}}])");
  EXPECT_EQ(r.end, RunEnd::ScenarioFinished) << Failure();
  // Down, 18 frames of moves (the first 1/18 of 600 px is past the threshold), up.
  EXPECT_EQ(r.frames, 20);
  // One OnDrag per frame of movement, including the frame in which the drag began.
  EXPECT_EQ(button_->drags, 18);
  // The last move has to land exactly on the centre of the slot, with no rounding left from the
  // steps in between.
  EXPECT_EQ(button_->upPosition.y, 960 + 600);

  // To a point, at once.
  r = Play(R"([{"drag": {"from": [540, 960], "to": [540, 1200], "seconds": 0}}])");
  EXPECT_EQ(r.end, RunEnd::ScenarioFinished) << Failure();
  // Zero seconds still takes a frame for the press, one for a single move and one for the release.
  EXPECT_EQ(r.frames, 3);
}

TEST_F(PersonSteps, TheBackKeyReachesTheEventSystem) {
  int backs = 0;
  // Both key names in the scenario below arrive here as "back", which is why two are counted.
  engine.GetModule<Ember::EventSystem>().OnKeyDown().AddListener([&backs](const std::string& key) {
    if (key == "back") ++backs;
  });
  HeadlessRunResult r = Play(R"([{"key": "back"}, {"key": "escape"}])");
  EXPECT_EQ(r.end, RunEnd::ScenarioFinished) << Failure();
  EXPECT_EQ(backs, 2);
  // Each key step takes one frame.
  EXPECT_EQ(r.frames, 2);
}

TEST_F(PersonSteps, ExpectationsOnActiveTextAndState) {
  score_ = 5;
  // The text expectations below compare what a reader sees: the colour tags are left out and "5
  // coins" remains.
  button_->GetGameObject().GetComponent<Ember::Label>()->SetText("<color=#FF0000>5</color> coins");
  // Numbers compare by value, so 5.0 matches the integer 5. An expectation with both a state and a
  // scene needs the two to hold together. The last step waits for a score that never comes, so the
  // run has to fail there, with the eight steps before it completed.
  HeadlessRunResult r = Play(R"([
      {"expect": {"active": "Canvas/Button", "is": true}},
      {"expect": {"active": "Canvas/Button"}},
      {"expect": {"active": "Canvas/Hidden", "is": false}},
      {"expect": {"text": "Canvas/Button", "equals": "5 coins"}},
      {"expect": {"text": "Canvas/Button", "contains": "coins"}},
      {"expect": {"state": "score", "equals": 5}},
      {"expect": {"state": "score", "equals": 5.0}},
      {"expect": {"state": "mode", "equals": "battle", "scene": "Arena"}},
      {"waitUntil": {"state": "score", "equals": 6}, "timeout": 1}])");
  EXPECT_EQ(r.end, RunEnd::ScenarioFailed);
  EXPECT_EQ(runner_->CompletedSteps(), 8) << Failure();
  // The condition is printed from parsed JSON, which sorts its keys, so "equals" comes before
  // "state" although the scenario has them the other way round.
  EXPECT_EQ(Failure(), R"(step 9 (waitUntil {"equals":6,"state":"score"}): timed out after 1 s: )"
                       R"(state "score" is 5, expected 6)");
}

TEST_F(PersonSteps, StepsAndExpectationsFailWithTheReason) {
  struct Case {
    const char* scenario;
    const char* failure;  // after "step N (...): "
  };
  // These all parse and fail only while running, because objects are looked up when a step runs.
  // An object that is missing does not count as inactive: "is": false on "Canvas/Gone" still
  // fails, so a mistyped path cannot pass. The cases share one engine, and the expectations on the
  // slot's empty label rely on no earlier case having touched the slot.
  const Case cases[] = {
      {.scenario = R"([{"tap": "Canvas/Nothing"}])", .failure = R"(no object "Canvas/Nothing" in the loaded scenes)"},
      {.scenario = R"([{"tap": "Canvas/Hidden"}])", .failure = R"("Canvas/Hidden" is inactive)"},
      {.scenario = R"([{"tap": "Plain"}])", .failure = R"("Plain" is not a UI object (no RectTransform))"},
      {.scenario = R"([{"tap": "Canvas/Empty"}])",
       .failure = R"(nothing takes the pointer at the centre of "Canvas/Empty" (840, 360))"},
      {.scenario = R"([{"press": "Canvas/Button"}, {"tap": "Canvas/Button"}])",
       .failure = "the finger is still down from an earlier press; release it first"},
      {.scenario = R"([{"release": null}])", .failure = "the finger is not down (press first)"},
      {.scenario = R"([{"drag": {"from": "Canvas/Button", "to": "Canvas/Gone"}}])",
       .failure = R"(drag to: no object "Canvas/Gone" in the loaded scenes)"},
      {.scenario = R"([{"expect": {"active": "Canvas/Hidden"}}])",
       .failure = R"("Canvas/Hidden" is inactive, expected active)"},
      {.scenario = R"([{"expect": {"active": "Canvas/Button", "is": false}}])",
       .failure = R"("Canvas/Button" is active, expected inactive)"},
      {.scenario = R"([{"expect": {"active": "Canvas/Gone", "is": false}}])",
       .failure = R"(no object "Canvas/Gone" in the loaded scenes)"},
      {.scenario = R"([{"expect": {"text": "Canvas/Slot", "equals": "x"}}])",
       .failure = R"("Canvas/Slot" reads "", expected "x")"},
      {.scenario = R"([{"expect": {"text": "Canvas/Slot", "contains": "x"}}])",
       .failure = R"("Canvas/Slot" reads "", which does not contain "x")"},
      {.scenario = R"([{"expect": {"text": "Canvas/Hidden", "equals": ""}}])",
       .failure = R"("Canvas/Hidden" has no Label)"},
      {.scenario = R"([{"expect": {"state": "mode", "equals": "menu"}}])",
       .failure = R"(state "mode" is "battle", expected "menu")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenario);
    HeadlessRunResult r = Play(c.scenario);
    EXPECT_EQ(r.end, RunEnd::ScenarioFailed);
    std::string failure = Failure();
    // Cuts off "step N (...): " at the first "): ", which closes the step's description, and skips
    // its three characters. If there is none, the whole text is compared and the mismatch shows
    // it.
    auto colon = failure.find("): ");
    EXPECT_EQ(colon == std::string::npos ? failure : failure.substr(colon + 3), c.failure);
    // Leave the finger up for the next case.
    if (engine.GetModule<Ember::EventSystem>().IsPointerDown(0)) {
      engine.GetModule<Ember::EventSystem>().InjectPointerUp(0, {0, 0});
      Frames(1, 1.0);  // a second later, so the next case's tap is no double click
    }
  }
}

TEST_F(PersonSteps, ATapOnACoveredObjectFailsInsteadOfHittingTheCover) {
  // Once active, the cover takes the pointer at the slot's centre, (540, 960 + 600) = (540, 1560).
  cover_->SetActive(true);
  HeadlessRunResult r = Play(R"([{"tap": "Canvas/Slot"}])");
  EXPECT_EQ(r.end, RunEnd::ScenarioFailed);
  EXPECT_NE(Failure().find(R"("Canvas/Slot" is covered by "Canvas/Cover" at (540, 1560))"), std::string::npos)
      << Failure();
  // A point is tapped wherever it lands, as a person would.
  r = Play(R"([{"tap": [540, 1560]}, {"expect": {"text": "Canvas/Slot", "equals": ""}}])");
  // The same place given as a point is no error. The cover takes the tap, and the slot's label
  // stays empty because the slot never heard of it.
  EXPECT_EQ(r.end, RunEnd::ScenarioFinished) << Failure();
}

// Uses no fixture, since parsing needs only the text and the known kinds, not an engine or a
// scene.
TEST(PersonStepsParse, BadShapesAreRejectedAtLoad) {
  ScenarioKinds kinds = BuiltInScenarioKinds();
  // With one field registered, an unknown field can be told from a known one, and the error has a
  // name to list after "known:".
  kinds.AddStateField("score", [](Ember::Engine&) { return nlohmann::json(0); });
  struct Case {
    const char* text;
    const char* fragment;
  };
  // Points are checked against the 1080x1920 reference canvas: 1200 is too far right, 2000 too
  // high and -1 too low. In the last case both "state" and "text" take an "equals", so one key
  // cannot serve the two. Paths such as "A" name no real object, and the errors expected here are
  // about shape alone.
  const Case cases[] = {
      {.text = R"([{"tap": 3}])", .fragment = "tap must be an object path or a point [x, y], got 3"},
      {.text = R"([{"tap": ""}])", .fragment = "tap must be an object path or a point"},
      {.text = R"([{"tap": [1, 2, 3]}])", .fragment = "tap must be an object path or a point"},
      {.text = R"([{"tap": [1200, 10]}])", .fragment = "tap point [1200,10] is outside the 1080x1920 canvas"},
      {.text = R"([{"press": [-1, 10]}])", .fragment = "press point [-1,10] is outside"},
      {.text = R"([{"release": 7}])", .fragment = "release must be an object path or a point"},
      {.text = R"([{"longPress": "A", "seconds": -1}])",
       .fragment = "seconds must be a number of seconds >= 0, got -1"},
      {.text = R"([{"longPress": "A", "hold": 1}])", .fragment = "unknown key \"hold\" in a longPress step"},
      {.text = R"([{"drag": "A"}])", .fragment = "drag must be an object with from, to and seconds"},
      {.text = R"([{"drag": {"from": "A"}}])", .fragment = "drag needs \"to\""},
      {.text = R"([{"drag": {"from": "A", "to": [0, 2000]}}])", .fragment = "drag to point [0,2000] is outside"},
      {.text = R"([{"drag": {"from": "A", "to": "B", "speed": 2}}])", .fragment = "unknown key \"speed\" in a drag"},
      {.text = R"([{"drag": {"from": "A", "to": "B", "seconds": "1"}}])",
       .fragment = "drag seconds must be a number of seconds >= 0"},
      {.text = R"([{"key": ""}])", .fragment = "key must be a key name such as \"back\""},
      {.text = R"([{"expect": {"active": 1}}])", .fragment = "active must be an object path, got 1"},
      {.text = R"([{"expect": {"active": "A", "is": "yes"}}])", .fragment = "is must be true or false, got \"yes\""},
      {.text = R"([{"expect": {"is": true}}])", .fragment = "unknown expectation \"is\""},
      {.text = R"([{"expect": {"text": "A"}}])", .fragment = "text needs exactly one of \"equals\" and \"contains\""},
      {.text = R"([{"expect": {"text": "A", "equals": "x", "contains": "y"}}])",
       .fragment = "text needs exactly one of"},
      {.text = R"([{"expect": {"text": "A", "equals": 5}}])", .fragment = "equals must be a text, got 5"},
      {.text = R"([{"expect": {"state": "lives", "equals": 3}}])",
       .fragment = "unknown state field \"lives\" (known: score)"},
      {.text = R"([{"expect": {"state": "score"}}])", .fragment = "state needs \"equals\""},
      {.text = R"([{"expect": {"state": "score", "text": "A", "equals": 3}}])",
       .fragment = "\"equals\" could belong to \"state\" or \"text\"; give each its own expectation"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ScenarioParseResult r = ParseScenarioText(c.text, "ui.json", kinds);
    EXPECT_FALSE(r.scenario);
    // Only a fragment is looked for, so the wording around it may change without breaking the
    // case.
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
  }
  // Fresh kinds have no state fields, since those come from the game. The list then reads "none"
  // instead of being empty.
  EXPECT_EQ(BuiltInScenarioKinds().StateFieldList(), "none");
}

}  // namespace
}  // namespace Vesmark::App
