// What each tween component writes, and the edge cases of their state switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/object/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/foundation/device/DeviceComponents.h"
#include "game/foundation/tween/TweenActive.h"
#include "game/foundation/tween/TweenAlpha.h"
#include "game/foundation/tween/TweenAudio.h"
#include "game/foundation/tween/TweenColor.h"
#include "game/foundation/tween/TweenComponents.h"
#include "game/foundation/tween/TweenIntensity.h"
#include "game/foundation/tween/TweenMPB.h"
#include "game/foundation/tween/TweenMaterial.h"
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

using Ember::Color;
using Ember::Vec2;
using Ember::Vec3;

// Adds a shared record of completion events to the fixture, so that a test can check which
// completions came, in what order, and how often.
class TweenComponents : public TweenComponentFixture {
 protected:
  std::vector<std::string> events;
  // Records each completion as the name, the direction and the state at that moment. "outline.in
  // Out" means the In completion was raised when the component had already turned to Out. The
  // listeners hold the component by reference and read its state when called, not when they are
  // registered.
  template <typename T>
  void Journal(T& c, const std::string& name) {
    c.onInComplete.AddListener([this, name, &c] { events.push_back(name + ".in " + (c.State() ? "In" : "Out")); });
    c.onOutComplete.AddListener([this, name, &c] { events.push_back(name + ".out " + (c.State() ? "In" : "Out")); });
  }
  // Reads the canvas group without a check, so the object must come from MakeObject or otherwise
  // have one.
  float Alpha(Ember::GameObject& o) { return o.GetComponent<Ember::CanvasGroup>()->alpha; }
};

TEST_F(TweenComponents, AlphaInDoesNothingWhenInAndForceInRestartsTheFade) {
  Ember::GameObject* o = MakeObject("Panel");
  auto* fade = o->AddComponent<TweenAlpha>();
  // Set before the first frame, which is when the start state is applied; the checks after
  // Frames(1) see the fade already In.
  fade->startState = Tweenable::StartStateType::In;
  Frames(1);
  EXPECT_TRUE(fade->State());
  EXPECT_EQ(Alpha(*o), 1);
  fade->In();
  EXPECT_FALSE(fade->IsAnimating());
  fade->ForceIn();
  EXPECT_EQ(Alpha(*o), 0);  // back to the Out value, then all the way in
  Seconds(0.5);
  // With a duration of 1 s, half the time gives 1 - (1 - 0.5)^3 = 0.875.
  EXPECT_NEAR(Alpha(*o), 0.875f, 0.02f);  // out-cubic half way
  Seconds(0.6);
  EXPECT_EQ(Alpha(*o), 1);
  // The state turns at once while the value needs the whole duration, so the state is checked
  // before the wait and the alpha after it.
  fade->Switch();
  EXPECT_FALSE(fade->State());
  Seconds(1.05);
  EXPECT_EQ(Alpha(*o), 0);
}

// The second State(true) comes at 0.5 s and starts a new full second. At 1.1 s the first run would
// have ended, but no event may have come; the restarted run ends at 1.5 s, and at 1.6 s exactly
// one event is recorded.
TEST_F(TweenComponents, AlphaWrittenInTwiceRestartsAndCompletesOnce) {
  Ember::GameObject* o = MakeObject("Panel");
  auto* fade = o->AddComponent<TweenAlpha>();
  Journal(*fade, "fade");
  Frames(1);
  fade->SetValue(0);
  fade->State(true);
  Seconds(0.5);
  float midway = Alpha(*o);
  fade->State(true);  // from the current value, the whole duration again
  Seconds(0.6);
  EXPECT_TRUE(events.empty());
  // The restart continues from the value reached. Had it gone back to 0 first, it would be at 1 -
  // 0.4^3 = 0.936 by now, so this check alone shows only that the fade has moved on from about
  // 0.875.
  EXPECT_GT(Alpha(*o), midway);
  Seconds(0.5);
  EXPECT_EQ(events, (std::vector<std::string>{"fade.in In"}));
  EXPECT_EQ(Alpha(*o), 1);
}

