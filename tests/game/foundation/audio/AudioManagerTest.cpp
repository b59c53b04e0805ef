// The audio service: its pool, the sound switch, the mixer setters and its life per scene.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/Scene.h"
#include "tests/game/foundation/audio/AudioServiceFixture.h"

namespace Vesmark::AudioTest {
namespace {

// Drives the audio service through plays, releases, switches and scene changes, and watches it by
// counting the children of its Playing and Idle objects, reading mixer parameters and mixing
// samples. The fixture's Manager() makes the service if none is registered, so checks that none
// exists must come before it. A play returns a handle that turns false once its unit is released,
// and the tests step time forward to reach that point. The mixer belongs to the engine, so its
// values outlive a scene change while the service's own fields do not.
class AudioManagerTest : public AudioServiceFixture {};

TEST_F(AudioManagerTest, MadeFromItsTemplateWithPlayingAndIdleAndRegisteredInTheActiveScene) {
  // Registered only looks, whereas Instance creates on demand, so this check must come first.
  EXPECT_EQ(AudioManager::Registered(), nullptr);
  AudioManager* made = AudioManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGameObject().Name(), "SYS Audio Manager");
  EXPECT_FALSE(made->GetGameObject().IsKeptAcrossLoads());
  EXPECT_EQ(made->PlayingArea(), made->GetGameObject().Find("Playing"));
  EXPECT_EQ(made->IdleArea(), made->GetGameObject().Find("Idle"));
  EXPECT_EQ(made->poolSizeMax, 20);
  EXPECT_EQ(AudioManager::Instance(), made);
  EXPECT_EQ(Idle(), 0) << "no unit is made in advance";
}

TEST_F(AudioManagerTest, PlayTakesAUnitUnderPlayingAtThePositionWithTheVolume) {
  // The sound's own volume is left at its default of 1, so the source ends up with exactly the 0.5
  // passed here.
  AudioUnitHandle unit = Manager().Play(FlatSound(0.5), Ember::Vec3{1, 2, 3}, 0.5f);
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->GetGameObject().Parent(), Manager().PlayingArea());
  EXPECT_TRUE(unit->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(unit->Position(), (Ember::Vec3{1, 2, 3}));
  EXPECT_TRUE(unit.IsPlaying());
  EXPECT_FLOAT_EQ(unit->Source().volume, 0.5f);
  EXPECT_EQ(unit->Source().outputGroup, "SFX");
  EXPECT_EQ(Playing(), 1);
}

TEST_F(AudioManagerTest, AnAssetPlaysItselfThroughTheServiceMadeOnFirstUse) {
  auto sound = FlatSound(0.5);
  // Nothing has called Manager() yet, so it is this play that brings the service into being.
  AudioUnitHandle atOrigin = sound->Play();
  ASSERT_TRUE(atOrigin);
  EXPECT_NE(AudioManager::Registered(), nullptr);
  EXPECT_EQ(atOrigin->Position(), (Ember::Vec3{0, 0, 0}));
  AudioUnitHandle placed = sound->Play(Ember::Vec3{4, 0, 2}, 0.25f);
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->Position(), (Ember::Vec3{4, 0, 2}));
  EXPECT_FLOAT_EQ(placed->Source().volume, 0.25f);
  EXPECT_EQ(Playing(), 2);
}

TEST_F(AudioManagerTest, WithSoundOffOrWithoutASoundNothingIsTaken) {
  Manager().SetEnabled(false);
  EXPECT_FALSE(Manager().Play(FlatSound(0.5)));
  // Switched on again so that each refusal below is due to its own argument and not to the switch.
  Manager().SetEnabled(true);
  EXPECT_FALSE(Manager().Play(std::shared_ptr<const AudioData>()));
  EXPECT_FALSE(Manager().Play(std::make_shared<AudioData>())) << "a sound with no clip";
  EXPECT_FALSE(Manager().Play("no such sound"));
  EXPECT_EQ(Playing(), 0);
  EXPECT_EQ(Idle(), 0);
}

