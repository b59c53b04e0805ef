// The game's button driven by a finger through the event system: the lists it raises, the press
// sound and vibration, the lock, double clicks, long presses and the alternate key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "game/foundation/ui/UIButton.h"
#include "tests/game/foundation/ui/UIKitFixture.h"

namespace Vesmark::UIKitTest {
namespace {

class UIButtonTest : public UIKitFixture {
 protected:
  UIButtonTest() {
    object = &Target("Button", nullptr, {0, 0}, {300, 120});
    button = object->AddComponent<UIButton>();
    button->audioClick = "click";
    button->hapticType = HapticType::LightImpact;
    Listen("enter", button->PointerEnter);
    Listen("exit", button->PointerExit);
    Listen("down", button->PointerDown);
    Listen("up", button->PointerUp);
    Listen("click", button->PointerClick);
    Listen("double", button->PointerClickDouble);
    Listen("move", button->PointerMove);
    button->PointerLongPress.AddListener([this] { longPressFrames.push_back(Now()); });
  }

  void Listen(const char* name, Ember::UiEvent<>& list) {
    list.AddListener([this, name] { journal.push_back(name); });
  }

  Ember::GameObject* object = nullptr;
  UIButton* button = nullptr;
  std::vector<std::string> journal;
  std::vector<double> longPressFrames;
};

struct LockRow {
  const char* behaviour;
  bool interactable;
  std::vector<std::string> heard;
  int sounds;
  long long vibrations;
};

void PrintTo(const LockRow& row, std::ostream* os) { *os << row.behaviour; }

class UIButtonLock : public UIButtonTest, public ::testing::WithParamInterface<LockRow> {};

TEST_P(UIButtonLock, TapRaisesWhatTheLockAllows) {
  const LockRow& row = GetParam();
  button->isInteractable = row.interactable;
  Tap(Centre(*object));
  EXPECT_EQ(journal, row.heard) << row.behaviour;
  EXPECT_EQ(Plays("click"), row.sounds) << row.behaviour;
  EXPECT_EQ(Vibrations(), row.vibrations) << row.behaviour;
  if (row.vibrations > 0) EXPECT_EQ(haptics.Played().back().pattern, "LightImpact");
}

INSTANTIATE_TEST_SUITE_P(
    Taps, UIButtonLock,
    ::testing::Values(
        // A touch enters, presses, releases, clicks and leaves; the press sounds and vibrates.
        LockRow{.behaviour = "interactable",
                .interactable = true,
                .heard = {"enter", "down", "up", "click", "exit"},
                .sounds = 1,
                .vibrations = 1},
        // Locked: no sound, no vibration, no enter, down or click; up and exit still come.
        LockRow{.behaviour = "locked", .interactable = false, .heard = {"up", "exit"}, .sounds = 0, .vibrations = 0}),
    [](const ::testing::TestParamInfo<LockRow>& info) { return std::string(info.param.behaviour); });

TEST_F(UIButtonTest, SecondQuickTapIsADoubleClickAndAThirdIsNot) {
  const Ember::Vec2 p = Centre(*object);
  for (int i = 0; i < 3; ++i) Tap(p);
  std::vector<std::string> clicks;
  for (const std::string& s : journal)
    if (s == "click" || s == "double") clicks.push_back(s);
  EXPECT_EQ(clicks, (std::vector<std::string>{"click", "click", "double", "click"}));

  // Taps further apart than the multi-click time are single clicks again.
  journal.clear();
  Seconds(0.5);
  Tap(p);
  Seconds(0.5);
  Tap(p);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "double"), 0);
}

TEST_F(UIButtonTest, HeldPressLongPressesEveryFrameFromPressDurationUntilRelease) {
  const Ember::Vec2 p = Centre(*object);
  Down(p);
  const double pressedAt = Now() - kFrame;  // the press was handled in that frame's Input stage
  Seconds(0.5);
  Up(p);
  const double releasedAt = Now();
  Seconds(0.3);

  ASSERT_FALSE(longPressFrames.empty());
  EXPECT_NEAR(longPressFrames.front() - pressedAt, 0.15, 1.5 * kFrame);
  EXPECT_LE(longPressFrames.back(), releasedAt);
  // One per frame from the first to the release.
  const int expected = static_cast<int>(std::lround((longPressFrames.back() - longPressFrames.front()) / kFrame)) + 1;
  EXPECT_EQ(static_cast<int>(longPressFrames.size()), expected);
}

TEST_F(UIButtonTest, LongPressWaitsForScaledTimeSoAPausedGameNeverLongPresses) {
  engine.GetTime().SetTimeScale(0);
  Down(Centre(*object));
  Seconds(1);
  EXPECT_TRUE(longPressFrames.empty());
  EXPECT_TRUE(button->isLongPress);
}

TEST_F(UIButtonTest, LockingDuringAPressDoesNotEndIt) {
  const Ember::Vec2 p = Centre(*object);
  Down(p);
  button->isInteractable = false;
  Seconds(0.3);
  EXPECT_FALSE(longPressFrames.empty());
  Up(p);
  const std::size_t atRelease = longPressFrames.size();
  Seconds(0.3);
  EXPECT_EQ(longPressFrames.size(), atRelease);
  EXPECT_FALSE(button->isLongPress);
}

TEST_F(UIButtonTest, ButtonHiddenMidPressDoesNotLongPressWhenShownAgain) {
  const Ember::Vec2 p = Centre(*object);
  Down(p);
  Frames(2);
  object->SetActive(false);
  Up(p);  // the hidden button hears nothing
  object->SetActive(true);
  Seconds(0.5);
  EXPECT_TRUE(longPressFrames.empty());
}

TEST_F(UIButtonTest, AltKeyPressesAndReleasesLikeTheFinger) {
  button->altKey = "space";
  events.InjectKey("space");
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"down"}));
  EXPECT_EQ(Plays("click"), 1);
  EXPECT_EQ(Vibrations(), 1);
  events.InjectKeyUp("space");
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"down", "up"}));

  // Locked, the key's press is silenced like the finger's; its release is not.
  journal.clear();
  button->isInteractable = false;
  events.InjectKey("space");
  Frames(1);
  events.InjectKeyUp("space");
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"up"}));
}

TEST_F(UIButtonTest, NavigationMoveRaisesPointerMoveEvenWhenLocked) {
  button->isInteractable = false;
  events.SetSelectedGameObject(object);
  events.InjectKey("left");
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"move"}));
}

}  // namespace
}  // namespace Vesmark::UIKitTest