// The two components differ on an inactive object: the alpha is written at its end value inside
// the call and raises no completion, while the position keeps its tween, passes x = 50 half way to
// 100 and completes after its second.
TEST_F(TweenComponents, AlphaJumpsOnAnInactiveObjectWhilePositionKeepsMoving) {
  Ember::GameObject* o = MakeObject("Hidden");
  auto* fade = o->AddComponent<TweenAlpha>();
  auto* move = o->AddComponent<TweenPosition>();
  move->valueIn = {100, 0, 0};
  move->timeIn = 1;
  move->easeIn = Ember::Ease::Linear;
  Journal(*fade, "fade");
  Journal(*move, "move");
  Frames(1);
  // Deactivated only after the first frame, so both components have already started on an active
  // object.
  o->SetActive(false);
  fade->State(true);
  move->State(true);
  EXPECT_EQ(Alpha(*o), 1);  // at the end at once
  Seconds(0.5);
  EXPECT_NEAR(o->GetComponent<Ember::RectTransform>()->AnchoredPosition().x, 50, 1);
  Seconds(0.6);
  EXPECT_EQ(events, (std::vector<std::string>{"move.in In"}));
}

TEST_F(TweenComponents, OutTriggerRunsAfterTheInListExceptOnTheOutline) {
  Ember::GameObject* o = MakeObject("Flash");
  auto* fade = o->AddComponent<TweenAlpha>();
  auto* outline = o->AddComponent<TweenOutlineWidth>();
  fade->triggerOutWhenInComplete = true;
  outline->triggerOutWhenInComplete = true;
  // Brought to one second in each direction so that the outline finishes together with the alpha
  // and one wait serves both.
  outline->timeIn = outline->timeOut = 1;
  Journal(*fade, "fade");
  Journal(*outline, "outline");
  Frames(1);
  fade->State(true);
  outline->State(true);
  // Just past the In second: both In completions have been raised and both components are on their
  // way out, with nearly a second still to go. The second wait then brings the two Out
  // completions, four events in all.
  Seconds(1.05);
  // The alpha raises its list while In, then fades out; the outline is already on its way out.
  EXPECT_EQ(events, (std::vector<std::string>{"fade.in In", "outline.in Out"}));
  EXPECT_FALSE(fade->State());
  EXPECT_TRUE(fade->IsAnimating());
  Seconds(1.05);
  EXPECT_EQ(events.size(), 4u);
  EXPECT_FALSE(o->GetComponent<Ember::Outline>()->Enabled());  // disableWhenOut
}

TEST_F(TweenComponents, AlphaPicksTheFirstTargetAndMultipliesByItsOrigin) {
  // Built by hand, because MakeObject would add a canvas group, and that is an alpha target too.
  Ember::GameObject* o = engine.CreateObject("Icon");
  o->AddComponent<Ember::RectTransform>();
  auto* image = o->AddComponent<Ember::Image>();
  auto* label = o->AddComponent<Ember::Label>();
  image->color.a = 0.5f;
  auto* fade = o->AddComponent<TweenAlpha>();
  fade->multiplier = true;
  // The origin was read when the component was added, so the image's alpha had to be set before
  // that.
  EXPECT_EQ(fade->originValue, 0.5f);
  fade->ForceSetState(true);
  EXPECT_EQ(image->color.a, 0.5f);  // 1 x the origin
  fade->SetValue(0.5f);
  // The value times the origin: 0.5 x 0.5 = 0.25.
  EXPECT_EQ(image->color.a, 0.25f);
  EXPECT_EQ(label->color.a, 1);  // only the first target
  // The image goes: the label is next in line.
  engine.DestroyImmediate(image);
  fade->SetValue(0.2f);
  // The origin taken from the image still applies to the label: 0.2 x 0.5 = 0.1. Had the label's
  // own alpha of 1 been read as a new origin, the result would be 0.2.
  EXPECT_NEAR(label->color.a, 0.1f, 1e-6);
}

