// Every tween component through the same cases: whether writing the current state again does
// anything, when activeWhenIn activates, what happens on an inactive object, which time it runs
// in, and whether a State written before the first frame survives the start state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/foundation/tween/TweenActive.h"
#include "game/foundation/tween/TweenAlpha.h"
#include "game/foundation/tween/TweenAudio.h"
#include "game/foundation/tween/TweenColor.h"
#include "game/foundation/tween/TweenIntensity.h"
#include "game/foundation/tween/TweenMPB.h"
#include "game/foundation/tween/TweenOutlineWidth.h"
#include "game/foundation/tween/TweenParticleEmission.h"
#include "game/foundation/tween/TweenPosition.h"
#include "game/foundation/tween/TweenRotation.h"
#include "game/foundation/tween/TweenScale.h"
#include "game/foundation/tween/TweenSize.h"
#include "game/foundation/tween/TweenVolumeWeight.h"
#include "tests/game/foundation/tween/TweenComponentFixture.h"

namespace Vesmark::Testing {
namespace {

// Drives every tween component through the same checks by table: each row pairs a function that
// adds one component with the results expected of it. The tests see a component only through the
// callbacks and counters of a TweenProbe, so one loop body serves all types. Most loops build a
// row's object, settle it in a known state with cleared counters, then write a state and compare.
// In Activation, None marks the components without an activeWhenIn switch, TowardsIn those that
// activate the object only when the state turns in, and AnyChange those that do so in both
// directions.
enum class Activation { None, TowardsIn, AnyChange };

struct Row {
  const char* name;
  std::function<void(Ember::GameObject&, TweenProbe&)> add;
  // True when writing the state already held is ignored; false when it starts the animation over
  // and completes a second time.
  bool guard;
  Activation activation;
  // True when a write on an inactive object takes the end state at once, with no completion
  // counted; false when the animation still runs and completes there.
  bool jumpWhenInactive;
  bool timeSwitch;      // has ignoreTimeScale (true by default); without it: scaled time
  bool startStateWins;  // the start state overrides a State written before the first frame
};

template <typename T>
std::function<void(Ember::GameObject&, TweenProbe&)> Adder(bool hasActiveWhenIn, bool hasTimeSwitch) {
  // The flags are captured by value because the returned function runs long after Adder has
  // returned.
  return [=](Ember::GameObject& o, TweenProbe& p) {
    T* c = o.AddComponent<T>();
    // One second each way, so the 1.5 second waits in the tests outlast a whole animation.
    c->timeIn = 1;
    c->timeOut = 1;
    // The branch is discarded at compile time for other types, which therefore need no valueName
    // member.
    if constexpr (std::is_same_v<T, TweenMPB>) c->valueName = "alpha";
    BindProbe(*c, p, hasActiveWhenIn, hasTimeSwitch);
  };
}

// The Adder arguments must agree with the row: a None activation goes with a false first flag, and
// timeSwitch equals the second, since the time test calls setIgnoreTimeScale wherever timeSwitch
// is true.
const Row kRows[] = {
    {.name = "TweenActive",
     .add = Adder<TweenActive>(true, true),
     .guard = true,
     .activation = Activation::TowardsIn,
     .jumpWhenInactive = true,
     .timeSwitch = true,
     .startStateWins = true},
    {.name = "TweenAlpha",
     .add = Adder<TweenAlpha>(true, true),
     .guard = false,
     .activation = Activation::TowardsIn,
     .jumpWhenInactive = true,
     .timeSwitch = true,
     .startStateWins = true},
    {.name = "TweenAudioPitch",
     .add = Adder<TweenAudioPitch>(true, true),
     .guard = true,
     .activation = Activation::AnyChange,
     .jumpWhenInactive = false,
     .timeSwitch = true,
     .startStateWins = false},
    {.name = "TweenAudioVolume",
     .add = Adder<TweenAudioVolume>(true, true),
     .guard = true,
     .activation = Activation::AnyChange,
     .jumpWhenInactive = false,
     .timeSwitch = true,
     .startStateWins = false},
    {.name = "TweenColor",
     .add = Adder<TweenColor>(true, true),
     .guard = false,
     .activation = Activation::TowardsIn,
     .jumpWhenInactive = true,
     .timeSwitch = true,
     .startStateWins = true},
    {.name = "TweenIntensity",
     .add = Adder<TweenIntensity>(true, true),
     .guard = true,
     .activation = Activation::AnyChange,
     .jumpWhenInactive = false,
     .timeSwitch = true,
     .startStateWins = true},
    {.name = "TweenMPB",
     .add = Adder<TweenMPB>(true, true),
     .guard = true,
     .activation = Activation::AnyChange,
     .jumpWhenInactive = false,
     .timeSwitch = true,
     .startStateWins = false},
    {.name = "TweenOutlineWidth",
     .add = Adder<TweenOutlineWidth>(false, false),
     .guard = true,
     .activation = Activation::None,
     .jumpWhenInactive = true,
     .timeSwitch = false,
     .startStateWins = false},
    {.name = "TweenParticleEmission",
     .add = Adder<TweenParticleEmission>(true, true),
     .guard = true,
     .activation = Activation::TowardsIn,
     .jumpWhenInactive = false,
     .timeSwitch = true,
     .startStateWins = true},
    {.name = "TweenPosition",
     .add = Adder<TweenPosition>(true, true),
     .guard = true,
     .activation = Activation::AnyChange,
     .jumpWhenInactive = false,
     .timeSwitch = true,
     .startStateWins = true},
    {.name = "TweenRotation",
     .add = Adder<TweenRotation>(false, true),
     .guard = true,
     .activation = Activation::None,
     .jumpWhenInactive = false,
     .timeSwitch = true,
     .startStateWins = true},
    {.name = "TweenScale",
     .add = Adder<TweenScale>(true, true),
     .guard = true,
     .activation = Activation::TowardsIn,
     .jumpWhenInactive = false,
     .timeSwitch = true,
     .startStateWins = false},
    {.name = "TweenSize",
     .add = Adder<TweenSize>(true, true),
     .guard = true,
     .activation = Activation::AnyChange,
     .jumpWhenInactive = false,
     .timeSwitch = true,
     .startStateWins = false},
    {.name = "TweenVolumeWeight",
     .add = Adder<TweenVolumeWeight>(true, true),
     .guard = true,
     .activation = Activation::AnyChange,
     .jumpWhenInactive = false,
     .timeSwitch = true,
     .startStateWins = true},
};

class TweenRuleTable : public TweenComponentFixture {
 protected:
  Ember::GameObject* object = nullptr;
  std::unique_ptr<TweenProbe> probe;

