/*
 * Tests the particle system by stepping an engine frame by frame and counting or measuring the
 * live particles. The usual pattern is that MakeSystem returns a stopped, empty system, the test
 * sets its fields, starts it with Play or Emit, and lets time pass with Frames or Seconds. Counts
 * are predictable because particles outlive the test unless their lifetime is shortened. Two tests
 * outside the fixture cover reading values from JSON and the repeatability of a run under a fixed
 * seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/EngineFixture.h"

namespace Ember::Testing {
namespace {

// A system that emits nothing on its own until a test gives it a rate or bursts, with particles
// that outlive the test unless it says otherwise.
class ParticleSystemTest : public EngineFixture {
 protected:
  // Adding the component starts it playing by default, so it is stopped and emptied before the
  // fields are set. A test that wants emission gives it a rate or bursts and then calls Play
  // itself.
  ParticleSystem* MakeSystem(const char* name = "Sparks", GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->Stop(false, true);
    ps->emissionRate = 0;
    ps->startLifetime = 100;
    ps->duration = 5;
    return ps;
  }
};

TEST_F(ParticleSystemTest, CountsBurstsAndRateEmission) {
  ParticleSystem* ps = MakeSystem();
  ps->emissionRate = 10;
  ps->bursts = {{0, 30}, {0.5f, 5}};
  ps->Play();
  Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 30) << "the burst at 0 fires in the first step";
  Seconds(0.4);
  // Frames are 1/60 s: 25 of them make about 0.417 s, so the rate has given 4 whole particles, and
  // the burst at 0.5 s is still to come.
  EXPECT_EQ(ps->ParticleCount(), 34);
  Seconds(0.6);  // one second in all
  EXPECT_EQ(ps->ParticleCount(), 30 + 5 + 10);
}

TEST_F(ParticleSystemTest, LoopingRepeatsBurstsEveryCycle) {
  ParticleSystem* ps = MakeSystem();
  ps->duration = 1;
  ps->bursts = {{0.25f, 4}};
  ps->Play();
  Seconds(2.5);
  // The bursts fall at 0.25, 1.25 and 2.25 s, three times 4 particles; 2.5 s is two full cycles
  // and half of a third.
  EXPECT_EQ(ps->ParticleCount(), 12);
  EXPECT_TRUE(ps->IsEmitting());
  EXPECT_NEAR(ps->CycleTime(), 0.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, OneShotStopsEmittingThenStopsPlayingWhenItsParticlesDie) {
  ParticleSystem* ps = MakeSystem();
  ps->looping = false;
  ps->duration = 1;
  ps->emissionRate = 20;
  ps->startLifetime = 0.5f;
  ps->Play();
  Seconds(1.1);
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsPlaying()) << "its last particles are still alive";
  EXPECT_GT(ps->ParticleCount(), 0);
  // Emission ended at 1 s and a particle lives 0.5 s, so the last are gone by about 1.5 s; this
  // brings the clock to 1.6 s.
  Seconds(0.5);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem* ps = MakeSystem();
  ps->startLifetime = 0.5f;
  // MakeSystem left the system stopped: Emit works without Play, and the particles still age and
  // die.
  ps->Emit(10);
  Seconds(0.45);
  EXPECT_EQ(ps->ParticleCount(), 10);
  Seconds(0.1);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanMaxParticles) {
  ParticleSystem* ps = MakeSystem();
  ps->maxParticles = 25;
  ps->bursts = {{0, 20}};
  ps->emissionRate = 100;
  ps->Play();
  // Uncapped this would give 20 + 100 = 120 particles, and their long lifetime frees no places.
  Seconds(1);
  EXPECT_EQ(ps->ParticleCount(), 25);
}

TEST_F(ParticleSystemTest, MultipliersReplaceEachOtherInsteadOfCompounding) {
  ParticleSystem* ps = MakeSystem();
  ps->startSpeed = 4;
  ps->startSize = 0.5f;
  ps->emissionRate = 10;
  ps->bursts = {{0, 5}};
  // An effect scaled by every projectile that takes it from the pool: three uses, three scalings.
  for (int use = 0; use < 3; ++use) {
    // Each setter replaces the earlier factor. Compounding over three uses would give a speed
    // factor of 8 instead of 2.
    ps->SetSpeedMultiplier(2);
    ps->SetSizeMultiplier(3);
    ps->SetEmissionMultiplier(2);
    ps->SetBurstMultiplier(2);
  }
  EXPECT_EQ(ps->EffectiveStartSpeed(), ParticleValue(8));
  EXPECT_EQ(ps->startSpeed, ParticleValue(4)) << "the authored value stays as written";
  EXPECT_EQ(ps->EffectiveBurst(ps->bursts[0]), (ParticleBurst{0, 10}));
  ps->Play();
  Seconds(1);
  EXPECT_EQ(ps->ParticleCount(), 10 + 20);
  for (const Particle& p : ps->Particles()) {
    EXPECT_NEAR(p.velocity.Length(), 8, 1e-4f);
    EXPECT_FLOAT_EQ(p.size, 1.5f);
  }

  // Ending the effect puts the multipliers back to 1: the authored effect again, exactly.
  ps->SetSpeedMultiplier(1);
  ps->SetSizeMultiplier(1);
  ps->SetEmissionMultiplier(1);
  ps->SetBurstMultiplier(1);
  // Clearing matters here: without it the 30 particles of the first run, at speed 8, would be
  // counted and checked below.
  ps->Stop(true, true);
  ps->Play();
  Seconds(1);
  EXPECT_EQ(ps->ParticleCount(), 5 + 10);
  for (const Particle& p : ps->Particles()) EXPECT_NEAR(p.velocity.Length(), 4, 1e-4f);
}

TEST_F(ParticleSystemTest, BurstMultipliersCutEachEndToAWholeNumber) {
  ParticleSystem* ps = MakeSystem();
  struct Case {
    ParticleBurst authored;
    float multiplier;
    ParticleBurst expected;
  };
  // The float nearest one third lies slightly above it, so 3 and 9 come out as 1 and 3 and are not
  // cut to 0 and 2.
  const std::vector<Case> cases = {
      {.authored = {0, 7}, .multiplier = 0.5f, .expected = {0, 3}},        // 3.5 cuts to 3
      {.authored = {0, 3, 9}, .multiplier = 0.5f, .expected = {0, 1, 4}},  // 1.5 and 4.5
      {.authored = {0, 3, 9}, .multiplier = 1.0f / 3, .expected = {0, 1, 3}},
      {.authored = {0, 10}, .multiplier = -2, .expected = {0, 0}},             // never below zero
      {.authored = {1.5f, 2, 5}, .multiplier = 2, .expected = {1.5f, 4, 10}},  // the time is kept
  };
  for (const Case& c : cases) {
    ps->SetBurstMultiplier(c.multiplier);
    EXPECT_EQ(ps->EffectiveBurst(c.authored), c.expected)
        << c.authored.minCount << ".." << c.authored.maxCount << " x " << c.multiplier;
  }
}

TEST_F(ParticleSystemTest, RangedBurstsDrawACountWithinTheRange) {
  ParticleSystem* ps = MakeSystem();
  ps->duration = 0.05f;  // three frames: a frame never holds two cycle starts
  ps->bursts = {{0, 2, 4}};
  ps->maxParticles = 100000;
  ps->Play();
  std::vector<int> seen(5, 0);
  int bursts = 0;
  int before = ps->ParticleCount();
  // Particles outlive the watch and the cap is far off, so the rise in ParticleCount is what was
  // released since the last look.
  WatchFrames(180, [&] {
    const int released = ps->ParticleCount() - before;
    before = ps->ParticleCount();
    if (released == 0) return;
    ++bursts;
    EXPECT_GE(released, 2);
    EXPECT_LE(released, 4);
    // The EXPECT checks above do not stop the test, so this guard keeps a bad count from indexing
    // outside seen.
    if (released >= 2 && released <= 4) ++seen[static_cast<std::size_t>(released)];
  });
  // 180 frames at three per cycle make 60 cycles; rounding at the edges may add or lose one.
  EXPECT_NEAR(bursts, 60, 1);
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[3], 0);
  EXPECT_GT(seen[4], 0) << "the top of the range is included";
}

TEST_F(ParticleSystemTest, StartSpeedFormsAndCurvesAcrossTheCycle) {
  ParticleSystem* ps = MakeSystem();
  ps->startSpeed = ParticleValue::Range(2, 6);
  ps->Emit(200);
  float lo = 100, hi = 0;
  for (const Particle& p : ps->Particles()) {
    lo = std::min(lo, p.velocity.Length());
    hi = std::max(hi, p.velocity.Length());
  }
  EXPECT_GE(lo, 2 - 1e-4f);
  EXPECT_LE(hi, 6 + 1e-4f);
  // The two checks above would also hold if each draw gave 4, so the 200 draws must come close to
  // both ends.
  EXPECT_LT(lo, 2.5f);
  EXPECT_GT(hi, 5.5f);

  // A curve over the cycle: 0 at its start rising to 10 at its end (duration 5 s).
  ps->Clear();
  ps->startSpeed = ParticleValue::FromCurve(Curve::Linear(0, 0, 1, 1), 10);
  ps->Play();
  Seconds(2.5);
  ps->Emit(1);
  // 2.5 s of a 5 s cycle is fraction 0.5, and 0.5 x 10 = 5. Earlier particles were cleared and the
  // rate is 0, so back() is the one just emitted.
  EXPECT_NEAR(ps->Particles().back().velocity.Length(), 5, 0.05f);
  // A multiplier scales a curve through its multiplier.
  ps->SetSpeedMultiplier(2);
  EXPECT_FLOAT_EQ(ps->EffectiveStartSpeed().curveMultiplier, 20);
  EXPECT_FALSE(ps->startSpeed.IsConstantOrRange());
  EXPECT_TRUE(ParticleValue::Range(1, 2).IsConstantOrRange());
}

TEST_F(ParticleSystemTest, EmissionRateFollowsItsCurveOverTheCycle) {
  ParticleSystem* ps = MakeSystem();
  ps->duration = 1;
  // From 0 to 20 per second across the cycle: about 10 in the first second, none at its start.
  ps->emissionRate = ParticleValue::FromCurve(Curve::Linear(0, 0, 1, 1), 20);
  ps->Play();
  Seconds(0.2);
  // The rate is 20t, so the total by time t is 10 x t x t: 0.4 at 0.2 s and 10 at 1 s. Stepping
  // frame by frame can fall a little short, hence the allowance for 9.
  EXPECT_LE(ps->ParticleCount(), 1);
  Seconds(0.8);
  EXPECT_GE(ps->ParticleCount(), 9);
  EXPECT_LE(ps->ParticleCount(), 10);
}

TEST_F(ParticleSystemTest, EmissionOffKeepsTheCycleButReleasesNothing) {
  ParticleSystem* ps = MakeSystem();
  ps->duration = 1;
  ps->emissionRate = 10;
  ps->bursts = {{0.5f, 4}};
  ps->emission = false;
  ps->Play();
  Seconds(0.75);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_NEAR(ps->CycleTime(), 0.75f, 1e-3f);
  // What passed while emission was off is not made up: neither the burst at 0.5 nor the 7.5
  // particles' worth of rate appears later.
  ps->emission = true;
  Seconds(1);  // to 0.75 of the next cycle: 10 from the rate and the burst at 0.5
  EXPECT_EQ(ps->ParticleCount(), 10 + 4);
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesAndClearRemovesThem) {
  ParticleSystem* ps = MakeSystem();
  ps->emissionRate = 30;
  ps->Play();
  Seconds(1);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
  Seconds(1);
  EXPECT_EQ(ps->ParticleCount(), 30);
  ps->Clear();
  EXPECT_EQ(ps->ParticleCount(), 0);
  // Playing again starts a fresh cycle.
  ps->Play();
  Seconds(0.5);
  EXPECT_EQ(ps->ParticleCount(), 15);
}

TEST_F(ParticleSystemTest, ChildSystemsPlayAndStopWithTheirParent) {
  ParticleSystem* parent = MakeSystem("Explosion");
  ParticleSystem* smoke = MakeSystem("Smoke", &parent->GetGameObject());
  // This object has no particle system, so Play and Stop must search past it to reach the debris.
  GameObject* debrisHolder = engine.CreateObject("Bits", &smoke->GetGameObject());
  ParticleSystem* debris = MakeSystem("Debris", debrisHolder);
  smoke->emissionRate = 10;
  debris->bursts = {{0, 7}};
  parent->Play();
  EXPECT_TRUE(smoke->IsPlaying());
  EXPECT_TRUE(debris->IsPlaying());
  Seconds(1);
  EXPECT_EQ(smoke->ParticleCount(), 10);
  EXPECT_EQ(debris->ParticleCount(), 7);
  parent->Stop(true, true);
  EXPECT_FALSE(smoke->IsAlive());
  EXPECT_FALSE(debris->IsAlive());
  // Not with children: only the parent.
  parent->Play(false);
  EXPECT_FALSE(smoke->IsPlaying());
}

TEST_F(ParticleSystemTest, SimulatesInScaledTimeWithGravity) {
  ParticleSystem* ps = MakeSystem();
  ps->startSpeed = 0;
  ps->gravityModifier = 2;
  ps->Emit(1);
  engine.GetTime().SetTimeScale(0);
  Seconds(1);
  // At time scale 0 the simulation stands still, so a second of frames adds no speed.
  EXPECT_EQ(ps->Particles()[0].velocity, Vec3{});
  engine.GetTime().SetTimeScale(1);
  Seconds(0.5);
  EXPECT_NEAR(ps->Particles()[0].velocity.y, -ParticleSystem::kGravity * 2 * 0.5f, 1e-3f);
  EXPECT_LT(ps->Particles()[0].position.y, -2.0f);
}

TEST_F(ParticleSystemTest, ParticleSizeFollowsTheEmittersScale) {
  GameObject* effect = engine.CreateObject("Hit");
  effect->GetTransform().SetLocalScale({2, 2, 2});
  ParticleSystem* ps = MakeSystem("Sparks", effect);
  ps->startSize = 0.5f;
  ps->GetTransform().SetLocalScale({1, 3, 1});
  ps->SetSizeMultiplier(2);
  ps->Emit(1);
  // The world scale is (2, 6, 2) and the particle takes 6, the largest: 0.5 x 2 x 6 = 6.
  EXPECT_FLOAT_EQ(ps->Particles()[0].size, 0.5f * 2 * 6);
}

TEST_F(ParticleSystemTest, ConeShapeEmitsAroundTheObjectsForward) {
  ParticleSystem* ps = MakeSystem();
  ps->shape = ParticleShape::Cone;
  ps->coneAngle = 20;
  ps->GetTransform().SetEulerAngles({0, 90, 0});  // forward is +x
  ps->Emit(50);
  for (const Particle& p : ps->Particles()) {
    Vec3 d = p.velocity.Normalized();
    // For a unit direction, x is the cosine of its angle to +x, so a larger x means a narrower
    // angle. The extra half degree is slack for rounding.
    EXPECT_GE(d.x, std::cos(20.5f * kDeg2Rad));
  }
}

TEST_F(ParticleSystemTest, PlaysOnAwakeAndStopsWhenDisabled) {
  GameObject* o = engine.CreateObject("Muzzle");
  auto* ps = o->AddComponent<ParticleSystem>();  // plays on awake by default
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(engine.GetModule<RenderWorld>().ParticleSystems().Count(), 1);
  Seconds(1);
  EXPECT_GT(ps->ParticleCount(), 0);
  o->SetActive(false);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(engine.GetModule<RenderWorld>().ParticleSystems().Count(), 0);
}

TEST(ParticleValueContent, ReadsEachFormAndEvaluatesIt) {
  struct Case {
    const char* text;
    ParticleValueMode mode;
    float atStart;  // cycle fraction 0, random 0
    float atEnd;    // cycle fraction 1, random 1
  };
  const std::vector<Case> cases = {
      {.text = "5", .mode = ParticleValueMode::Constant, .atStart = 5, .atEnd = 5},
      {.text = "[2, 8]", .mode = ParticleValueMode::TwoConstants, .atStart = 2, .atEnd = 8},
      {.text = R"({"curve": {"keys": [[0, 1], [1, 0]]}, "multiplier": 10})",
       .mode = ParticleValueMode::Curve,
       .atStart = 10,
       .atEnd = 0},
      {.text = R"({"curve": {"keys": [[0, 0], [1, 3]]}})", .mode = ParticleValueMode::Curve, .atStart = 0, .atEnd = 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParticleValue v = nlohmann::json::parse(c.text).get<ParticleValue>();
    EXPECT_EQ(v.mode, c.mode);
    EXPECT_FLOAT_EQ(v.Evaluate(0, 0), c.atStart);
    EXPECT_FLOAT_EQ(v.Evaluate(1, 1), c.atEnd);
    // Scaling must work on each form: a constant, both ends of a range, and a curve through its
    // multiplier.
    EXPECT_FLOAT_EQ(v.Scaled(2).Evaluate(1, 1), 2 * c.atEnd);
  }
}

TEST(ParticleSystemReplay, SameSeedGivesTheSameParticles) {
  auto run = [] {
    Engine engine(EngineOptions{.seed = 42});
    auto* ps = engine.CreateObject("Sparks")->AddComponent<ParticleSystem>();
    ps->shape = ParticleShape::Sphere;
    RunFrames(engine, 30);
    std::vector<Vec3> positions;
    // The engine and its particles end with this call, so the positions are copied out.
    for (const Particle& p : ps->Particles()) positions.push_back(p.position);
    return positions;
  };
  std::vector<Vec3> first = run();
  // Two empty runs would match too, so there must be something to compare.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace Ember::Testing