TEST_F(TweenComponents, ColorKeepsTheTargetsAlphaWhenAsked) {
  Ember::GameObject* o = engine.CreateObject("Text");
  o->AddComponent<Ember::RectTransform>();
  auto* label = o->AddComponent<Ember::Label>();
  auto* image = o->AddComponent<Ember::Image>();
  label->color = Color{1, 1, 1, 0.3f};
  auto* tint = o->AddComponent<TweenColor>();
  tint->ignoreAlpha = true;
  // Writes the default Out color, a mid grey. Its red, green and blue reach the label while the
  // label's own 0.3 alpha stays; the image, not being the first target, remains white.
  tint->ForceSetState(false);
  EXPECT_EQ(label->color, (Color{0.5f, 0.5f, 0.5f, 0.3f}));
  EXPECT_EQ(image->color, Color::White());
  tint->SetValueIn(Color{1, 0, 0, 1});
  EXPECT_FALSE(tint->State());  // the value shows, the state stays
  EXPECT_EQ(label->color, (Color{1, 0, 0, 0.3f}));
}

TEST_F(TweenComponents, PositionAxesOffsetsAndWorldSpace) {
  Ember::GameObject* ui = MakeObject("Indicator");
  auto* rect = ui->GetComponent<Ember::RectTransform>();
  // Set before the component is added, because the position found at that moment becomes the
  // origin that the values are added to.
  rect->SetAnchoredPosition({10, 20});
  auto* slide = ui->AddComponent<TweenPosition>();
  slide->valueIn = {5, 7, 9};
  slide->y = false;
  rect->SetAnchoredPosition({10, 99});  // moved after creation: y is not touched
  slide->ForceSetState(true);
  // x is the origin plus the In value, 10 + 5 = 15. With y switched on it would have been 20 + 7 =
  // 27; switched off, it keeps the 99 written in the meantime.
  EXPECT_EQ(rect->AnchoredPosition(), (Vec2{15, 99}));

  Ember::GameObject* parent = engine.CreateObject("Parent");
  parent->GetTransform().SetPosition({100, 0, 0});
  Ember::GameObject* world = engine.CreateObject("Marker", parent);
  world->SetActive(false);  // so the field is set before the component wakes and reads its origin
  world->GetTransform().SetLocalPosition({1, 0, 0});
  auto* lift = world->AddComponent<TweenPosition>();
  lift->local = false;
  lift->valueIn = {0, 3, 0};
  world->SetActive(true);
  // The origin is in world space, 100 of the parent plus 1 of the object. Read with the default
  // local setting it would have been (1, 0, 0).
  EXPECT_EQ(lift->originValue, (Vec3{101, 0, 0}));
  lift->ForceSetState(true);
  // The In value is added to the world origin: 101 + 0 and 0 + 3.
  EXPECT_EQ(world->GetTransform().Position(), (Vec3{101, 3, 0}));
}

TEST_F(TweenComponents, ScaleMultipliesAndRotationAndSizeAddToTheFirstValueRead) {
  Ember::GameObject* o = MakeObject("Badge");
  o->GetTransform().SetLocalScale({2, 2, 2});
  o->GetTransform().SetLocalEulerAngles({0, 30, 0});
  o->GetComponent<Ember::RectTransform>()->SetSizeDelta({100, 40});
  auto* scale = o->AddComponent<TweenScale>();  // Out at creation: hidden, (0, 0, 0) times the scale
  // The component hides the object as soon as it is added, but it has read the scale of 2 before
  // that; the multiplication below uses that first value and not the current 0.
  EXPECT_EQ(o->GetTransform().LocalScale(), (Vec3{0, 0, 0}));
  scale->z = false;
  scale->valueIn = {0.5f, 0.75f, 5};
  scale->ForceSetState(true);
  // x is 0.5 x 2 = 1 and y is 0.75 x 2 = 1.5. The z axis was switched off after the hiding, so it
  // keeps the 0 written then, and the 5 is not used.
  EXPECT_EQ(o->GetTransform().LocalScale(), (Vec3{1, 1.5f, 0}));

  auto* turn = o->AddComponent<TweenRotation>();
  turn->valueIn = {0, 90, 0};
  turn->ForceSetState(true);
  // The origin's 30 degrees plus 90. Compared with a tolerance because of the rounding in angle
  // calculations.
  EXPECT_NEAR(o->GetTransform().LocalEulerAngles().y, 120, 0.01f);

  auto* size = o->AddComponent<TweenSize>();
  size->x = false;
  size->ForceSetState(false);
  // The default Out value adds 50 to the height, 40 + 50 = 90, while the width is switched off and
  // stays 100.
  EXPECT_EQ(o->GetComponent<Ember::RectTransform>()->SizeDelta(), (Vec2{100, 90}));
}

