/*
 * Puts the alpha, intensity, rotation and scale curves through one shared set of timing tests,
 * then checks rules that belong to a single component. Each case brings a function that adds the
 * component with its target and one that reads the driven value back without its base or
 * amplitude, so all cases compare with the same ramp. Objects are set up while dormant and then
 * woken, because waking or the first frame already applies the curve. Time is counted in frames of
 * 1/60 second: 30 frames are halfway through a duration of 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/render/Light.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/fx/FXCurves.h"
#include "tests/game/foundation/fx/FXTestSupport.h"

namespace Vesmark {
namespace {

using Testing::ExpectNear;

// 0.2 at the start, 0.6 halfway, 1.0 at the end (times `amplitude`): every value tells where
// the timer stands.
Ember::Curve Ramp(float amplitude = 1) { return Ember::Curve::Linear(0, 0.2f * amplitude, 1, amplitude); }

// One curve component on one object, read back through what it drives.
struct CurveCase {
  std::string name;
  // Adds the component (and its target) to a dormant object and returns it.
  std::function<FXCurveBase*(Ember::GameObject&)> make;
  // What the component wrote, as the curve value it stands for.
  std::function<float(Ember::GameObject&)> read;
  bool restartsOnEnable;  // alpha and scale start over each time their object is enabled
  float amplitude = 1;    // the curve's values are this many times the ramp's
};

std::vector<CurveCase> Cases() {
  return {
      {.name = "AlphaOverCanvasGroupHalfBase",
       .make = [](Ember::GameObject& o) -> FXCurveBase* {
         // The base is set before waking, and read divides it out again: halfway the group holds
         // 0.6 * 0.5 = 0.3, which reads as 0.6.
         o.AddComponent<Ember::CanvasGroup>()->alpha = 0.5f;
         return o.AddComponent<FXAlphaCurve>();
       },
       .read = [](Ember::GameObject& o) { return o.GetComponent<Ember::CanvasGroup>()->alpha / 0.5f; },
       .restartsOnEnable = true},
      {.name = "IntensityOverBaseTwo",
       .make = [](Ember::GameObject& o) -> FXCurveBase* {
         o.AddComponent<Ember::Light>()->intensity = 2;
         return o.AddComponent<FXIntensityCurve>();
       },
       .read = [](Ember::GameObject& o) { return o.GetComponent<Ember::Light>()->intensity / 2; },
       .restartsOnEnable = false},
      {.name = "RotationOnY",
       .make = [](Ember::GameObject& o) -> FXCurveBase* {
         o.GetTransform().SetLocalEulerAngles({0, 0, 0});
         // Only y is switched on and the other angles are zero, so 60 degrees halfway reads back
         // as 60 / 100 = 0.6.
         auto* c = o.AddComponent<FXRotationCurve>();
         c->y = true;
         return c;
       },
       .read =  // The value is taken as degrees: 20..100 degrees, read back through the Euler angle.
       [](Ember::GameObject& o) { return o.GetTransform().LocalEulerAngles().y / 100; },
       .restartsOnEnable = false,
       .amplitude = 100},
      {.name = "ScaleOverBaseThree",
       .make = [](Ember::GameObject& o) -> FXCurveBase* {
         o.GetTransform().SetLocalScale({3, 3, 3});
         return o.AddComponent<FXScaleCurve>();
       },
       .read = [](Ember::GameObject& o) { return o.GetTransform().LocalScale().x / 3; },
       .restartsOnEnable = true},
  };
}

class FXCurveComponents : public Testing::FXFixture, public ::testing::WithParamInterface<CurveCase> {
 protected:
  // Curve, duration and loop are written before Wake, since alpha and scale show curve(0) as soon
  // as they are enabled. Shown() dereferences the object made here, so Make has to come first.
  FXCurveBase* Make(bool loop) {
    object = Dormant("Effect");
    FXCurveBase* c = GetParam().make(*object);
    c->curve = Ramp(GetParam().amplitude);
    c->duration = 1;
    c->loop = loop;
    Wake(object);
    return c;
  }
  float Shown() { return GetParam().read(*object); }
  Ember::GameObject* object = nullptr;
};

TEST_P(FXCurveComponents, ShowTheStartBeforeTheFirstFrameTheMiddleHalfwayAndHoldTheEnd) {
  FXCurveBase* c = Make(/*loop=*/false);
  // The other components first apply their curve in Start, so nothing is claimed about them before
  // a frame has run.
  if (GetParam().restartsOnEnable) EXPECT_NEAR(Shown(), 0.2f, 1e-3f) << "curve(0) shown on enabling";
  Frames(1);  // Start (for the components that apply there) and the first step
  EXPECT_NEAR(c->timer, 1.0f / 60, 1e-5f);
  // One step of 1/60 along the ramp from 0.2 to 1.0 gives about 0.213.
  EXPECT_NEAR(Shown(), 0.2f + 0.8f / 60, 1e-3f);
  Frames(29);
  EXPECT_NEAR(Shown(), 0.6f, 1e-3f) << "halfway";
  // curValue is the curve's own value before the base is applied, so only the amplitude is divided
  // out.
  EXPECT_NEAR(c->curValue / GetParam().amplitude, 0.6f, 1e-3f);
  // This makes 70 frames in all, ten past the duration, so the timer has to be held at 1 instead
  // of growing to about 1.17.
  Frames(40);
  EXPECT_NEAR(Shown(), 1.0f, 1e-3f) << "held at the end";
  EXPECT_FLOAT_EQ(c->timer, 1.0f) << "a non-looping timer stays at the duration";
}

