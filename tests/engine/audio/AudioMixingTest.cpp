// The software mixer, driven directly through AudioMixer::Mix: what each playing source adds to
// the output frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace Ember {
namespace {

using AudioTest::AudioFixture;
using AudioTest::ConstantClip;
using AudioTest::L;
using AudioTest::R;
using AudioTest::RampClip;

using AudioMixing = AudioFixture;

// Mix in the fixture fills its buffer with 99 before calling the mixer, so a zero here means the
// mixer wrote the frame itself. The frame count has to advance even when no source is playing.
TEST_F(AudioMixing, SilenceWhenNothingPlays) {
  const auto out = Mix(300);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  EXPECT_EQ(mixer.MixedFrames(), 300);
}

// Each source adds its sample times its volume: 0.25 * 1 + 0.5 * 0.5 = 0.5. The level must hold
// from frame 0, so a source that starts playing has no fade-in, and it must not change at a block
// boundary.
TEST_F(AudioMixing, PlayingSourcesSumWithTheirVolumes) {
  AudioSource& a = MakeSource(ConstantClip("a", 0.25f, 1000), "A");
  AudioSource& b = MakeSource(ConstantClip("b", 0.5f, 1000), "B");
  b.volume = 0.5f;
  a.Play();
  b.Play();
  const auto out = Mix(600);  // spans three mixing blocks
  for (int i = 0; i < 600; ++i) {
    ASSERT_FLOAT_EQ(L(out, i), 0.5f) << i;
    ASSERT_FLOAT_EQ(R(out, i), 0.5f) << i;
  }
}

TEST_F(AudioMixing, TheSumIsClampedToFullScale) {
  for (int i = 0; i < 3; ++i) MakeSource(ConstantClip("loud", 0.5f, 100)).Play();
  // Four stereo frames of -1, -0.2, 0.1 and 0.5, laid over a constant 1.5 from the loud clips. The
  // unclamped sums are 0.5, 1.3, 1.6 and 2.0, so the first frame shows that clamping applies to
  // the sum and not to the partial sums above 1.
  AudioSource& low = MakeSource(std::make_shared<const AudioClip>(
      "low", std::vector<float>{-1, -1, -0.2f, -0.2f, 0.1f, 0.1f, 0.5f, 0.5f}, kMixRate, 2));
  low.Play();
  const auto out = Mix(5);
  EXPECT_FLOAT_EQ(L(out, 0), 0.5f);  // 1.5 - 1
  EXPECT_FLOAT_EQ(L(out, 1), 1.0f);  // 1.3
  EXPECT_FLOAT_EQ(L(out, 2), 1.0f);
  EXPECT_FLOAT_EQ(L(out, 3), 1.0f);
  EXPECT_FLOAT_EQ(L(out, 4), 1.0f);  // the short clip ended; three loud ones remain

  // The loud clips are 100 frames long and only 5 have been mixed, so they still add 1.5 under the
  // three new sources.
  for (int i = 0; i < 3; ++i) MakeSource(ConstantClip("neg", -1.0f, 100)).Play();
  const auto negative = Mix(5);
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(R(negative, i), -1.0f);  // 1.5 - 3
}

TEST_F(AudioMixing, GroupDecibelsScaleTheirSourcesAndParents) {
  // Groups are addressed by two names: a source's outputGroup takes the group name, while SetFloat
  // takes the parameter name.
  ASSERT_TRUE(mixer.Configure(nlohmann::json::parse(R"({"master": {"name": "Master", "parameter": "Master Volume",
      "children": [{"name": "SFX", "parameter": "Sound FX Volume"}, {"name": "Music", "parameter": "Music Volume"}]}})"),
                              "test"));
  AudioSource& sfx = MakeSource(ConstantClip("long", 0.5f, kMixRate * 10), "Sfx");
  sfx.outputGroup = "SFX";
  // One source serves every case, so it loops to stay audible however many frames the cases mix.
  sfx.loop = true;
  sfx.Play();
  struct Case {
    float master, group, expected;
  };
  // A gain is 10^(dB / 20), and the gains of a group and its parent multiply: -6.0206 dB is a
  // factor of 0.5, so two of them turn 0.5 into 0.125. By that formula -80 dB would leave 0.00005,
  // but it has to count as full silence; -40 dB is still audible at 0.5 * 0.01 = 0.005.
  const Case cases[] = {
      {.master = 0, .group = 0, .expected = 0.5f},
      {.master = 0, .group = -6.0206f, .expected = 0.25f},
      {.master = -6.0206f, .group = -6.0206f, .expected = 0.125f},
      {.master = 0, .group = 6.0206f, .expected = 1.0f},
      {.master = 0, .group = -80, .expected = 0.0f},
      {.master = -80, .group = 0, .expected = 0.0f},
      {.master = 0, .group = -40, .expected = 0.005f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.master << " dB over " << c.group << " dB");
    mixer.SetFloat("Master Volume", c.master);
    mixer.SetFloat("Sound FX Volume", c.group);
    Mix(AudioMixer::kDeclickFrames);  // the gain glides to its new value first
    const auto out = Mix(400);
    for (int i = 0; i < 400; ++i) ASSERT_NEAR(L(out, i), c.expected, 1e-5f) << i;
    if (c.expected == 0)
      for (float v : out) ASSERT_EQ(v, 0.0f);  // exactly silent, not merely quiet
  }
  // Another group's volume does not touch it.
  mixer.SetFloat("Master Volume", 0);
  mixer.SetFloat("Sound FX Volume", 0);
  // Music is a sibling of SFX under Master, so silencing it must leave the source at its plain
  // 0.5.
  mixer.SetFloat("Music Volume", -80);
  Mix(AudioMixer::kDeclickFrames);
  EXPECT_NEAR(L(Mix(10), 5), 0.5f, 1e-6);
}