// From a source at 0.5 and an In value of 2: plain writes 2, relative adds to 2.5, multiplier
// gives 0.5 x 2 = 1. With both switches on the result is 2.5, so the relative mode decides.
TEST_F(TweenComponents, AudioRelativeWinsOverMultiplier) {
  struct Case {
    bool relative;
    bool multiplier;
    float pitch;  // from a source at 0.5 with the In value 2
  };
  for (Case c : {Case{.relative = false, .multiplier = false, .pitch = 2},
                 Case{.relative = true, .multiplier = false, .pitch = 2.5f},
                 Case{.relative = false, .multiplier = true, .pitch = 1},
                 Case{.relative = true, .multiplier = true, .pitch = 2.5f}}) {
    SCOPED_TRACE(::testing::Message() << c.relative << c.multiplier);
    Ember::GameObject* o = MakeObject("Engine");
    // Set before the component is added, so that 0.5 is the origin it works from.
    o->GetComponent<Ember::AudioSource>()->pitch = 0.5f;
    auto* pitch = o->AddComponent<TweenAudioPitch>();
    pitch->relative = c.relative;
    pitch->multiplier = c.multiplier;
    pitch->ForceSetState(true);
    EXPECT_FLOAT_EQ(o->GetComponent<Ember::AudioSource>()->pitch, c.pitch);
    engine.DestroyImmediate(o);
  }
  Ember::GameObject* o = MakeObject("Music");
  auto* volume = o->AddComponent<TweenAudioVolume>();
  // With neither switch on, the value is written as it stands.
  volume->valueOut = 0.25f;
  volume->ForceSetState(false);
  EXPECT_EQ(o->GetComponent<Ember::AudioSource>()->volume, 0.25f);
}

// The start state would bring the component In on its first frame. An explicit State call before
// that frame must win, even though it asks for the state the component already has, and so the
// source keeps its default pitch.
TEST_F(TweenComponents, AudioStateWrittenBeforeItsFirstFrameStays) {
  Ember::GameObject* o = MakeObject("Siren");
  auto* pitch = o->AddComponent<TweenAudioPitch>();
  pitch->startState = true;
  pitch->timeOut = 0;
  pitch->State(false);  // the same as the state it has: nothing to animate, yet it counts
  Frames(2);
  EXPECT_FALSE(pitch->State());
  EXPECT_EQ(o->GetComponent<Ember::AudioSource>()->pitch, 1);  // never written
}

TEST_F(TweenComponents, LightParticlesVolumeAndPropertyBlockValues) {
  Ember::GameObject* o = MakeObject("Lamp");
  o->GetComponent<Ember::Light>()->intensity = 4;
  auto* light = o->AddComponent<TweenIntensity>();
  light->multiplier = true;
  light->SetValueOut(0.25f);
  // The origin 4 times the Out value 0.25.
  EXPECT_EQ(o->GetComponent<Ember::Light>()->intensity, 1);
  EXPECT_FALSE(light->State());  // SetValueOut leaves the state as it was

  auto* emission = o->AddComponent<TweenParticleEmission>();
  emission->ForceSetState(false);
  EXPECT_EQ(o->GetComponent<Ember::ParticleSystem>()->EmissionMultiplier(), 0);

  o->GetComponent<PostProcessVolume>()->weight = 0.5f;
  auto* weight = o->AddComponent<TweenVolumeWeight>();
  weight->multiplier = true;
  weight->ForceSetState(true);
  // The default In value of 1 times the weight of 0.5 found when the component was added, so the
  // volume looks unchanged at In.
  EXPECT_EQ(o->GetComponent<PostProcessVolume>()->weight, 0.5f);

  auto* block = o->AddComponent<TweenMPB>();
  auto* renderer = o->GetComponent<Ember::MeshRenderer>();
  block->valueName = "color";
  block->valueType = TweenMPB::ValueType::Color;
  block->valueIn = Color{1, 0, 0, 1};
  block->ForceSetState(true);
  EXPECT_EQ(renderer->EffectiveColor(), (Color{1, 0, 0, 1}));
  block->valueName = "alpha";
  block->valueType = TweenMPB::ValueType::Float;
  // A Float value is taken from the first channel of the color; the 9s would show up in the alpha
  // if another channel were read.
  block->valueOut = Color{0.25f, 9, 9, 9};
  block->ForceSetState(false);
  EXPECT_EQ(renderer->Alpha(), 0.25f);
  // The two properties are kept side by side: writing the alpha leaves the red that the earlier
  // color write set.
  EXPECT_EQ(renderer->EffectiveColor(), (Color{1, 0, 0, 0.25f}));

  // Captures only the writes with the unknown name. Two of them give one error line, so a tween
  // writing every frame does not fill the log, and the renderer's alpha stays as it was.
  Ember::LogCapture log;
  block->valueName = "_Glow";
  block->SetValue(Color{});
  block->SetValue(Color{});
  EXPECT_EQ(log.Count(Ember::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, "valueName \"_Glow\""));
  EXPECT_EQ(renderer->Alpha(), 0.25f);
}