TEST_P(FXCurveComponents, LoopingStartsOverAfterTheDuration) {
  FXCurveBase* c = Make(/*loop=*/true);
  // This frame moves the timer off 0; without it the wait below would end at once on the timer's
  // initial value.
  Frames(1);
  // The frame after the timer passes the duration it restarts at 0 and shows curve(0).
  FramesUntil([&] { return c->timer == 0; }, 120);
  // Also catches the wait running out of its 120 frames without a restart.
  ASSERT_EQ(c->timer, 0.0f);
  EXPECT_NEAR(Shown(), 0.2f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(Shown(), 0.6f, 1e-3f) << "the second round runs like the first";
}

TEST_P(FXCurveComponents, EnablingAgainRestartsOnlyAlphaAndScale) {
  FXCurveBase* c = Make(/*loop=*/false);
  Frames(30);
  object->SetActive(false);
  Wake(object);
  // No frame has run since Wake, so these values come from enabling itself and not from a later
  // step.
  if (GetParam().restartsOnEnable) {
    EXPECT_EQ(c->timer, 0.0f);
    EXPECT_NEAR(Shown(), 0.2f, 1e-3f) << "curve(0) applied on enabling";
  } else {
    EXPECT_NEAR(c->timer, 0.5f, 1e-4f) << "keeps running where it was";
    EXPECT_NEAR(Shown(), 0.6f, 1e-3f);
  }
}

TEST_P(FXCurveComponents, FollowTheTimeScale) {
  FXCurveBase* c = Make(/*loop=*/false);
  Frames(1);
  engine.GetTime().SetTimeScale(0);
  float before = c->timer;
  Frames(30);
  // Exact equality is meant: a time scale of 0 must add nothing at all.
  EXPECT_EQ(c->timer, before);
  engine.GetTime().SetTimeScale(0.5f);
  Frames(60);
  // 60 frames at half speed add 0.5 to the 1/60 already there, which stays below the duration and
  // so is not cut off.
  EXPECT_NEAR(c->timer, before + 0.5f, 1e-4f);
}

TEST_P(FXCurveComponents, AZeroDurationShowsTheEndValueInsteadOfDividingByZero) {
  FXCurveBase* c = Make(/*loop=*/true);
  // Set after waking but before the first step. Looping is on as well, so a zero duration must
  // hold the end value 1.0 and not keep restarting at 0.2.
  c->duration = 0;
  Frames(3);
  EXPECT_TRUE(std::isfinite(Shown()));
  EXPECT_NEAR(Shown(), 1.0f, 1e-3f);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Each, FXCurveComponents, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CurveCase>& info) { return info.param.name; });