TEST_F(AudioMixing, AGainChangeGlidesInsteadOfJumping) {
  AudioSource& s = MakeSource(ConstantClip("long", 0.5f, 10000));
  s.Play();
  // Lets the source play at its full level first, so that the change below has a gain to glide
  // from.
  Mix(100);
  mixer.SetFloat("Sound FX Volume", -80);
  // Moving the source into a silent group changes its target gain from 1 to 0 in one step. The
  // glide has to cover a change of group as well as a change of decibels.
  s.outputGroup = "SFX";
  const auto out = Mix(200);
  for (int i = 1; i < AudioMixer::kDeclickFrames; ++i) ASSERT_LT(L(out, i), L(out, i - 1)) << i;
  EXPECT_GT(L(out, 0), 0.4f);
  // The glide reaches exactly zero on its last frame, kDeclickFrames - 1. The loop above includes
  // that frame too, so the one before it must still be above zero.
  for (int i = AudioMixer::kDeclickFrames - 1; i < 200; ++i) ASSERT_EQ(L(out, i), 0.0f) << i;
}

TEST_F(AudioMixing, UnknownGroupPlaysThroughMasterAndWarnsOnce) {
  LogCapture log;
  AudioSource& s = MakeSource(ConstantClip("c", 0.5f, 1000));
  s.outputGroup = "Sfx";  // the group is "SFX"
  s.Play();
  // Group names are case sensitive. If "Sfx" were matched to "SFX", this would silence the source;
  // the full 0.5 below shows that it went through Master.
  mixer.SetFloat("Sound FX Volume", -80);
  EXPECT_FLOAT_EQ(L(Mix(600), 500), 0.5f);
  const auto lines = log.Texts(LogLevel::Warning);
  // The mix covers several blocks, each of which meets the unknown name, yet only one line may be
  // logged.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no mixer group \"Sfx\""), std::string::npos) << lines[0];
}

TEST_F(AudioMixing, PitchChangesDurationAndReadsBetweenSamples) {
  struct Case {
    float pitch;
    int framesHeard;  // of a 100-frame clip
  };
  // A clip lasts length / pitch output frames: 100 / 2 = 50 and 100 / 0.25 = 400. Each case adds a
  // new source, which works because the previous one has ended and adds nothing.
  for (const Case c : {Case{.pitch = 2.0f, .framesHeard = 50}, Case{.pitch = 0.5f, .framesHeard = 200},
                       Case{.pitch = 1.0f, .framesHeard = 100}, Case{.pitch = 0.25f, .framesHeard = 400}}) {
    SCOPED_TRACE(c.pitch);
    AudioSource& s = MakeSource(RampClip("ramp", 100, 0.01f));
    s.pitch = c.pitch;
    s.Play();
    // Stops one frame short of the end, so the single frame mixed later pins the exact frame on
    // which playback finishes.
    const auto out = Mix(c.framesHeard - 1);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), (c.framesHeard - 1) * c.pitch / kMixRate, 1e-7);
    // Frame k reads the clip at k * pitch, interpolating linearly between its samples.
    for (int k = 0; k < c.framesHeard - 1 && k * c.pitch <= 99; ++k) {
      // At pitch 0.5, frame 3 reads position 1.5 and gives 0.015, halfway between 0.01 and 0.02.
      // Positions past 99 are left out because the clip has no later sample to interpolate
      // towards.
      ASSERT_NEAR(L(out, k), 0.01f * static_cast<float>(k) * c.pitch, 1e-5f) << k;
      ASSERT_NEAR(R(out, k), 0.01f * static_cast<float>(k) * c.pitch, 1e-5f) << k;
    }
    Mix(1);
    EXPECT_FALSE(s.IsPlaying()) << "the clip lasts length / pitch";
    EXPECT_EQ(s.Time(), 0.0f);
    for (float v : Mix(10)) ASSERT_EQ(v, 0.0f);
  }
}