// There is nothing to blend between two material names, so every check follows its call directly,
// without waiting. The label and the mesh renderer on the same object are both targets.
TEST_F(TweenComponents, MaterialSwapsAtOnceOnEveryTargetAndIgnoresTheSameState) {
  Ember::GameObject* o = MakeObject("Ammo");
  auto* label = o->AddComponent<Ember::Label>();
  auto* swap = o->AddComponent<TweenMaterial>();
  swap->valueIn = "Reloading";
  swap->valueOut = "Normal";
  swap->startState = Tweenable::StartStateType::Out;
  Frames(1);
  EXPECT_EQ(label->material, "Normal");
  EXPECT_EQ(o->GetComponent<Ember::MeshRenderer>()->MaterialName(), "Normal");
  swap->State(true);
  EXPECT_EQ(label->material, "Reloading");
  // A marker written by hand: if the repeated State(true) wrote to its targets again, the label
  // would go back to "Reloading".
  label->material = "Other";
  swap->State(true);  // the state it has: nothing changes
  EXPECT_EQ(label->material, "Other");
  swap->Switch();
  EXPECT_EQ(label->material, "Normal");
}

TEST_F(TweenComponents, ActiveSwitchesTheObjectWhenTheTimeIsUp) {
  Ember::GameObject* o = MakeObject("Tip");
  auto* active = o->AddComponent<TweenActive>();
  Journal(*active, "active");
  o->GetComponent<Ember::CanvasGroup>()->alpha = 1;
  Frames(1);
  EXPECT_TRUE(active->State());  // the object was active
  active->State(false);
  // The object must stay active for the whole Out time, so it is checked at 0.5 s, before the
  // second is up, and again at 1.1 s, after it.
  Seconds(0.5);
  EXPECT_TRUE(o->ActiveSelf());
  Seconds(0.6);
  EXPECT_FALSE(o->ActiveSelf());
  EXPECT_EQ(events, (std::vector<std::string>{"active.out Out"}));
  // Inactive: In takes effect at once.
  active->In();
  EXPECT_TRUE(o->ActiveSelf());
  EXPECT_TRUE(active->State());
  // ForceIn while In: the object goes out and stays so.
  active->ForceIn();
  Seconds(2);
  EXPECT_FALSE(o->ActiveSelf());
  EXPECT_TRUE(active->State());
}

TEST_F(TweenComponents, OutCompletionDestroysOrDeactivates) {
  Ember::GameObject* gone = MakeObject("Gone");
  auto* fade = gone->AddComponent<TweenAlpha>();
  fade->destroyWhenOut = true;
  Journal(*fade, "fade");
  Frames(1);
  fade->ForceOut();
  // This reference turns false when the object is destroyed, so it can be tested afterwards, which
  // the plain pointer cannot.
  Ember::Ref<Ember::GameObject> ref(gone);
  Seconds(1.05);
  EXPECT_FALSE(ref);
  // The completion is raised even though the same completion destroys the object, so listeners
  // still hear of it.
  EXPECT_EQ(events, (std::vector<std::string>{"fade.out Out"}));

  Ember::GameObject* hidden = MakeObject("Hidden");
  auto* shrink = hidden->AddComponent<TweenScale>();
  shrink->disactiveWhenOut = true;
  shrink->timeOut = 0.5f;
  // Called without a first frame in between: ForceOut works on a component that has only just been
  // added.
  shrink->ForceOut();
  Seconds(0.55);
  EXPECT_FALSE(hidden->ActiveSelf());
}