TEST_F(AudioManagerTest, TwentyFiveSoundsEndingTogetherLeaveTwentyIdleUnits) {
  auto sound = FlatSound(0.2);
  std::vector<AudioUnitHandle> units;
  for (int i = 0; i < 25; ++i) units.push_back(Manager().Play(sound));
  EXPECT_EQ(Playing(), 25) << "no bound on units in use";
  Seconds(0.3);
  for (const auto& u : units) EXPECT_FALSE(u);
  // IdleCount is the service's own tally and Idle() counts the objects in the hierarchy; the two
  // must agree, or the pool has lost track of a unit.
  EXPECT_EQ(Manager().IdleCount(), 20);
  EXPECT_EQ(Idle(), 20);
  EXPECT_EQ(Playing(), 0) << "the other five are destroyed";

  // The next play reuses the most recently released idle unit instead of making one.
  AudioUnit* last = Manager().IdleArea()->Child(19)->GetComponent<AudioUnit>();
  AudioUnitHandle again = Manager().Play(sound);
  EXPECT_EQ(again.Get(), last);
  EXPECT_EQ(Idle(), 19);
}

TEST_F(AudioManagerTest, WithoutPoolingEveryReleaseDestroysItsUnit) {
  Manager().enablePooling = false;
  AudioUnitHandle a = Manager().Play(FlatSound(0.1));
  AudioUnitHandle b = Manager().Play(FlatSound(0.1));
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.Get(), b.Get());
  Seconds(0.2);
  EXPECT_EQ(Manager().IdleCount(), 0);
  EXPECT_EQ(Playing() + Idle(), 0);
}

TEST_F(AudioManagerTest, TheMixerSettersWriteTheirDecibels) {
  struct Case {
    float volume;
    float musicDb;
    float envDb;
  };
  // The scale is linear in decibels from the floor to 0: a volume of 0.5 gives -80 * 0.5 = -40, or
  // -35 for the environment with its floor of -70. Volumes outside 0 to 1 write the nearest end.
  for (const Case c : {Case{.volume = 0, .musicDb = -80, .envDb = -70},
                       Case{.volume = 0.5f, .musicDb = -40, .envDb = -35}, Case{.volume = 1, .musicDb = 0, .envDb = 0},
                       Case{.volume = 2, .musicDb = 0, .envDb = 0}, Case{.volume = -1, .musicDb = -80, .envDb = -70}}) {
    SCOPED_TRACE(c.volume);
    Manager().SetMusicVolume(c.volume);
    Manager().SetSfxVolume(c.volume);
    Manager().SetEnvVolume(c.volume);
    EXPECT_FLOAT_EQ(Db("Music Volume"), c.musicDb);
    EXPECT_FLOAT_EQ(Db("Overlay Music Volume"), c.musicDb);
    EXPECT_FLOAT_EQ(Db("Sound FX Volume"), c.musicDb);
    EXPECT_FLOAT_EQ(Db("UI Volume"), c.musicDb);
    EXPECT_FLOAT_EQ(Db("Env Volume"), c.envDb);
    // The getter returns the value as it was passed, so after 2 it reads 2 although the mixer was
    // given 0 dB.
    EXPECT_FLOAT_EQ(Manager().MusicVolume(), c.volume);
    EXPECT_FLOAT_EQ(Manager().EnvVolume(), c.volume);
  }
}

// Two units sum in the engine's mixer, and the effects volume scales them through its group.
TEST_F(AudioManagerTest, UnitsAreMixedThroughTheirGroup) {
  Manager().Play(FlatSound(1.0, 0.25f));
  Manager().Play(FlatSound(1.0, 0.125f));
  // Room for 512 stereo frames, left and right samples alternating, so out[0] and out[1] are the
  // two channels of the first frame.
  std::vector<float> out(2 * 512);
  mixer.Mix(out.data(), 512);
  EXPECT_NEAR(out[0], 0.375f, 1e-5);
  EXPECT_NEAR(out[1], 0.375f, 1e-5);

  Manager().SetSfxVolume(0.75f);  // -20 dB: a tenth
  mixer.Mix(out.data(), 512);
  // This is the left sample of the last frame, so the check holds even if the new gain takes part
  // of the block to arrive. The expected level is 0.375 * 0.1.
  EXPECT_NEAR(out[2 * 511], 0.0375f, 1e-5);
  Manager().SetMusicVolume(0);  // another group: no change
  mixer.Mix(out.data(), 512);
  EXPECT_NEAR(out[2 * 511], 0.0375f, 1e-5);
}

