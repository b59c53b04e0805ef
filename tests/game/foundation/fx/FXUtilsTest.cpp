/*
 * Plays effects in a running engine at 60 frames to the second and checks how FXUtils starts,
 * ends, returns to the pool, scales, turns and fades. Pool tests spawn from JSON templates that
 * the fixture puts in the content folder, step a number of frames, and read the component's state
 * and the pool's live and idle counts. Other tests build an object by hand, usually asleep, so
 * that its fields are set before the component wakes. Frame counts are picked to fall clearly
 * before or after a deadline, so converting them to seconds shows what a check is for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/base/PoolManager.h"
#include "game/foundation/fx/FXUtils.h"
#include "tests/game/foundation/fx/FXTestSupport.h"

namespace Vesmark {
namespace {

using Testing::ExpectNear;

// A spark that ends after 0.5 s and goes back to the pool 0.25 s later.
constexpr const char* kSpark = R"({
  "name": "Spark",
  "components": [{"type": "FXUtils", "fields": {
    "enableAutoDestroy": true, "autoDestroyTime": 0.5, "autoDestroyDelay": 0.25,
    "gameObjects": [{"ref": "Glow"}], "particleSystems": [{"ref": "Sparks"}]}}],
  "children": [{"name": "Glow"}, {"name": "Sparks", "components": [{"type": "ParticleSystem"}]}]
})";

// Starts quiet, plays 0.1 s in, ends (straight back to the pool) at 0.5 s.
constexpr const char* kLateSpark = R"({
  "name": "Late Spark",
  "components": [{"type": "FXUtils", "fields": {
    "isPlaying": false, "enableAutoEnable": true, "autoEnableTime": 0.1,
    "enableAutoDestroy": true, "autoDestroyTime": 0.5, "gameObjects": [{"ref": "Glow"}]}}],
  "children": [{"name": "Glow", "active": false}]
})";

// A hit effect that projectiles scale: constant values, a curved start speed and a system that
// is switched off.
constexpr const char* kHit = R"({
  "name": "Hit",
  "components": [{"type": "FXUtils", "fields": {"isDynamicParticle": true, "particleSystems": [{"ref": "Constant"}]}}],
  "children": [
    {"name": "Constant", "components": [{"type": "ParticleSystem", "fields": {
      "startSpeed": 5, "emissionRate": [4, 8], "bursts": [{"time": 0, "count": [4, 8]}]}}]},
    {"name": "Curved", "components": [{"type": "ParticleSystem", "fields": {
      "startSpeed": {"curve": {"keys": [[0, 1], [1, 0]]}, "multiplier": 2}, "emissionRate": 6}}]},
    {"name": "Off", "active": false, "components": [{"type": "ParticleSystem"}]}
  ]
})";

// Reads the scale in its Start, which runs after the Start of the components added before it
// and before any Update: what the first-frame set-up left.
class StartScaleProbe : public Ember::Component {
  EMBER_COMPONENT(StartScaleProbe)
 public:
  // The value is copied here because the first Update writes the scale again, so a test that read
  // the transform after the frame would see the later value.
  void Start() override { scale = GetTransform().LocalScale(); }
  Ember::Vec3 scale;
};

class FXUtilsTest : public Testing::FXFixture {
 protected:
  // The base fixture has already written the pool service's own template, so Instance() can be
  // asked for here. The effects' templates are in the folder before any test spawns them by name.
  FXUtilsTest() {
    content.WriteTemplate("Spark", kSpark);
    content.WriteTemplate("Late Spark", kLateSpark);
    content.WriteTemplate("Hit", kHit);
    pools = PoolManager::Instance();
    // The guard keeps a missing service from crashing the constructor. Spawn and the count checks
    // do need both pointers.
    pool = pools ? pools->Pool() : nullptr;
  }

  // The position is off the origin and otherwise arbitrary. A null result is recorded as a failure
  // but still returned, so a caller that goes on to use it relies on the template being there.
  Ember::GameObject* Spawn(const char* name) {
    Ember::GameObject* o = pools->Spawn(name, {1, 2, 3}, Ember::Quat::Identity());
    EXPECT_NE(o, nullptr);
    return o;
  }
  // Dereferences without a check, so the object must carry an FXUtils on its root, as the three
  // templates do.
  static FXUtils& Fx(Ember::GameObject* o) { return *o->GetComponent<FXUtils>(); }
  static Ember::GameObject* Child(Ember::GameObject* o, const char* name) { return o->Find(name); }
  // The child must exist and hold a ParticleSystem. Glow in the Spark template, for one, has none.
  static Ember::ParticleSystem& Particles(Ember::GameObject* o, const char* name) {
    return *o->Find(name)->GetComponent<Ember::ParticleSystem>();
  }
  // Playing as the designer sees it: the listed object shown and the listed emission on.
  static bool Shown(Ember::GameObject* spark) {
    // True needs both halves. A false answer would not tell which half is off, so the test of the
    // ending checks the two separately.
    return Child(spark, "Glow")->ActiveSelf() && Particles(spark, "Sparks").emission;
  }

  PoolManager* pools = nullptr;
  Ember::ObjectPool* pool = nullptr;  // the service's, for its counts
};

// In seconds the steps add up to 0.47 (28 frames), 0.53 (32), 0.72 (43) and 0.8 (48). The play
// ends at 0.5 s and the return is due about 0.25 s later, so the checks fall on either side of
// both deadlines.
TEST_F(FXUtilsTest, TheLifetimeEndsThePlayAndTheEffectGoesBackToThePoolAfterTheDelay) {
  Ember::GameObject* spark = Spawn("Spark");
  Frames(28);
  EXPECT_TRUE(Fx(spark).IsPlaying());
  EXPECT_TRUE(Shown(spark));

  Frames(4);  // past 0.5 s
  EXPECT_FALSE(Fx(spark).IsPlaying());
  EXPECT_FALSE(Child(spark, "Glow")->ActiveSelf());
  EXPECT_FALSE(Particles(spark, "Sparks").emission);
  EXPECT_TRUE(spark->ActiveSelf()) << "still out during the delay";
  EXPECT_EQ(pool->LiveCount("Spark"), 1);

  Frames(11);  // 0.72 s
  EXPECT_EQ(pool->LiveCount("Spark"), 1);
  // Going back to the pool shows in two ways: the idle count rises and the root object is switched
  // off, which ending the play alone did not do.
  Frames(5);  // 0.8 s
  EXPECT_EQ(pool->IdleCount("Spark"), 1);
  EXPECT_FALSE(spark->ActiveSelf());
}

TEST_F(FXUtilsTest, TheLifetimeFollowsTheTimeScale) {
  Ember::GameObject* spark = Spawn("Spark");
  engine.GetTime().SetTimeScale(0.5f);
  // At half speed 56 frames are 0.93 s of real time, so a lifetime counted in real time would
  // already be over. The 8 frames after them bring game time to 0.53 s.
  Frames(56);
  EXPECT_TRUE(Fx(spark).IsPlaying()) << "0.47 s of game time";
  Frames(8);
  EXPECT_FALSE(Fx(spark).IsPlaying());
  // With the scale at 0 the 120 frames are two real seconds but add no game time, so the 0.25 s
  // delay cannot run out.
  engine.GetTime().SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(pool->LiveCount("Spark"), 1) << "the return delay is game time too";
}

TEST_F(FXUtilsTest, AnEffectTakenAgainStartsOverAsAuthored) {
  Ember::GameObject* spark = Spawn("Spark");
  // 50 frames are 0.83 s, past the lifetime and the delay together (0.75 s).
  Frames(50);
  ASSERT_EQ(pool->IdleCount("Spark"), 1);

  Ember::GameObject* again = Spawn("Spark");
  // The same pointer proves a reuse. With a newly made object the checks below would hold without
  // testing the reset.
  ASSERT_EQ(again, spark);
  EXPECT_TRUE(Fx(again).IsPlaying());
  EXPECT_TRUE(Shown(again)) << "objects and emission are back on";
  // Read before any frame has run, so the timer must be cleared by the spawn and not by the first
  // update.
  EXPECT_EQ(Fx(again).autoDestroyTimer, 0.0f);
  Frames(28);
  EXPECT_TRUE(Shown(again)) << "a whole lifetime again, not what was left of the last";
  // 28 + 20 frames are 0.8 s, again past the 0.75 s at which the spark is due back.
  Frames(20);
  EXPECT_EQ(pool->IdleCount("Spark"), 1) << "and back in the pool after it";
}

TEST_F(FXUtilsTest, AutoEnableFiresOncePerLifeIncludingLivesAfterReuse) {
  Ember::GameObject* spark = Spawn("Late Spark");
  FXUtils& fx = Fx(spark);
  // 3 frames are 0.05 s and the 5 after them make 0.13 s, on either side of the 0.1 s start.
  Frames(3);
  EXPECT_FALSE(fx.IsPlaying());
  EXPECT_FALSE(Child(spark, "Glow")->ActiveSelf());
  Frames(5);  // past 0.1 s
  EXPECT_TRUE(fx.IsPlaying());
  EXPECT_TRUE(Child(spark, "Glow")->ActiveSelf());
  // The component clears its own authored flag after firing. A reused effect can play again only
  // if the next life sets the flag back, which the end of this test relies on.
  EXPECT_FALSE(fx.enableAutoEnable) << "switched off for the rest of this life";

  Frames(30);  // ended at 0.5 s with no delay: straight back
  ASSERT_EQ(pool->IdleCount("Late Spark"), 1);
  ASSERT_EQ(Spawn("Late Spark"), spark);
  // The reference fx is still good because the line above showed that the same object came back.
  EXPECT_FALSE(fx.IsPlaying()) << "quiet at the start, as authored";
  Frames(8);
  EXPECT_TRUE(fx.IsPlaying()) << "and plays again 0.1 s in";
}

// The test stands in for a projectile: it tells the effect the factors and applies them itself.
// Just Constant is listed in particleSystems, yet Curved and the switched-off Off must be restored
// too, so the undo has to reach child systems that are neither listed nor active.
TEST_F(FXUtilsTest, EndingUndoesTheProjectilesParticleScalingExceptCurves) {
  Ember::GameObject* hit = Spawn("Hit");
  FXUtils& fx = Fx(hit);
  // What a projectile does to its hit effect: scale 2, count 3, speed 4 on constants and ranges.
  fx.SetDynamicParticle(2, 3, 4);
  hit->GetTransform().SetLocalScale({2, 2, 2});
  Ember::ParticleSystem& constant = Particles(hit, "Constant");
  constant.SetSpeedMultiplier(4);
  constant.SetEmissionMultiplier(3);
  constant.SetBurstMultiplier(3);
  Ember::ParticleSystem& curved = Particles(hit, "Curved");
  curved.SetSpeedMultiplier(7);  // set by something else: a curve is never touched here
  curved.SetEmissionMultiplier(3);
  Ember::ParticleSystem& off = Particles(hit, "Off");
  off.SetEmissionMultiplier(3);
  off.SetBurstMultiplier(3);

  fx.DestroyFX();

  ExpectNear(hit->GetTransform().LocalScale(), {1, 1, 1});
  // Equal effective and authored values mean no factor is left. With the factor of 4 still on, the
  // start speed of 5 would count as 20.
  EXPECT_EQ(constant.EffectiveStartSpeed(), constant.startSpeed);
  EXPECT_EQ(constant.EffectiveEmissionRate(), constant.emissionRate);
  EXPECT_EQ(constant.EffectiveBurst(constant.bursts[0]), constant.bursts[0])
      << "restored although stopping the effect turned its emission off";
  EXPECT_FALSE(constant.emission);
  EXPECT_EQ(curved.SpeedMultiplier(), 7) << "a curved start speed is left as it is";
  EXPECT_EQ(curved.EmissionMultiplier(), 1) << "its constant emission rate is still restored";
  EXPECT_EQ(off.EmissionMultiplier(), 1) << "no system keeps a scaling for the next spawn";
  EXPECT_EQ(off.BurstMultiplier(), 1);
  EXPECT_EQ(fx.particleScaleMul, 1);
  EXPECT_EQ(fx.particleCountMul, 1);
  EXPECT_EQ(fx.particleSpeedMul, 1);

  // Captures from here on, so the warnings counted below belong to the second end alone.
  Ember::LogCapture log;
  fx.DestroyFX();  // a second end (its lifetime and a caller both ending it) undoes nothing more
  ExpectNear(hit->GetTransform().LocalScale(), {1, 1, 1});
  // No frame has been stepped: the Hit template sets no delay, so the effect went back within the
  // call.
  EXPECT_EQ(pool->IdleCount("Hit"), 1);
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning), 0) << "and returns nothing a second time";
}

// During the delay the effect has ended but is still out, which is when a second end could queue a
// second return. The test takes a logged warning as the sign of that.
TEST_F(FXUtilsTest, AnEffectEndedTwiceInOneLifeGoesBackOnceAndLivesAgain) {
  Ember::LogCapture log;
  Ember::GameObject* spark = Spawn("Spark");
  Frames(32);  // its lifetime ended it; the return is 0.25 s away
  ASSERT_FALSE(Fx(spark).IsPlaying());
  Fx(spark).DestroyFX();  // a caller ends it as well
  // 52 frames are 0.87 s, well past the return.
  Frames(20);
  EXPECT_EQ(pool->IdleCount("Spark"), 1);
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning), 0);

  // Whatever marks an effect as already ended must be cleared for the new life, or this spark
  // would never go back.
  ASSERT_EQ(Spawn("Spark"), spark);
  Frames(48);
  EXPECT_EQ(pool->IdleCount("Spark"), 1) << "the next life returns by itself again";
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning), 0);
}

// Unlike Hit, the Spark template does not set isDynamicParticle. The factors passed here match the
// scaling that was applied, so an undo would show: the emission multiplier would fall from 3 to 1
// and the scale from 2 to 1.
TEST_F(FXUtilsTest, AnEffectNobodyScaledKeepsItsMultipliers) {
  Ember::GameObject* spark = Spawn("Spark");
  Particles(spark, "Sparks").SetEmissionMultiplier(3);
  spark->GetTransform().SetLocalScale({2, 2, 2});
  Fx(spark).SetDynamicParticle(2, 3, 1);
  Fx(spark).DestroyFX();
  EXPECT_EQ(Particles(spark, "Sparks").EmissionMultiplier(), 3);
  ExpectNear(spark->GetTransform().LocalScale(), {2, 2, 2});
}

// The object is built by hand, so there is no pool to take it back. 12 frames are 0.2 s, inside
// the 0.25 s delay, and 18 are 0.3 s, past it.
TEST_F(FXUtilsTest, AnEffectNoPoolMadeIsDestroyedAfterTheDelay) {
  Ember::GameObject* o = Dormant("Loose");
  Ember::GameObject* glow = engine.CreateObject("Glow", o);
  auto* fx = o->AddComponent<FXUtils>();
  fx->gameObjects.emplace_back(glow);
  fx->autoDestroyDelay = 0.25f;
  Wake(o);
  // The Ref turns false when the object is destroyed. The plain pointers o and fx must not be used
  // after that.
  Ember::Ref<Ember::GameObject> ref(o);
  engine.DestroyImmediate(glow);  // a listed object that is gone is skipped
  fx->DestroyFX();
  EXPECT_FALSE(fx->IsPlaying());
  Frames(12);
  EXPECT_TRUE(ref);
  Frames(6);
  EXPECT_FALSE(ref);
}

// In the two rows without a change, shownAfter is the opposite of playing, because the mismatch
// set up by the test has to survive the write.
struct PlayingCase {
  const char* name;
  bool playing;
  bool write;
  bool shownAfter;  // the listed object's active flag and the listed emission afterwards
};

TEST_F(FXUtilsTest, WritingIsPlayingActsOnlyOnAChange) {
  const PlayingCase cases[] = {
      {.name = "true over true does nothing", .playing = true, .write = true, .shownAfter = false},
      {.name = "false over true stops", .playing = true, .write = false, .shownAfter = false},
      {.name = "true over false starts", .playing = false, .write = true, .shownAfter = true},
      {.name = "false over false does nothing", .playing = false, .write = false, .shownAfter = true},
  };
  for (const PlayingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Ember::GameObject* o = engine.CreateObject("Effect");
    Ember::GameObject* glow = engine.CreateObject("Glow", o);
    auto* ps = glow->AddComponent<Ember::ParticleSystem>();
    auto* fx = o->AddComponent<FXUtils>();
    fx->gameObjects.emplace_back(glow);
    fx->particleSystems.emplace_back(ps);
    // Written to the field directly, because SetIsPlaying would act on the listed objects. No
    // frame is stepped either, so what is checked comes from the one call below.
    fx->isPlaying = c.playing;
    // Arranged against the flag, so that a write that does nothing shows.
    glow->SetActive(!c.playing);
    ps->emission = !c.playing;
    fx->SetIsPlaying(c.write);
    EXPECT_EQ(fx->IsPlaying(), c.write);
    EXPECT_EQ(glow->ActiveSelf(), c.shownAfter);
    EXPECT_EQ(ps->emission, c.shownAfter);
  }
}

TEST_F(FXUtilsTest, PlayOncePlaysTheListedSystems) {
  Ember::GameObject* spark = Spawn("Spark");
  Ember::ParticleSystem& ps = Particles(spark, "Sparks");
  // Stopped and checked first, so that the last line can hold only because of PlayOnce.
  ps.Stop();
  ASSERT_FALSE(ps.IsPlaying());
  Fx(spark).PlayOnce();
  EXPECT_TRUE(ps.IsPlaying());
}

TEST_F(FXUtilsTest, RotationTurnsAboutTheObjectsOwnAxesInGameTime) {
  Ember::GameObject* o = Dormant("Spinner");
  auto* fx = o->AddComponent<FXUtils>();
  fx->enableRotation = true;
  fx->rotationSpeed = {0, 90, 0};
  Wake(o);
  // 60 frames at 90 degrees a second make 90 degrees. The 30 frames at time scale 0 would bring it
  // to 135 if the turn ran on real time.
  Frames(60);
  EXPECT_NEAR(o->GetTransform().LocalEulerAngles().y, 90, 0.1f);
  engine.GetTime().SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(o->GetTransform().LocalEulerAngles().y, 90, 0.1f);
}

// The curve gives 1 + 2t. A random start of 0.5, for example, shows curve(0.5) = 2 in Start, then
// curve(0.5 / 2) = 1.5 from the first update on.
TEST_F(FXUtilsTest, TheScaleCurveStartsAtTheUndividedTimerThenRunsOverItsDurationAndStops) {
  Ember::GameObject* o = Dormant("Pulse");
  auto* fx = o->AddComponent<FXUtils>();
  fx->enableScaleCurve = true;
  fx->scaleCurve = Ember::Curve::Linear(0, 1, 1, 3);
  fx->scaleCurveDuration = 2;
  fx->scaleCurveLoop = false;
  fx->scaleCurveRandomStartPos = true;
  // Added after the FXUtils so that its Start runs second and sees the scale already set.
  auto* probe = o->AddComponent<StartScaleProbe>();
  Wake(o);
  Frames(1, 0);  // Start, then a step of no time
  float start = fx->scaleCurveTimer;
  EXPECT_GE(start, 0.0f);
  EXPECT_LE(start, 1.0f);
  EXPECT_NEAR(probe->scale.x, 1 + 2 * start, 1e-4f) << "curve(timer), not curve(timer / 2)";
  EXPECT_NEAR(o->GetTransform().LocalScale().x, 1 + start, 1e-4f) << "from the first step on, curve(timer / 2)";

  // Drops the random start so that the frame counts below give known times.
  fx->scaleCurveTimer = 0;
  Frames(60);
  ExpectNear(o->GetTransform().LocalScale(), {2, 2, 2});  // curve(1 s / 2 s)
  Frames(70);
  EXPECT_FALSE(fx->enableScaleCurve) << "ran out without looping";
  // 130 frames are 2.17 s, yet the timer rests at exactly the duration, so the last scale is
  // curve(1) = 3 with no overshoot.
  EXPECT_EQ(fx->scaleCurveTimer, 2.0f);
  ExpectNear(o->GetTransform().LocalScale(), {3, 3, 3});
}

TEST_F(FXUtilsTest, ALoopingScaleCurveStartsOver) {
  Ember::GameObject* o = Dormant("Pulse");
  auto* fx = o->AddComponent<FXUtils>();
  fx->enableScaleCurve = true;
  fx->scaleCurve = Ember::Curve::Linear(0, 1, 1, 3);
  fx->scaleCurveDuration = 1;
  Wake(o);
  // 65 frames are 1.08 s, just past one round. The bound of 0.2 holds whether the timer restarts
  // at 0 or carries the rest over.
  Frames(65);
  EXPECT_TRUE(fx->enableScaleCurve);
  EXPECT_LT(fx->scaleCurveTimer, 0.2f);
}

// The three targets get different bases (0.5, 0.8 and 4), so a shared base would show. Half way
// through, the curve is 0.5 and the sprite must read 0.25; with the light's base it would be 2.
TEST_F(FXUtilsTest, TheAlphaCurveScalesEachTargetsOwnBase) {
  Ember::GameObject* o = Dormant("Glow");
  o->AddComponent<Ember::RectTransform>();
  auto* sprite = o->AddComponent<Ember::MeshRenderer>();
  sprite->SetAlpha(0.5f);
  auto* image = o->AddComponent<Ember::Image>();
  image->color = {0.1f, 0.2f, 0.3f, 0.8f};
  auto* light = o->AddComponent<Ember::Light>();
  light->intensity = 4;
  auto* fx = o->AddComponent<FXUtils>();
  fx->enableAlphaCurve = true;
  fx->alphaCurve = Ember::Curve::Linear(0, 1, 1, 0);
  fx->alphaCurveDuration = 1;
  fx->alphaCurveLoop = false;
  Wake(o);

  Frames(1, 0);  // the first-frame set-up shows curve(0) = 1
  EXPECT_FLOAT_EQ(sprite->Alpha(), 0.5f);
  EXPECT_FLOAT_EQ(image->color.a, 0.8f);
  EXPECT_FLOAT_EQ(light->intensity, 4);
  EXPECT_FLOAT_EQ(fx->alphaCurveOriginValue, 4) << "the base read last is the light's";

  Frames(30);
  EXPECT_NEAR(sprite->Alpha(), 0.25f, 1e-3f) << "the sprite's own base, not the light's";
  EXPECT_NEAR(image->color.a, 0.4f, 1e-3f);
  EXPECT_FLOAT_EQ(image->color.r, 0.1f);
  EXPECT_NEAR(light->intensity, 2, 1e-2f);

  // 70 frames are 1.17 s, past the duration, so the curve has switched itself off at curve(1) = 0.
  Frames(40);
  EXPECT_FALSE(fx->enableAlphaCurve);
  EXPECT_NEAR(image->color.a, 0, 1e-5f);

  // Reused: the curve starts over from the same bases, not from the faded values.
  o->SetActive(false);
  o->SetActive(true);
  // Waking sets the flag again and writes curve(0) = 1 times each base at once, with no frame in
  // between.
  EXPECT_TRUE(fx->enableAlphaCurve);
  EXPECT_FLOAT_EQ(image->color.a, 0.8f);
  EXPECT_FLOAT_EQ(light->intensity, 4);
}

TEST_F(FXUtilsTest, WithoutTheMultiplierTheAlphaCurveWritesItsValue) {
  Ember::GameObject* o = Dormant("Glow");
  auto* light = o->AddComponent<Ember::Light>();
  light->intensity = 4;
  auto* fx = o->AddComponent<FXUtils>();
  fx->enableAlphaCurve = true;
  fx->alphaCurve = Ember::Curve::Linear(0, 1, 1, 0);
  fx->alphaCurveDuration = 1;
  fx->alphaCurveMutiplier = false;
  Wake(o);
  Frames(30);
  // Half way the curve itself is 0.5. Multiplied by the light's base of 4 it would be 2.
  EXPECT_NEAR(light->intensity, 0.5f, 1e-2f);
}

}  // namespace
}  // namespace Vesmark