// Destroys the target in the middle of a fade, once with the whole object and once with only the
// component, and then lets more than the remaining time pass. No write, completion or running
// tween may be left.
TEST_F(TweenComponents, DestroyedObjectOrComponentIsNeverWrittenAgain) {
  for (bool wholeObject : {true, false}) {
    SCOPED_TRACE(wholeObject ? "object" : "component");
    Ember::GameObject* o = MakeObject("Popup");
    auto* fade = o->AddComponent<TweenAlpha>();
    Journal(*fade, "fade");
    Frames(1);
    fade->ForceOut();
    Seconds(0.25);
    // Fetched before the destruction and used afterwards only in the component case, because with
    // the whole object the group is gone too.
    auto* group = o->GetComponent<Ember::CanvasGroup>();
    if (wholeObject) {
      engine.DestroyImmediate(o);
    } else {
      engine.DestroyImmediate(fade);
      // A value the fade would not leave in place: a tween that was still running would overwrite
      // it within the following second.
      group->alpha = 0.77f;
    }
    Seconds(1);
    if (!wholeObject) EXPECT_EQ(group->alpha, 0.77f);
    EXPECT_TRUE(events.empty());
    // Tells a stopped tween from one that goes on running without a target.
    EXPECT_EQ(tweens.ActiveCount(), 0);
    if (!wholeObject) engine.DestroyImmediate(o);
  }
}

TEST_F(TweenComponents, RegisteredForContentWithTheirFields) {
  // A registry of its own and not the global one, so a name can be found only if one of the two
  // calls below registered it.
  Ember::ComponentRegistry registry;
  RegisterTweenComponents(registry);
  RegisterDeviceComponents(registry);  // the post-processing volume the weight tween animates
  const char* names[] = {
      "TweenActive",   "TweenAlpha", "TweenAudioPitch",   "TweenAudioVolume",      "TweenColor",    "TweenIntensity",
      "TweenMaterial", "TweenMPB",   "TweenOutlineWidth", "TweenParticleEmission", "TweenPosition", "TweenRotation",
      "TweenScale",    "TweenSize",  "TweenVolumeWeight", "PostProcessVolume"};
  for (const char* name : names) EXPECT_NE(registry.Find(name), nullptr) << name;

  const Ember::ComponentType* alpha = registry.Find("TweenAlpha");
  // One field, the JSON text offered to it, and whether its reader should accept the value. The
  // rows test both sides of a limit: startState takes 2 and refuses 3, easeIn takes 9 and refuses
  // 40.
  struct Case {
    const char* field;
    const char* json;
    bool ok;
  };
  const Case cases[] = {
      {.field = "easeIn", .json = "9", .ok = true},
      {.field = "easeIn", .json = "40", .ok = false},
      {.field = "startState", .json = "2", .ok = true},
      {.field = "startState", .json = "3", .ok = false},
      {.field = "destroyWhenOut", .json = "true", .ok = true},
      {.field = "ignoreTimeScale", .json = "false", .ok = true},
  };
  for (const Case& c : cases) {
    // A new component for each row, attached to no object, since reading a field only needs
    // somewhere to store the value.
    TweenAlpha target;
    Ember::FieldReader reader;
    const Ember::FieldInfo* field = alpha->FindField(c.field);
    // Stops the test here, because the next line calls through the pointer.
    ASSERT_NE(field, nullptr) << c.field;
    EXPECT_EQ(field->read(target, nlohmann::json::parse(c.json), reader), c.ok) << c.field << " " << c.json;
  }
  // Fields a variant does not have are not offered to content.
  EXPECT_EQ(registry.Find("TweenRotation")->FindField("activeWhenIn"), nullptr);
  EXPECT_EQ(registry.Find("TweenOutlineWidth")->FindField("ignoreTimeScale"), nullptr);
  EXPECT_EQ(registry.Find("TweenVolumeWeight")->FindField("delayIn"), nullptr);
  EXPECT_EQ(registry.Find("TweenAudioPitch")->FindField("triggerOutWhenInComplete"), nullptr);
}

}  // namespace
}  // namespace Vesmark::Testing
