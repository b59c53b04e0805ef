// One play of a pooled unit: when it is released, its fades, and what a stale handle may do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/game/foundation/audio/AudioServiceFixture.h"

namespace Vesmark::AudioTest {
namespace {

// Adds nothing of its own: the engine, the manager, the flat test clips and the frame stepping
// used below are all inherited, so each test needs only a sound and a handle.
class AudioUnitTest : public AudioServiceFixture {};

// Released at delay + clip length / pitch of scaled time: a slowed sound is heard to its end, and
// slow motion stretches the release with it.
TEST_F(AudioUnitTest, ReleasedAfterTheDelayPlusTheClipLengthOverThePitchInScaledTime) {
  struct Case {
    float timeScale;
    float pitch;
    float delay;
  };
  const double clipSeconds = 0.6;
  for (const Case c :
       {Case{.timeScale = 1, .pitch = 1, .delay = 0}, Case{.timeScale = 1, .pitch = 2, .delay = 0},
        Case{.timeScale = 1, .pitch = 0.5f, .delay = 0}, Case{.timeScale = 0.5f, .pitch = 1, .delay = 0},
        Case{.timeScale = 0.5f, .pitch = 0.5f, .delay = 0.1f}, Case{.timeScale = 0.5f, .pitch = 2, .delay = 0},
        Case{.timeScale = 1, .pitch = 2, .delay = 0.25f}}) {
    SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale << ", pitch " << c.pitch << ", delay " << c.delay);
    // Set anew for each case, because all cases share one engine and the scale of the previous
    // case would otherwise carry over.
    engine.GetTime().SetTimeScale(c.timeScale);
    auto sound = FlatSound(clipSeconds);
    sound->pitch = c.pitch;
    // Both members get the same value, so the delay of this play can be checked exactly.
    sound->delay = {c.delay, c.delay};
    AudioUnitHandle unit = Manager().Play(sound);
    ASSERT_TRUE(unit);
    EXPECT_FLOAT_EQ(unit->Source().pitch, c.pitch);
    EXPECT_FLOAT_EQ(unit->curDelay, c.delay);

    // Starts negative, so the check for a positive time below also fails if no playing time was
    // ever recorded.
    double heardUntil = -1;
    // The delay is not divided by the pitch, but both parts are divided by the time scale. With
    // scale 0.5, pitch 0.5 and delay 0.1 this gives (0.1 + 0.6 / 0.5) / 0.5 = 2.6 real seconds.
    const double expected = (c.delay + clipSeconds / c.pitch) / c.timeScale;
    const double released = SecondsUntilReleased(unit, &heardUntil);
    // The release may come up to one frame late, since time advances in whole frames, but never
    // early, which would cut off the end of the clip. The 1e-6 absorbs rounding in the summed
    // frame times.
    EXPECT_GE(released, expected - 1e-6);
    EXPECT_LE(released, expected + kFrame + 1e-6);
    // At normal speed the clip ends on its own (not cut off by the release) and the unit is
    // released within a frame of that.
    if (c.timeScale == 1) {
      EXPECT_GT(heardUntil, 0);
      EXPECT_LE(released - heardUntil, kFrame + 1e-6);
    }
  }
}

// The second Play comes 0.3 s into a 0.5 s clip. If the old release time were kept, only 0.2 s
// would remain; the full 0.5 s shows that the timer starts over along with the sound.
TEST_F(AudioUnitTest, PlayingAgainRestartsTheSoundAndItsRelease) {
  AudioUnitHandle unit = Manager().Play(FlatSound(0.5));
  Seconds(0.3);
  unit->Play();
  EXPECT_NEAR(SecondsUntilReleased(unit), 0.5, kFrame + 1e-6);
}

TEST_F(AudioUnitTest, ALoopingSoundIsNeverReleasedOnItsOwn) {
  auto sound = FlatSound(0.2);
  sound->loop = true;
  AudioUnitHandle unit = Manager().Play(sound);
  // Ten times the clip length, so a release timed by the clip would have happened long before the
  // check.
  Seconds(2);
  ASSERT_TRUE(unit);
  EXPECT_TRUE(unit.IsPlaying());
  unit.Stop();  // no fade-out: at once
  EXPECT_FALSE(unit);
  EXPECT_EQ(Idle(), 1);
}

TEST_F(AudioUnitTest, AFadeInStartsSilentAndRisesLinearlyToFullVolume) {
  auto sound = FlatSound(3);
  sound->volume = 0.8f;
  // The first number is the fade-in time and the second the fade-out time, both in seconds.
  sound->fade = {0.5f, 0};
  AudioUnitHandle unit = Manager().Play(sound);
  ASSERT_TRUE(unit);
  Ember::AudioSource& source = unit->Source();
  // Read before any frame has run: Play itself has to silence the source, or the sound would start
  // at full volume until the first update.
  EXPECT_FLOAT_EQ(source.volume, 0);
  int frame = 0;
  WatchFrames(40, [&] {
    ++frame;
    // The fade multiplies the sound's own volume of 0.8. At 60 frames a second, frame 15 is at
    // 0.25 s, half of the fade, so 0.4 is expected; from frame 30 on the minimum holds the value
    // at 0.8. Watching 40 frames covers both the rise and the level part.
    const float expected = 0.8f * std::min(1.0f, static_cast<float>(frame * kFrame / 0.5));
    EXPECT_NEAR(source.volume, expected, 1e-4) << "frame " << frame;
  });
  // The last step lands exactly on full volume.
  EXPECT_FLOAT_EQ(source.volume, 0.8f);
  EXPECT_FLOAT_EQ(unit->fadeVolumeMultiplier, 1);
}

TEST_F(AudioUnitTest, StoppingWithAFadeOutFadesOverItsTimeThenReleases) {
  auto sound = FlatSound(0.5);
  // A looping clip does not end by itself, so the release at the end of this test can only come
  // from Stop and its fade.
  sound->loop = true;
  sound->fade = {0, 0.3f};
  AudioUnitHandle unit = Manager().Play(sound);
  Frames(10);
  ASSERT_FLOAT_EQ(unit->Source().volume, 1);
  unit.Stop();
  // With a fade-out set, Stop only begins the fade, and the handle stays valid until it is over.
  // Without one, as in the looping test above, the handle is empty right after Stop.
  ASSERT_TRUE(unit) << "the fade-out completes the stop";
  EXPECT_TRUE(unit->isFadingOut);
  Frames(9);  // 0.15 s
  ASSERT_TRUE(unit);
  // Nine frames are half of the 0.3 s fade, so half of the volume is left, and the other 0.15 s is
  // what the release below still has to wait for.
  EXPECT_NEAR(unit->Source().volume, 0.5f, 1e-3);
  const double rest = SecondsUntilReleased(unit);
  EXPECT_NEAR(rest, 0.15, kFrame + 1e-6);
  EXPECT_EQ(Idle(), 1);
}

// Nobody calls Stop here: the fade has to begin by itself at 1.0 - 0.3 = 0.7 s, so that it ends
// with the clip. The first look at 0.5 s is before that point, the second at 0.85 s is about
// halfway through the fade.
TEST_F(AudioUnitTest, AOneShotFadesOutOverTheEndOfItsClip) {
  auto sound = FlatSound(1.0);
  sound->fade = {0, 0.3f};
  AudioUnitHandle unit = Manager().Play(sound);
  Seconds(0.5);
  ASSERT_TRUE(unit);
  EXPECT_FLOAT_EQ(unit->Source().volume, 1);
  EXPECT_FALSE(unit->isFadingOut);
  Seconds(0.35);
  ASSERT_TRUE(unit);
  EXPECT_TRUE(unit->isFadingOut);
  EXPECT_LT(unit->Source().volume, 0.9f);
  EXPECT_GT(unit->Source().volume, 0.0f);
}

TEST_F(AudioUnitTest, AStaleHandleCannotStopTheSoundThatReusesItsUnit) {
  AudioUnitHandle first = Manager().Play(FlatSound(0.1));
  ASSERT_TRUE(first);
  // The raw pointer is kept only to compare addresses later, because the handle gives null once
  // its play is over.
  AudioUnit* unit = first.Get();
  Seconds(0.2);
  EXPECT_FALSE(first);
  EXPECT_FALSE(first.IsPlaying());

  auto loop = FlatSound(0.5);
  loop->loop = true;
  AudioUnitHandle second = Manager().Play(loop);
  ASSERT_EQ(second.Get(), unit) << "the pool hands out the released unit again";
  // Both handles were made for the same unit, so a Stop that went by the address alone would
  // silence the loop that now plays on it.
  first.Stop();
  EXPECT_TRUE(second);
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_EQ(first.Get(), nullptr);
  // A few frames more, so that a stop which takes effect only in an update would show as well.
  Frames(3);
  EXPECT_TRUE(second.IsPlaying());
}

TEST_F(AudioUnitTest, ReleaseResetsTheUnitForItsNextSound) {
  auto sound = FlatSound(0.2);
  sound->volume = 0.5f;
  sound->pitch = 1.5f;
  // The values set here and below differ from the defaults, so that each reset checked after the
  // release has something to undo.
  sound->fade = {0.1f, 0.1f};
  Ember::GameObject* followed = engine.CreateObject("Followed");
  followed->GetTransform().SetPosition({3, 4, 5});
  AudioUnitHandle handle = Manager().Play(sound, 0.5f);
  AudioUnit* unit = handle.Get();
  unit->SetTarget(followed);
  unit->SetPitch(2);
  Frames(1);
  EXPECT_EQ(unit->Position(), (Ember::Vec3{3, 4, 5}));
  // The pitch set on the unit multiplies the pitch of the sound: 2 * 1.5 = 3.
  EXPECT_FLOAT_EQ(unit->Source().pitch, 3.0f);
  unit->Stop();  // starts the fade-out
  Frames(1);
  ASSERT_TRUE(handle);
  // One frame into the fade-out the timer has to be running, or the later check that it returns to
  // zero would prove nothing.
  ASSERT_GT(unit->fadingOutTimer, 0);
  // Called directly to release the unit in the middle of its fade, when the most state is left to
  // clear.
  unit->OnAudioFinishPlaying();
  EXPECT_FALSE(handle);
  EXPECT_EQ(unit->Target(), nullptr);
  EXPECT_EQ(unit->id, -1);
  EXPECT_FALSE(unit->isFadingOut);
  for (float v : {unit->volume, unit->dataVolume, unit->fadeVolumeMultiplier, unit->pitch, unit->dataPitch})
    EXPECT_FLOAT_EQ(v, 1);
  EXPECT_FLOAT_EQ(unit->curDelay, 0);
  EXPECT_FLOAT_EQ(unit->fadingOutTimer, 0) << "the next sound's fade-out starts from its beginning";
  EXPECT_FLOAT_EQ(unit->playingTimer, 0);
  EXPECT_FALSE(unit->Source().Enabled());
  EXPECT_FALSE(unit->Source().IsPlaying());
  EXPECT_FALSE(unit->GetGameObject().ActiveSelf());
  // A second release of the same play changes nothing.
  unit->OnAudioFinishPlaying();
  // Still one idle unit: if the second call had put it back again, the pool could hand the same
  // unit to two sounds at once.
  EXPECT_EQ(Manager().IdleCount(), 1);
}

TEST_F(AudioUnitTest, ARandomStartPositionFallsInsideTheClip) {
  auto sound = FlatSound(1.0);
  sound->randomStartPos = true;
  sound->loop = true;
  std::vector<float> starts;
  for (int i = 0; i < 8; ++i) {
    AudioUnitHandle unit = Manager().Play(sound);
    starts.push_back(unit->Source().Time());
    // Stopped at once, so the unit is free for the next round; the start position was already read
    // and is drawn anew by each Play.
    unit.Stop();
  }
  for (float t : starts) {
    EXPECT_GE(t, 0);
    EXPECT_LT(t, 1.0f);
  }
  std::sort(starts.begin(), starts.end());
  // std::unique only drops equal neighbours, hence the sort before it. More than four different
  // values out of eight rule out a fixed start while allowing a few repeats.
  EXPECT_GT(std::unique(starts.begin(), starts.end()) - starts.begin(), 4);
  EXPECT_GT(starts.back() - starts.front(), 0.1f);
}

}  // namespace
}  // namespace Vesmark::AudioTest