  void Make(const Row& row) {
    // One engine serves all rows of a test, so the previous object goes first, and before its
    // probe is replaced, because its component was bound to that probe.
    if (object) engine.DestroyImmediate(object);
    probe = std::make_unique<TweenProbe>();
    object = MakeObject(row.name);
    row.add(*object, *probe);
    // Lets the start state apply now; otherwise it could override the first State a test writes.
    Frames(1);
  }
  // Settles in a state through a whole animation, the object active again and the counts cleared.
  void Settle(bool in) {
    // If the object already holds this state, a guarded component ignores the write and the wait
    // does no harm.
    probe->setState(in);
    Seconds(1.5);
    object->SetActive(true);
    probe->inCompletions = probe->outCompletions = 0;
  }
};

TEST_F(TweenRuleTable, WritingTheCurrentStateAgain) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Make(row);
    Settle(false);
    probe->setState(true);
    Seconds(1.5);
    EXPECT_EQ(probe->inCompletions, 1);
    probe->setState(true);
    // Checked before any time passes, so a restart shows directly; the count below confirms it, 1
    // with the guard and 2 without.
    EXPECT_EQ(probe->animating(), !row.guard);
    Seconds(1.5);
    EXPECT_EQ(probe->inCompletions, row.guard ? 1 : 2);
    EXPECT_TRUE(probe->state());
  }
}

TEST_F(TweenRuleTable, ActiveWhenInActivatesTheObject) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    for (bool towardsIn : {true, false}) {
      SCOPED_TRACE(towardsIn ? "towards In" : "towards Out");
      Make(row);
      // Starting from the opposite state makes the write below a real change, which a guard cannot
      // swallow.
      Settle(!towardsIn);
      object->SetActive(false);
      // The setter is empty for components without the option, and calling it then would throw.
      if (probe->setActiveWhenIn) probe->setActiveWhenIn(true);
      probe->setState(towardsIn);
      bool expected = row.activation == Activation::AnyChange || (row.activation == Activation::TowardsIn && towardsIn);
      // Read straight after the write, with no frame between. TweenScale, for example, expects
      // true towards In and false towards Out, while TweenPosition expects true both times.
      EXPECT_EQ(object->ActiveSelf(), expected);
      EXPECT_TRUE(probe->state() == towardsIn);
    }
  }
}

TEST_F(TweenRuleTable, OnAnInactiveObjectJumpOrKeepAnimating) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Make(row);
    Settle(false);
    object->SetActive(false);
    probe->setState(true);
    EXPECT_EQ(probe->animating(), !row.jumpWhenInactive);
    EXPECT_TRUE(probe->state());
    Seconds(1.5);
    // The object stays inactive through the wait, so a count of 1 shows that the animation does
    // not depend on it being active.
    EXPECT_EQ(probe->inCompletions, row.jumpWhenInactive ? 0 : 1);
  }
}

TEST_F(TweenRuleTable, RealTimeByDefaultExceptTheOutline) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Make(row);
    Settle(false);
    engine.GetTime().SetTimeScale(0);
    probe->setState(true);
    Seconds(1.5);
    EXPECT_EQ(probe->inCompletions, row.timeSwitch ? 1 : 0);  // the outline freezes with the battle
    // Switching to scaled time must hold the same component still: the animation starts but makes
    // no completion while the scale is 0.
    if (row.timeSwitch) {
      probe->setIgnoreTimeScale(false);
      probe->setState(false);
      Seconds(1.5);
      EXPECT_EQ(probe->outCompletions, 0);
      EXPECT_TRUE(probe->animating());
    }
    // The scale belongs to the shared engine; left at 0, it would keep a component on scaled time
    // from finishing its Settle in a later row.
    engine.GetTime().SetTimeScale(1);
  }
}

TEST_F(TweenRuleTable, StateWrittenBeforeTheFirstFrame) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // Built by hand instead of through Make, which runs a frame and would leave no gap between
    // Awake and Start to write in.
    if (object) engine.DestroyImmediate(object);
    probe = std::make_unique<TweenProbe>();
    object = MakeObject(row.name, false);  // nothing wakes until its fields are set
    row.add(*object, *probe);
    // Start state and written state must differ, in against out, for the result to tell which one
    // won.
    probe->setStartIn();
    object->SetActive(true);  // created: Awake
    probe->setState(false);
    Frames(1);  // the first frame: Start
    // Reads true when the start state replaced the written false, as for TweenPosition, and false
    // when the write survived, as for TweenScale.
    EXPECT_EQ(probe->state(), row.startStateWins);
  }
}

}  // namespace
}  // namespace Vesmark::Testing