// ---- component-specific rules ---------------------------------------------------------------

class FXAlphaCurveTest : public Testing::FXFixture {};

TEST_F(FXAlphaCurveTest, ResetStartsTheFlashOverAtOnce) {
  Ember::GameObject* text = Dormant("AmmoText");
  text->AddComponent<Ember::CanvasGroup>()->alpha = 1;
  auto* flash = text->AddComponent<FXAlphaCurve>();
  // The duration keeps its default, which the 0.5 after 30 frames shows to be one second.
  flash->curve = Ember::Curve::Linear(0, 1, 1, 0);
  flash->loop = true;
  Wake(text);
  Frames(30);
  ASSERT_NEAR(text->GetComponent<Ember::CanvasGroup>()->alpha, 0.5f, 1e-3f);

  // The crosshair turns the flash off and resets it; it must show its start even while off.
  flash->SetEnabled(false);
  // Reset writes the alpha itself; a disabled component gets no step that could do it later.
  flash->Reset();
  EXPECT_EQ(flash->timer, 0.0f);
  EXPECT_NEAR(text->GetComponent<Ember::CanvasGroup>()->alpha, 1.0f, 1e-5f);
  Frames(10);
  EXPECT_NEAR(text->GetComponent<Ember::CanvasGroup>()->alpha, 1.0f, 1e-5f) << "disabled: no steps";
}

TEST_F(FXAlphaCurveTest, DestroyWhenCompleteDestroysItsObjectOnceTheDurationHasPassed) {
  Ember::GameObject* o = Dormant("Flash");
  o->AddComponent<Ember::CanvasGroup>();
  auto* flash = o->AddComponent<FXAlphaCurve>();
  flash->curve = Ramp();
  flash->destroyWhenComplete = true;
  Wake(o);
  // The Ref turns false when its object is destroyed, which the raw pointer could not tell.
  Ember::Ref<Ember::GameObject> ref(o);
  Frames(60);
  EXPECT_TRUE(ref) << "still running up to the duration";
  // The timer reaches the duration on frame 60, and the object has to be gone by frame 62.
  Frames(2);
  EXPECT_FALSE(ref) << "gone the frame after it ran out";
}

TEST_F(FXAlphaCurveTest, DestroyWhenCompleteWithLoopNeverEnds) {
  Ember::GameObject* o = Dormant("Flash");
  o->AddComponent<Ember::CanvasGroup>();
  auto* flash = o->AddComponent<FXAlphaCurve>();
  flash->curve = Ramp();
  flash->loop = true;
  flash->destroyWhenComplete = true;
  Wake(o);
  Ember::Ref<Ember::GameObject> ref(o);
  // 200 frames cover more than three rounds of one second, so the end of a round is passed several
  // times without destroying the object.
  Frames(200);
  EXPECT_TRUE(ref);
}

TEST_F(FXAlphaCurveTest, TheImageBaseWinsAndBothTargetsGetTheAlphaWhileTheImageKeepsItsColour) {
  Ember::GameObject* o = Dormant("Flash");
  o->AddComponent<Ember::RectTransform>();
  o->AddComponent<Ember::CanvasGroup>()->alpha = 0.5f;
  auto* image = o->AddComponent<Ember::Image>();
  image->color = {1, 0.5f, 0.25f, 0.8f};
  auto* flash = o->AddComponent<FXAlphaCurve>();
  flash->curve = Ramp();
  Wake(o);
  // With both targets present the base is the image's 0.8, not the group's 0.5. Halfway, both then
  // get 0.6 * 0.8 = 0.48.
  EXPECT_FLOAT_EQ(flash->BaseAlpha(), 0.8f);
  Frames(30);
  EXPECT_NEAR(o->GetComponent<Ember::CanvasGroup>()->alpha, 0.6f * 0.8f, 1e-3f);
  EXPECT_NEAR(image->color.a, 0.6f * 0.8f, 1e-3f);
  EXPECT_EQ(image->color.r, 1);
  EXPECT_EQ(image->color.g, 0.5f);
  EXPECT_EQ(image->color.b, 0.25f);
}