TEST_F(AudioManagerTest, AfterASceneLoadANewServiceIsMadeEnabledWhileTheMixerKeepsItsValues) {
  Ember::Ref<AudioManager> first = AudioManager::Instance();
  AudioUnitHandle looping;
  {
    auto sound = FlatSound(0.5);
    // A looping sound does not end by itself, so the handle can only turn false through the scene
    // change.
    sound->loop = true;
    looping = first->Play(sound);
  }
  first->SetMusicVolume(0.5f);
  first->SetSfxVolume(0);
  first->SetEnabled(false);  // the sound switch off

  ReplaceScene();
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_FALSE(looping);
  // Asked before Instance below, which would register a new service and hide a stale one.
  EXPECT_EQ(AudioManager::Registered(), nullptr);
  EXPECT_EQ(mixer.ActiveSourceCount(), 0);

  AudioManager* second = AudioManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(engine.ActiveScene().Find("SYS Audio Manager"), &second->GetGameObject());
  EXPECT_TRUE(second->Enabled());
  // Field and mixer now differ: the new service reports 1 while the mixer still holds the -40 dB
  // written from 0.5 by the first.
  EXPECT_FLOAT_EQ(second->MusicVolume(), 1) << "fields start as the template gives them";
  EXPECT_FLOAT_EQ(Db("Music Volume"), -40);
  EXPECT_FLOAT_EQ(Db("Overlay Music Volume"), -40);
  EXPECT_FLOAT_EQ(Db("Sound FX Volume"), -80);
  // The off switch went with the first service, so a unit is given out even though the effects
  // group is still at -80 dB.
  EXPECT_TRUE(second->Play(FlatSound(0.5)));
}

TEST_F(AudioManagerTest, TheLatestCreatedServiceRegistersItself) {
  AudioManager* first = AudioManager::Instance();
  Ember::GameObject* copy = engine.GetResources().Instantiate("SYS Audio Manager");
  ASSERT_NE(copy, nullptr);
  // The newer copy takes over the registration, rather than giving way to the one that already
  // exists.
  EXPECT_EQ(AudioManager::Instance(), copy->GetComponent<AudioManager>());
  EXPECT_NE(AudioManager::Instance(), first);
}

TEST_F(AudioManagerTest, QueuedPlaysWaitTheirGapAndTheQueueAdmitsOneMoreThanItsLength) {
  Manager().playQueueGap = 0.1f;
  Manager().playQueueMaxLength = 1;
  auto sound = FlatSound(1.0);
  // With a limit of 1, a play is admitted while no more than one is waiting. The first finds 0 and
  // the second 1; the third and fourth find 2 and are dropped.
  for (int i = 0; i < 4; ++i) Manager().PlayQueued(Ember::Vec3{1, 2, 9}, sound, 0.5f);
  EXPECT_EQ(Manager().QueuedCount(), 2u);
  Frames(5);
  EXPECT_EQ(Playing(), 0);
  Frames(2);  // 0.1 s
  ASSERT_EQ(Playing(), 1);
  AudioUnit* unit = Manager().PlayingArea()->Child(0)->GetComponent<AudioUnit>();
  // A queued play keeps only x and y of its position, so the 9 given for z becomes 0.
  EXPECT_EQ(unit->Position(), (Ember::Vec3{1, 2, 0}));
  EXPECT_FLOAT_EQ(unit->Volume(), 0.5f);
  Seconds(0.1);
  // The sound lasts 1 s, so the first unit is still playing when the second starts one gap later.
  EXPECT_EQ(Playing(), 2);
  EXPECT_EQ(Manager().QueuedCount(), 0u);
}

TEST_F(AudioManagerTest, ShippedSoundsPlayByNameThroughTheCategory) {
  // Capturing starts before the service is made, so messages from loading the category and its
  // sounds are counted too.
  Ember::LogCapture log;
  const AudioDataCategory* sounds = Manager().Category();
  ASSERT_NE(sounds, nullptr);
  AudioUnitHandle click = Manager().Play("ui_click");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->Source().outputGroup, "UI");
  EXPECT_EQ(click->Source().Clip()->Name(), "ui_click");
  AudioUnitHandle music = Manager().Play("music_battle");
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->Source().loop);
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning) + log.Count(Ember::LogLevel::Error), 0);
}

}  // namespace
}  // namespace Vesmark::AudioTest