TEST_F(AudioMixing, PitchTwoDoublesTheFrequencyOfATone) {
  // A 1 kHz sine, one second long: count rising zero crossings in 0.1 s of output.
  std::vector<float> sine(kMixRate * 2);
  for (int i = 0; i < kMixRate; ++i)
    sine[2 * static_cast<std::size_t>(i)] = sine[2 * static_cast<std::size_t>(i) + 1] =
        std::sin(2 * kPi * 1000.0f * static_cast<float>(i) / kMixRate);
  auto clip = std::make_shared<const AudioClip>("sine", sine, kMixRate, 2);
  auto crossings = [](const std::vector<float>& out) {
    int n = 0;
    // Compares the left sample of each frame with that of the frame before, hence the start at
    // index 2 and the step of 2.
    for (std::size_t i = 2; i < out.size(); i += 2) n += out[i - 2] < 0 && out[i] >= 0;
    return n;
  };
  AudioSource& s = MakeSource(clip);
  s.Play();
  Mix(10);
  // 0.1 s of a 1 kHz tone holds 100 cycles. The tolerance of 1 is for the phase at which the
  // window starts. All the mixes together read about 16,800 of the clip's 48,000 frames, so it
  // needs no loop.
  EXPECT_NEAR(crossings(Mix(kMixRate / 10)), 100, 1);
  s.pitch = 2;
  Mix(10);
  EXPECT_NEAR(crossings(Mix(kMixRate / 10)), 200, 1);
  s.pitch = 0.5f;
  Mix(10);
  EXPECT_NEAR(crossings(Mix(kMixRate / 10)), 50, 1);
}

TEST_F(AudioMixing, DelayedStartIsCountedInFrames) {
  AudioSource& s = MakeSource(ConstantClip("c", 0.5f, 1000));
  s.PlayDelayed(0.01f);  // 480 frames, not a whole number of blocks
  // A source waiting out its delay already counts as playing.
  EXPECT_TRUE(s.IsPlaying());
  const auto out = Mix(1000);
  for (int i = 0; i < 480; ++i) ASSERT_EQ(L(out, i), 0.0f) << i;
  for (int i = 480; i < 1000; ++i) ASSERT_FLOAT_EQ(L(out, i), 0.5f) << i;
  // The delay is not part of the clip's time: 1000 - 480 = 520 frames have been heard. The
  // remaining 480 are split into 479 and 1 below to pin the last frame.
  EXPECT_NEAR(s.Time(), 520.0 / kMixRate, 1e-7);
  Mix(479);
  EXPECT_TRUE(s.IsPlaying());
  Mix(1);
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioMixing, LoopsWrapToTheStartAndInterpolateAcrossTheSeam) {
  AudioSource& s = MakeSource(RampClip("ramp", 10, 0.1f));
  s.loop = true;
  s.Play();
  const auto out = Mix(35);
  for (int k = 0; k < 35; ++k) ASSERT_NEAR(L(out, k), 0.1f * static_cast<float>(k % 10), 1e-6f) << k;
  EXPECT_TRUE(s.IsPlaying());
  // 35 frames of a 10-frame clip leave the position at 35 mod 10 = 5; the time is that of the
  // current pass, not the total played.
  EXPECT_NEAR(s.Time(), 5.0 / kMixRate, 1e-9);

  // Stop rewinds the clip, so the positions below count from 0 and not from 5.
  s.Stop();
  s.pitch = 1.5f;
  s.Play();
  const auto fast = Mix(20);
  // Positions 0, 1.5, 3, ... 9 then 10.5 -> 0.5 (mod 10): between the last sample and the first.
  EXPECT_NEAR(L(fast, 6), 0.9f, 1e-6f);    // position 9
  EXPECT_NEAR(L(fast, 7), 0.05f, 1e-6f);   // position 0.5 after the wrap
  EXPECT_NEAR(L(fast, 13), 0.45f, 1e-6f);  // position 19.5 -> 9.5: halfway from 0.9 back to 0
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioMixing, MutedSourcesAdvanceInSilence) {
  AudioSource& s = MakeSource(ConstantClip("c", 0.5f, 300));
  s.mute = true;
  s.Play();
  // Mute silences the output only. The position keeps moving, so the 300-frame clip still ends on
  // its 300th frame.
  for (float v : Mix(299)) ASSERT_EQ(v, 0.0f);
  EXPECT_TRUE(s.IsPlaying());
  Mix(1);
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioMixing, PauseHoldsThePositionAndUnPauseResumes) {
  AudioSource& s = MakeSource(RampClip("ramp", 1000, 0.001f));
  s.Play();
  Mix(100);
  s.Pause();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_TRUE(s.IsPaused());
  // Silence is due from the first paused frame, with no fading tail.
  for (float v : Mix(300)) ASSERT_EQ(v, 0.0f);
  EXPECT_NEAR(s.Time(), 100.0 / kMixRate, 1e-9);
  s.UnPause();
  EXPECT_TRUE(s.IsPlaying());
  // The first frame after resuming is sample 100 of the ramp, 100 * 0.001 = 0.1, already at full
  // gain.
  EXPECT_NEAR(L(Mix(1), 0), 0.1f, 1e-6f);
}

