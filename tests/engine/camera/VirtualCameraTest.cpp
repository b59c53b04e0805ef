/*
 * Checks how virtual cameras steer the one real camera, and how impulses shake it. The fixture
 * makes a tagged main camera and a target object; a test adds virtual cameras, changes priorities,
 * targets or impulses, runs frames and then reads where the main camera ended up. The frames
 * matter, because the main camera is moved while a frame runs and not at the moment a setting
 * changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/Impulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameras.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VecExpectations.h"

namespace Ember::Testing {
namespace {

class VirtualCameraTest : public EngineFixture {
 protected:
  // A constructor suffices because the base fixture, and with it the engine, is already built. The
  // tag makes this camera the one Camera::Main() prefers.
  VirtualCameraTest() {
    GameObject* o = engine.CreateObject("Main Camera");
    o->SetTag(kMainCameraTag);
    main = o->AddComponent<Camera>();
    target = engine.CreateObject("Player");
  }

  // The object is placed before the component is added, so the virtual camera never exists at the
  // default position.
  VirtualCamera* MakeVirtual(const std::string& name, int priority, Vec3 at) {
    GameObject* o = engine.CreateObject(name);
    o->GetTransform().SetPosition(at);
    auto* v = o->AddComponent<VirtualCamera>();
    v->priority = priority;
    return v;
  }
  Vec3 MainPosition() const { return main->GetTransform().Position(); }

  // Both objects belong to the engine, so these are plain pointers that nothing here deletes.
  Camera* main;
  GameObject* target;
};

TEST_F(VirtualCameraTest, HighestPriorityDrivesTheMainCamera) {
  VirtualCamera* wide = MakeVirtual("Wide", 10, {0, 50, 0});
  MakeVirtual("Close", 5, {0, 5, -5});
  Frames(1);
  EXPECT_TRUE(wide->IsLive());
  ExpectNear(MainPosition(), {0, 50, 0}, 1e-3f);

  // 20 now beats 10. One frame later the main camera is already at the new place: the switch is a
  // cut, not a blend.
  EXPECT_TRUE(VirtualCameras::SetPriority("Close", 20));
  Frames(1);
  EXPECT_EQ(VirtualCameras::Live()->CameraName(), "Close");
  ExpectNear(MainPosition(), {0, 5, -5}, 1e-3f);

  // A disabled camera drops out.
  VirtualCameras::Live()->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(VirtualCameras::Live(), wide);
  ExpectNear(MainPosition(), {0, 50, 0}, 1e-3f);
}

TEST_F(VirtualCameraTest, TiesGoToTheMostRecentlyActivated) {
  VirtualCamera* a = MakeVirtual("A", 10, {1, 0, 0});
  VirtualCamera* b = MakeVirtual("B", 10, {2, 0, 0});
  Frames(1);
  // Both have priority 10, and B was enabled after A. Activate("A") below makes A the newer one
  // and turns the tie around.
  EXPECT_EQ(VirtualCameras::Live(), b) << "enabled later";
  EXPECT_TRUE(VirtualCameras::Activate("A"));
  Frames(1);
  EXPECT_EQ(VirtualCameras::Live(), a);
  ExpectNear(MainPosition(), {1, 0, 0}, 1e-3f);
  // Activation does not beat priority.
  b->priority = 11;
  Frames(1);
  EXPECT_EQ(VirtualCameras::Live(), b);
  // Activating a switched-off camera switches it on.
  a->GetGameObject().SetActive(false);
  b->priority = 10;
  EXPECT_TRUE(VirtualCameras::Activate("A"));
  Frames(1);
  // It is the object that gets switched on, not just the component, since it was the object that
  // had been switched off.
  EXPECT_TRUE(a->GetGameObject().ActiveSelf());
  EXPECT_EQ(VirtualCameras::Live(), a);
}

TEST_F(VirtualCameraTest, ActivatingOneAndDeactivatingTheRestPicksItWhateverThePriorities) {
  VirtualCamera* high = MakeVirtual("Overview", 30, {0, 40, 0});
  VirtualCamera* low = MakeVirtual("Vehicle", 10, {0, 3, -6});
  VirtualCamera* mid = MakeVirtual("Aim", 20, {0, 2, 0});
  // A scene's camera set-up: the named one on, every other one off.
  for (VirtualCamera* v : {high, low, mid}) v->GetGameObject().SetActive(v == low);
  Frames(1);
  EXPECT_EQ(VirtualCameras::Live(), low);
  ExpectNear(MainPosition(), {0, 3, -6}, 1e-3f);
  // Switching by name later: the current one off, the new one on.
  low->GetGameObject().SetActive(false);
  mid->GetGameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(VirtualCameras::Live(), mid);
  ExpectNear(MainPosition(), {0, 2, 0}, 1e-3f);
  // With nothing live the main camera stays where it was last put.
  mid->GetGameObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(VirtualCameras::Live(), nullptr);
  ExpectNear(MainPosition(), {0, 2, 0}, 1e-3f);
}

TEST_F(VirtualCameraTest, UnknownNamesAreRefusedWithAWarning) {
  MakeVirtual("A", 10, {});
  LogCapture log;
  EXPECT_FALSE(VirtualCameras::Activate("Nope"));
  EXPECT_FALSE(VirtualCameras::SetPriority("Nope", 3));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("\"Nope\""));
}

TEST_F(VirtualCameraTest, RigidFollowKeepsTheOffsetAndLooksAtTheTarget) {
  VirtualCamera* v = MakeVirtual("Chase", 10, {});
  v->follow = target;
  v->lookAt = target;
  v->followOffset = {0, 10, -10};
  target->GetTransform().SetPosition({5, 0, 5});
  Frames(1);
  // Position is target plus offset: (5, 0, 5) + (0, 10, -10). The view direction is then the
  // reverse of the offset, normalised.
  ExpectNear(MainPosition(), {5, 10, -5}, 1e-3f);
  ExpectNear(main->GetTransform().Forward(), Vec3{0, -1, 1}.Normalized(), 1e-3f);
  target->GetTransform().SetPosition({-20, 0, 40});
  Frames(1);
  ExpectNear(MainPosition(), {-20, 10, 30}, 1e-3f);

  // In target space the offset turns with the target.
  v->offsetInTargetSpace = true;
  target->GetTransform().SetRotation(Quat::AngleAxis(180, Vec3::Up()));
  Frames(1);
  // Half a turn about the up axis makes the offset (0, 10, 10), which puts the camera at z = 40 +
  // 10.
  ExpectNear(MainPosition(), {-20, 10, 50}, 1e-3f);
}

TEST_F(VirtualCameraTest, DampingLagsBehindAndCatchesUp) {
  target->GetTransform().SetPosition({10, 0, 0});
  VirtualCamera* v = MakeVirtual("Soft", 10, {});
  v->follow = target;
  v->followOffset = {0, 0, 0};
  v->damping = 0.25f;
  Frames(1);
  // The first pose after enabling is taken at once, not swept in from where the object stood.
  ExpectNear(MainPosition(), {10, 0, 0}, 1e-3f);
  target->GetTransform().SetPosition({20, 0, 0});
  Frames(1);
  // The gap shrinks by exp(-dt / damping). One frame of 1/60 s with 0.25 closes about 6.4 % of the
  // 10 units, giving x of about 10.645.
  EXPECT_NEAR(MainPosition().x, 10 + 10 * (1 - std::exp(-(1 / 60.0f) / 0.25f)), 1e-3f);
  Seconds(0.25);
  // About 1 - 1/e of the gap is closed per damping time.
  EXPECT_NEAR(MainPosition().x, 10 + 10 * (1 - std::exp(-(0.25f + 1 / 60.0f) / 0.25f)), 0.01f);
  // After more than 13 damping times the remaining gap is far below the tolerance.
  Seconds(3);
  ExpectNear(MainPosition(), {20, 0, 0}, 1e-3f);
}

TEST_F(VirtualCameraTest, ShakeScalesWithGainAndZeroGainGivesNone) {
  VirtualCamera* v = MakeVirtual("Cam", 10, {0, 20, 0});
  auto* listener = v->GetGameObject().AddComponent<ImpulseListener>();
  auto* source = engine.CreateObject("Blast")->AddComponent<ImpulseSource>();
  source->amplitude = 1;
  source->duration = 1;

  listener->SetGain(0);
  Frames(1);
  source->GenerateImpulse(2);
  int frame = 0;
  // Compared exactly, since zero gain must leave no trace at all. Twenty frames at 60 per second
  // use only a third of the impulse's one second, so it is still strong enough for the gain checks
  // that follow.
  WatchFrames(20, [&] { EXPECT_EQ(MainPosition(), (Vec3{0, 20, 0})) << "frame " << frame++; });

  listener->SetGain(1);
  // Both offsets are read with no frame in between, so the impulse has the same age and only the
  // gain differs.
  const Vec3 unit = listener->Offset();
  listener->SetGain(2.5f);
  const Vec3 scaled = listener->Offset();
  EXPECT_GT(unit.Length(), 1e-3f);
  EXPECT_LE(unit.Length(), 2 * std::sqrt(3.0f)) << "never beyond amplitude * force per axis";
  ExpectNear(scaled, unit * 2.5f, 1e-5f);
  Frames(1);
  EXPECT_GT(Vec3::Distance(MainPosition(), {0, 20, 0}), 1e-4f);
  // Taking the offset away gives back the resting pose, so the shake is added on top and does not
  // build up in the virtual camera's own position.
  ExpectNear(MainPosition() - listener->Offset(), {0, 20, 0}, 1e-4f);

  // It fades out over the duration.
  Seconds(1);
  EXPECT_EQ(listener->Offset(), Vec3{});
  ExpectNear(MainPosition(), {0, 20, 0}, 1e-6f);
}

TEST_F(VirtualCameraTest, ListenersHearOnlyTheirChannels) {
  VirtualCamera* v = MakeVirtual("Cam", 10, {});
  auto* listener = v->GetGameObject().AddComponent<ImpulseListener>();
  listener->channels = {"explosions"};
  auto* footsteps = engine.CreateObject("Steps")->AddComponent<ImpulseSource>();
  footsteps->channel = "footsteps";
  footsteps->GenerateImpulse();
  Frames(1);
  // The listener names one channel, so an impulse sent on another is ignored completely, not just
  // weakened.
  EXPECT_EQ(listener->Offset(), Vec3{});
  auto* blast = engine.CreateObject("Blast")->AddComponent<ImpulseSource>();
  blast->channel = "explosions";
  blast->GenerateImpulse();
  Frames(1);
  EXPECT_GT(listener->Offset().Length(), 0);
}

TEST(ImpulsePattern, IsTheSameForTheSameImpulseAndStaysInRange) {
  for (float age = 0; age < 2; age += 0.013f) {
    Vec3 p = Impulses::Pattern(7, age, 20);
    EXPECT_EQ(p, Impulses::Pattern(7, age, 20));
    // Staying within 1 on each axis is what gives the limit of amplitude times force that the
    // shake test relies on.
    EXPECT_LE(std::abs(p.x), 1.0f);
    EXPECT_LE(std::abs(p.y), 1.0f);
    EXPECT_LE(std::abs(p.z), 1.0f);
  }
  EXPECT_NE(Impulses::Pattern(7, 0.3f, 20), Impulses::Pattern(8, 0.3f, 20));
  EXPECT_FLOAT_EQ(Impulses::Envelope(0, 1), 1);
  // These three values fit (1 - age / duration) squared: halfway through, 0.5 * 0.5 = 0.25, and
  // nothing is left at the end.
  EXPECT_FLOAT_EQ(Impulses::Envelope(0.5f, 1), 0.25f);
  EXPECT_FLOAT_EQ(Impulses::Envelope(1, 1), 0);
}

}  // namespace
}  // namespace Ember::Testing
