#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "tests/engine/EngineFixture.h"

namespace Ember::Testing {
namespace {

// A system that emits nothing on its own until a test gives it a rate or bursts, with particles
// that outlive the test unless it says otherwise.
class ParticleSystemTest : public EngineFixture {
 protected:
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
  Seconds(0.5);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem* ps = MakeSystem();
  ps->startLifetime = 0.5f;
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
  Seconds(1);
  EXPECT_EQ(ps->ParticleCount(), 25);
}

TEST_F(ParticleSystemTest, MultipliersReplaceEachOtherInsteadOfCompounding) {
  ParticleSystem* ps = MakeSystem();
  ps->startSpeed = 4;
  ps->startSize = 0.5f;
  ps->emissionRate = 10;
  for (int i = 0; i < 3; ++i) {
    // Game code that re-applies its slow-motion factor every frame.
    ps->SetSpeedMultiplier(2);
    ps->SetSizeMultiplier(3);
    ps->SetEmissionMultiplier(2);
  }
  EXPECT_FLOAT_EQ(ps->EffectiveStartSpeed(), 8);
  EXPECT_EQ(ps->startSpeed, 4) << "the authored value stays as written";
  ps->Play();
  Seconds(1);
  EXPECT_EQ(ps->ParticleCount(), 20);
  for (const Particle& p : ps->Particles()) {
    EXPECT_NEAR(p.velocity.Length(), 8, 1e-4f);
    EXPECT_FLOAT_EQ(p.size, 1.5f);
  }
  ps->SetEmissionMultiplier(1);
  Seconds(1);
  EXPECT_EQ(ps->ParticleCount(), 30);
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
  EXPECT_EQ(ps->Particles()[0].velocity, Vec3{});
  engine.GetTime().SetTimeScale(1);
  Seconds(0.5);
  EXPECT_NEAR(ps->Particles()[0].velocity.y, -ParticleSystem::kGravity * 2 * 0.5f, 1e-3f);
  EXPECT_LT(ps->Particles()[0].position.y, -2.0f);
}

TEST_F(ParticleSystemTest, ConeShapeEmitsAroundTheObjectsForward) {
  ParticleSystem* ps = MakeSystem();
  ps->shape = ParticleShape::Cone;
  ps->coneAngle = 20;
  ps->GetTransform().SetEulerAngles({0, 90, 0});  // forward is +x
  ps->Emit(50);
  for (const Particle& p : ps->Particles()) {
    Vec3 d = p.velocity.Normalized();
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

TEST(ParticleSystemReplay, SameSeedGivesTheSameParticles) {
  auto run = [] {
    Engine engine(EngineOptions{.seed = 42});
    auto* ps = engine.CreateObject("Sparks")->AddComponent<ParticleSystem>();
    ps->shape = ParticleShape::Sphere;
    for (int i = 0; i < 30; ++i) engine.Tick(kFrame);
    std::vector<Vec3> positions;
    for (const Particle& p : ps->Particles()) positions.push_back(p.position);
    return positions;
  };
  std::vector<Vec3> first = run();
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace Ember::Testing