TEST_F(AudioMixing, PlayStartsFromTheSetTimeAndRestartsWhenPlaying) {
  AudioSource& s = MakeSource(RampClip("ramp", 1000, 0.001f));
  // A time set on a stopped source is where Play begins: frame 500 of the ramp reads 0.5. Calling
  // Play on a source that is already playing goes back to 0 instead.
  s.SetTime(500.0f / kMixRate);
  s.Play();
  EXPECT_NEAR(L(Mix(1), 0), 0.5f, 1e-6f);
  Mix(99);
  s.Play();  // again while playing: from the start
  EXPECT_NEAR(L(Mix(1), 0), 0.0f, 1e-6f);
  s.Stop();
  EXPECT_EQ(s.Time(), 0.0f);
  s.SetTime(100.0f);  // past the end: held inside the clip
  // The last valid position is the final frame, 999 of 1000, not the clip's length.
  EXPECT_NEAR(s.Time(), 999.0 / kMixRate, 1e-9);
}

TEST_F(AudioMixing, SpatialSourcesFadeWithDistanceToTheListener) {
  GameObject* ears = engine.CreateObject("Camera");
  ears->AddComponent<AudioListener>();
  ears->GetTransform().SetPosition({5, 0, 0});
  struct Case {
    float distance, blend;
    AudioRolloff rolloff;
    float minD, maxD, gain;
  };
  // Logarithmic gain is minD / distance, with the distance held between minD and maxD: 1 / 10 =
  // 0.1 and 1 / 500 = 0.002. Linear gain falls from 1 at minD to 0 at maxD: (20 - 15) / (20 - 10)
  // = 0.5. The blend mixes that with 1: 0.5 * 1 + 0.5 * 0.1 = 0.55.
  const Case cases[] = {
      {.distance = 10, .blend = 1, .rolloff = AudioRolloff::Logarithmic, .minD = 1, .maxD = 500, .gain = 0.1f},
      {.distance = 0.5f,
       .blend = 1,
       .rolloff = AudioRolloff::Logarithmic,
       .minD = 1,
       .maxD = 500,
       .gain = 1.0f},  // inside minDistance
      {.distance = 1000,
       .blend = 1,
       .rolloff = AudioRolloff::Logarithmic,
       .minD = 1,
       .maxD = 500,
       .gain = 0.002f},  // held at min / max beyond maxDistance
      {.distance = 10,
       .blend = 0.5f,
       .rolloff = AudioRolloff::Logarithmic,
       .minD = 1,
       .maxD = 500,
       .gain = 0.55f},  // half 2D, half 3D
      {.distance = 10, .blend = 0, .rolloff = AudioRolloff::Logarithmic, .minD = 1, .maxD = 500, .gain = 1.0f},  // 2D
      {.distance = 15, .blend = 1, .rolloff = AudioRolloff::Linear, .minD = 10, .maxD = 20, .gain = 0.5f},
      {.distance = 25, .blend = 1, .rolloff = AudioRolloff::Linear, .minD = 10, .maxD = 20, .gain = 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.distance << " m, blend " << c.blend);
    AudioSource& s = MakeSource(ConstantClip("c", 0.8f, 1000));
    // Shares the listener's x of 5, so the distance is the z value alone. Measuring from the world
    // origin would give a different gain.
    s.GetTransform().SetPosition({5, 0, c.distance});
    s.spatialBlend = c.blend;
    s.rolloff = c.rolloff;
    s.minDistance = c.minD;
    s.maxDistance = c.maxD;
    s.Play();
    EXPECT_NEAR(L(Mix(10), 5), 0.8f * c.gain, 1e-5f);
    // Only 10 of the clip's 1000 frames were mixed, so a source left alive would be added to the
    // next case.
    engine.DestroyImmediate(&s.GetGameObject());
  }
  // Without a listener 3D sources are heard unattenuated.
  engine.DestroyImmediate(ears);
  // Destroying the listener's object must also clear the mixer's pointer to it.
  EXPECT_EQ(mixer.Listener(), nullptr);
  AudioSource& far = MakeSource(ConstantClip("c", 0.8f, 1000));
  far.GetTransform().SetPosition({0, 0, 100});
  far.spatialBlend = 1;
  far.Play();
  EXPECT_NEAR(L(Mix(10), 5), 0.8f, 1e-6f);
}