TEST_F(FXAlphaCurveTest, WithoutTheMultiplierTheValueIsTheAlpha) {
  Ember::GameObject* o = Dormant("Flash");
  o->AddComponent<Ember::CanvasGroup>()->alpha = 0.5f;
  auto* flash = o->AddComponent<FXAlphaCurve>();
  flash->curve = Ramp();
  flash->mutiplier = false;
  Wake(o);
  Frames(30);
  // The base of 0.5 plays no part here; multiplied, it would give 0.3.
  EXPECT_NEAR(o->GetComponent<Ember::CanvasGroup>()->alpha, 0.6f, 1e-3f);
}

TEST_F(FXAlphaCurveTest, IgnoreTimeScaleRunsInRealTime) {
  Ember::GameObject* o = Dormant("Flash");
  o->AddComponent<Ember::CanvasGroup>();
  auto* flash = o->AddComponent<FXAlphaCurve>();
  flash->curve = Ramp();
  flash->ignoreTimeScale = true;
  Wake(o);
  engine.GetTime().SetTimeScale(0);
  Frames(30);
  // 30 real frames give 0.5 although scaled time stands still.
  EXPECT_NEAR(flash->timer, 0.5f, 1e-4f);
  EXPECT_NEAR(o->GetComponent<Ember::CanvasGroup>()->alpha, 0.6f, 1e-3f);
}

TEST_F(FXAlphaCurveTest, MissingTargetsAreSkipped) {
  Ember::GameObject* o = Dormant("Bare");
  auto* flash = o->AddComponent<FXAlphaCurve>();
  flash->curve = Ramp();
  o->AddComponent<FXIntensityCurve>()->curve = Ramp();
  Wake(o);
  Frames(30);
  flash->Reset();
  // The value is still computed with no target to write to, and Reset brings it back to curve(0).
  // The intensity curve has no check of its own: it only has to run without its Light.
  EXPECT_NEAR(flash->curValue, 0.2f, 1e-5f);
}

TEST(FXRotationCurveRule, AxesSwitchedOffKeepTheirInitialAngles) {
  Ember::Engine engine;
  Ember::GameObject* o = engine.CreateObject("Spinner");
  // Switched off first, so the component wakes with the angles and fields below already set.
  o->SetActive(false);
  o->GetTransform().SetLocalEulerAngles({10, 20, 30});
  auto* spin = o->AddComponent<FXRotationCurve>();
  spin->curve = Ember::Curve::Linear(0, 0, 1, 80);
  spin->z = true;
  o->SetActive(true);
  // The first frame's Start shows curve(0), then it steps; halfway after 30 frames.
  Ember::Testing::RunFrames(engine, 30);
  Ember::Vec3 e = o->GetTransform().LocalEulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-2f);
  EXPECT_NEAR(e.y, 20, 1e-2f);
  // The curve's value replaces the initial 30 on z and is not added to it: 80 * 0.5 = 40.
  EXPECT_NEAR(e.z, 40, 1e-2f) << "halfway along 0..80";
}

TEST(FXScaleCurveRule, WithoutTheMultiplierTheValueIsAUniformScale) {
  Ember::Engine engine;
  Ember::GameObject* o = engine.CreateObject("Pulse");
  o->SetActive(false);
  o->GetTransform().SetLocalScale({2, 4, 8});
  auto* pulse = o->AddComponent<FXScaleCurve>();
  pulse->curve = Ramp();
  pulse->mutiplier = false;
  o->SetActive(true);
  ExpectNear(o->GetTransform().LocalScale(), {0.2f, 0.2f, 0.2f});
  pulse->mutiplier = true;
  // No frame runs in this test, so going off and on again is what applies curve(0) with the new
  // setting.
  o->SetActive(false);
  o->SetActive(true);
  // The base read when it woke, not the unit scale the curve wrote meanwhile.
  ExpectNear(o->GetTransform().LocalScale(), {0.4f, 0.8f, 1.6f});
}

}  // namespace
}  // namespace Vesmark