TEST_F(AudioMixing, FadeToMovesTheVolumeOverAudioTime) {
  AudioSource& s = MakeSource(ConstantClip("c", 1.0f, kMixRate));
  s.Play();
  s.FadeTo(0.0f, 0.02f);  // 960 frames
  EXPECT_TRUE(s.IsFading());
  const auto out = Mix(1200);
  for (int i = 1; i < 960; ++i) ASSERT_LE(L(out, i), L(out, i - 1)) << i;
  // The wide tolerance asks only for roughly half volume at the midpoint, not for an exact curve.
  EXPECT_NEAR(L(out, 480), 0.5f, 0.15f);
  for (int i = 960; i < 1200; ++i) ASSERT_EQ(L(out, i), 0.0f) << i;
  // The fade moves the public volume field itself. Reaching zero does not stop the source; only
  // FadeOut does that.
  EXPECT_EQ(s.volume, 0.0f);
  EXPECT_FALSE(s.IsFading());
  EXPECT_TRUE(s.IsPlaying());

  // Writing the volume takes it back from a running fade.
  s.FadeTo(1.0f, 1.0f);
  Mix(256);
  // 256 frames into a fade of 48,000. The new value wins, and the gain then glides to it, so the
  // level is checked after kDeclickFrames.
  s.volume = 0.3f;
  Mix(AudioMixer::kDeclickFrames);
  EXPECT_FALSE(s.IsFading());
  EXPECT_NEAR(L(Mix(10), 5), 0.3f, 1e-6f);
}

TEST_F(AudioMixing, FadeOutStopsAndPutsTheVolumeBack) {
  AudioSource& s = MakeSource(ConstantClip("c", 1.0f, kMixRate));
  s.volume = 0.8f;
  // With looping on, the clip cannot end by itself, so only the fade can stop the source.
  s.loop = true;
  s.Play();
  s.FadeOut(0.01f);  // 480 frames
  Mix(400);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_LT(s.volume, 0.8f);
  Mix(100);
  EXPECT_FALSE(s.IsPlaying());
  // The fade lowers the volume field, so the old value has to come back exactly, or the next Play
  // would start silent.
  EXPECT_EQ(s.volume, 0.8f);
  // Stopping in the middle of a fade-out restores it too.
  s.Play();
  s.FadeOut(1.0f);
  Mix(1000);
  s.Stop();
  EXPECT_EQ(s.volume, 0.8f);
  // On a stopped source FadeTo sets the volume at once.
  s.FadeTo(0.2f, 5.0f);
  // A stopped source has no audio time to fade over, so the 5 seconds are ignored.
  EXPECT_EQ(s.volume, 0.2f);
  EXPECT_FALSE(s.IsFading());
}

}  // namespace
}  // namespace Ember
