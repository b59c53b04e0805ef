// Sources played through the engine's frame: the mixer advances them by the real time of each
// frame, on the silent backend exactly as on a device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace Ember {
namespace {

using AudioTest::AudioFixture;
using AudioTest::ConstantClip;
using AudioTest::kFrame;
using AudioTest::kFramesPerTick;

using AudioPlayback = AudioFixture;

// A tenth of a second: six frames of 1/60 s.
constexpr int kTenth = kMixRate / 10;

TEST_F(AudioPlayback, TheSilentBackendAdvancesPlaybackByTheFramesRealTime) {
  EXPECT_FALSE(mixer.UsingDevice());
  EXPECT_STREQ(mixer.BackendName(), "silent");
  AudioSource& s = MakeSource(ConstantClip("tenth", 0.5f, kTenth));
  s.Play();
  Frames(5);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_NEAR(s.Time(), 5.0 * kFramesPerTick / kMixRate, 1e-6);
  Frames(1);
  EXPECT_FALSE(s.IsPlaying()) << "the clip ends after exactly its length of frames";
  EXPECT_EQ(mixer.MixedFrames(), 6 * kFramesPerTick);
  EXPECT_EQ(mixer.ActiveSourceCount(), 0);
}

TEST_F(AudioPlayback, UnevenFrameTimesAddUpWithoutDrift) {
  AudioSource& s = MakeSource(ConstantClip("long", 0.5f, kMixRate * 10));
  s.Play();
  // Frame times that are no multiple of the mixing period, on purpose: the rounding of each must
  // not add up.
  for (int i = 0; i < 300; ++i) engine.Tick(i % 3 == 0 ? 0.007 : 0.0215);
  const double elapsed = engine.GetTime().UnscaledTime();
  EXPECT_NEAR(mixer.MixedFrames(), elapsed * kMixRate, 1.0);
  EXPECT_NEAR(s.Time(), elapsed, 1.0 / kMixRate);
}

TEST_F(AudioPlayback, PlaybackContinuesWhileTheTimeScaleIsZero) {
  engine.GetTime().SetTimeScale(0);
  AudioSource& s = MakeSource(ConstantClip("tenth", 0.5f, kTenth));
  s.PlayDelayed(0.05f);
  Frames(3);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(s.Time(), 0.0f);  // still waiting out the delay
  Frames(5);
  EXPECT_TRUE(s.IsPlaying());
  Frames(1);  // 0.05 s of delay and 0.1 s of clip: nine frames
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(engine.GetTime().TimeSinceStart(), 0.0);
}

TEST_F(AudioPlayback, AMixerMadeDuringAFrameCountsThatWholeFrame) {
  Engine fresh;
  Testing::RunFrames(fresh, 2);
  // The first sound of the run is played from inside a frame: the mixer does not exist yet.
  struct Player : Component {
    std::shared_ptr<const AudioClip> clip;
    AudioSource* played = nullptr;
    void Update() override {
      if (played) return;
      played = GetGameObject().AddComponent<AudioSource>();
      played->SetClip(clip);
      played->Play();
    }
  };
  auto* player = fresh.CreateObject("Player")->AddComponent<Player>();
  player->clip = ConstantClip("tenth", 0.5f, kTenth);
  ASSERT_EQ(fresh.FindModule<AudioMixer>(), nullptr);
  Testing::RunFrames(fresh, 1);
  ASSERT_TRUE(player->played);
  EXPECT_NEAR(player->played->Time(), static_cast<double>(kFramesPerTick) / kMixRate, 1e-6);
  Testing::RunFrames(fresh, 5);
  EXPECT_FALSE(player->played->IsPlaying());
}

TEST_F(AudioPlayback, DestroyingAPlayingSourceRemovesItSafely) {
  AudioSource& deferred = MakeSource(ConstantClip("a", 0.5f, kMixRate), "Deferred");
  AudioSource& immediate = MakeSource(ConstantClip("b", 0.5f, kMixRate), "Immediate");
  AudioSource& component = MakeSource(ConstantClip("c", 0.5f, kMixRate), "Component");
  deferred.Play();
  immediate.Play();
  component.Play();
  Frames(1);
  EXPECT_EQ(mixer.ActiveSourceCount(), 3);

  engine.Destroy(&deferred.GetGameObject());
  engine.DestroyImmediate(&immediate.GetGameObject());
  engine.DestroyImmediate(&component);
  EXPECT_EQ(mixer.ActiveSourceCount(), 1);  // the deferred one plays until the frame's end
  Frames(1);
  EXPECT_EQ(mixer.ActiveSourceCount(), 0);
  Frames(3);  // later mixes must not reach the freed sources
  for (float v : Mix(100)) ASSERT_EQ(v, 0.0f);
}

TEST_F(AudioPlayback, ASceneLoadStopsItsSourcesButNotKeptOnes) {
  AudioSource& scene = MakeSource(ConstantClip("a", 0.25f, kMixRate), "Level sound");
  AudioSource& kept = MakeSource(ConstantClip("music", 0.25f, kMixRate), "Music");
  kept.loop = true;
  engine.KeepAcrossLoads(&kept.GetGameObject());
  scene.Play();
  kept.Play();
  mixer.SetFloat("Music Volume", -6);
  Frames(2);

  engine.ReplaceActiveScene(std::make_unique<Scene>("Next"));
  Frames(2);
  EXPECT_EQ(mixer.ActiveSourceCount(), 1);
  EXPECT_TRUE(kept.IsPlaying());
  float dB = 0;
  ASSERT_TRUE(mixer.GetFloat("Music Volume", &dB));
  EXPECT_EQ(dB, -6.0f);
}

TEST_F(AudioPlayback, DeactivatingStopsAndPlayingWhileInactiveIsRefused) {
  AudioSource& s = MakeSource(ConstantClip("a", 0.5f, kMixRate));
  s.Play();
  Frames(2);
  s.GetGameObject().SetActive(false);  // a pooled object going back to its pool
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(s.Time(), 0.0f);
  EXPECT_EQ(mixer.ActiveSourceCount(), 0);

  LogCapture log;
  s.Play();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "audio source on \"Source\": cannot play while disabled or inactive"));
  s.GetGameObject().SetActive(true);
  s.Play();
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioPlayback, PlayingWithoutAPlayableClipWarnsOncePerSource) {
  LogCapture log;
  AudioSource& none = MakeSource(nullptr, "Silent");
  none.Play();
  none.Play();
  AudioSource& missing = MakeSource(nullptr, "Missing");
  missing.SetClip(std::string_view("no_such_sound"));
  for (int i = 0; i < 5; ++i) missing.Play();
  EXPECT_FALSE(none.IsPlaying());
  EXPECT_FALSE(missing.IsPlaying());
  const auto lines = log.Texts(LogLevel::Warning);
  ASSERT_EQ(lines.size(), 3u);  // one from the clip cache for the file, one per source
  EXPECT_TRUE(log.Contains("\"Silent\": no clip to play"));
  EXPECT_TRUE(log.Contains("no_such_sound.wav: cannot open the sound file"));
  EXPECT_TRUE(log.Contains("\"Missing\": clip \"no_such_sound\" cannot play"));
}

TEST_F(AudioPlayback, SourcesAndListenersComeFromContentDocuments) {
  RegisterAudioComponents(ComponentRegistry::Global());
  const ComponentType* type = ComponentRegistry::Global().Find("AudioSource");
  ASSERT_TRUE(type);
  EXPECT_EQ(
      type->FieldNames(),
      "clip, outputGroup, volume, pitch, loop, mute, playOnAwake, spatialBlend, minDistance, maxDistance, rolloff");
  ASSERT_TRUE(ComponentRegistry::Global().Find("AudioListener"));

  WriteSound("hum", AudioTest::MakeWav({.channels = 1, .sampleRate = 22050}, std::vector<float>(2205, 0.25f)));
  std::filesystem::create_directories(content.Path() / "scenes");
  Testing::WriteBytes(content.Path() / "scenes" / "Level.json", R"({"objects": [
      {"name": "Camera", "components": [{"type": "AudioListener"}]},
      {"name": "Engine hum", "position": [0, 0, 4], "components": [{"type": "AudioSource", "fields": {
          "clip": "hum", "outputGroup": "Env", "volume": 0.5, "pitch": 2, "loop": true, "playOnAwake": true,
          "spatialBlend": 1, "minDistance": 2, "rolloff": 0}}]}]})");
  LogCapture log;
  ASSERT_TRUE(engine.Scenes().LoadScene("Level"));
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << log.Lines().front().text;
  auto* hum = engine.Find("Engine hum")->GetComponent<AudioSource>();
  ASSERT_TRUE(hum);
  EXPECT_TRUE(hum->IsPlaying());
  EXPECT_EQ(mixer.Listener(), engine.Find("Camera")->GetComponent<AudioListener>());
  mixer.SetFloat("Env Volume", -6.0206f);
  Frames(60);  // one second of a looping 0.1 s clip at double speed
  EXPECT_TRUE(hum->IsPlaying());
  // 0.25 x volume 0.5 x Env 0.5 x attenuation 2 / 4.
  EXPECT_NEAR(AudioTest::L(Mix(10), 5), 0.25f * 0.5f * 0.5f * 0.5f, 1e-4f);
}

TEST_F(AudioPlayback, ASecondListenerIsIgnoredWithOneWarning) {
  LogCapture log;
  auto* first = engine.CreateObject("Main Camera")->AddComponent<AudioListener>();
  engine.CreateObject("UI Camera")->AddComponent<AudioListener>();
  engine.CreateObject("Third")->AddComponent<AudioListener>();
  EXPECT_EQ(mixer.Listener(), first);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("\"Main Camera\" hears, \"UI Camera\" is ignored"));
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(AudioPlayback, ADeviceThatCannotOpenLeavesTheSilentBackendWithOneWarning) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  EXPECT_FALSE(mixer.UseDevice(true));
  EXPECT_FALSE(mixer.UseDevice(true));
  EXPECT_FALSE(mixer.UsingDevice());
  EXPECT_STREQ(mixer.BackendName(), "silent");
  const auto lines = log.Texts(LogLevel::Warning);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("audio: no sound device"), std::string::npos) << lines[0];

  AudioSource& s = MakeSource(ConstantClip("tenth", 0.5f, kTenth));
  s.Play();
  Frames(6);
  EXPECT_FALSE(s.IsPlaying());
}

// Everything written to stderr (file descriptor 2, where libraries print) while it lives.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    ::dup2(::fileno(file_), 2);
  }
  ~StderrCapture() { Restore(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  std::string Text() {
    Restore();
    std::string text;
    std::rewind(file_);
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) text += static_cast<char>(c);
    return text;
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  std::FILE* file_ = std::tmpfile();
  int saved_ = -1;
};

TEST_F(AudioPlayback, ASoundCardThatIsNotThereCostsOneLineNotAScreenOfAlsa) {
  // ALSA asked for a card no machine has: it explains at length on stderr unless told not to.
  ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
  ScopedEnv card("ALSA_CARD", "vesmark-no-such-card");
  LogCapture log;
  StderrCapture stderrText;
  EXPECT_FALSE(mixer.UseDevice(true));
  const std::string printed = stderrText.Text();
  EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("audio: no sound device"));
}

TEST_F(AudioPlayback, TheDeviceBackendAdvancesPlaybackTheSameWay) {
  // SDL's dummy driver consumes the queue like a sound card would, without one.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogCapture log;
  ASSERT_TRUE(mixer.UseDevice(true)) << (log.Lines().empty() ? "" : log.Lines().back().text);
  EXPECT_TRUE(mixer.UsingDevice());
  EXPECT_STREQ(mixer.BackendName(), "sdl");
  AudioSource& s = MakeSource(ConstantClip("tenth", 0.5f, kTenth));
  s.Play();
  Frames(5);
  EXPECT_TRUE(s.IsPlaying());
  Frames(1);
  EXPECT_FALSE(s.IsPlaying());
  // A stall of several seconds advances playback but does not pile up latency in the queue.
  Frames(1, 3.0);
  EXPECT_FALSE(mixer.UseDevice(false));
  EXPECT_STREQ(mixer.BackendName(), "silent");
}

class AudioDeviceOpening : public AudioFixture {
 protected:
  // Ticks frames until the background open is settled one way or the other; false when it never
  // is (an open that hangs here would hang the game's first frames the same way).
  // A frame takes at least a millisecond of wall time here, so the limit is about 20 s.
  bool FramesUntilOpened() {
    if (!mixer.OpeningDevice()) return true;
    FramesUntil(
        [&] {
          if (!mixer.OpeningDevice()) return true;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return false;
        },
        20'000);
    return !mixer.OpeningDevice();
  }
};

TEST_F(AudioDeviceOpening, ABackgroundOpenReturnsAtOnceAndTheDeviceTakesOverInAFrame) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogCapture log;
  mixer.OpenDeviceInBackground();
  // Taken into use by a frame, never by the helper thread: until then the mixer plays silently.
  EXPECT_TRUE(mixer.OpeningDevice());
  EXPECT_STREQ(mixer.BackendName(), "silent");
  ASSERT_TRUE(FramesUntilOpened());
  ASSERT_TRUE(mixer.UsingDevice()) << (log.Lines().empty() ? "" : log.Lines().back().text);
  EXPECT_STREQ(mixer.BackendName(), "sdl");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  // The switch neither lost nor repeated any of the frames' real time.
  Frames(6);
  EXPECT_NEAR(static_cast<double>(mixer.MixedFrames()), engine.GetTime().UnscaledTime() * kMixRate, 1.0);
  mixer.OpenDeviceInBackground();  // already open: nothing to do
  EXPECT_FALSE(mixer.OpeningDevice());
}

TEST_F(AudioDeviceOpening, ABackgroundOpenThatFailsWarnsOnceAndStaysSilent) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  mixer.OpenDeviceInBackground();
  ASSERT_TRUE(FramesUntilOpened());
  EXPECT_FALSE(mixer.UsingDevice());
  EXPECT_STREQ(mixer.BackendName(), "silent");
  const auto lines = log.Texts(LogLevel::Warning);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("audio: no sound device"), std::string::npos) << lines[0];
}

TEST_F(AudioDeviceOpening, ClosingTheDeviceDuringABackgroundOpenKeepsItClosed) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  mixer.OpenDeviceInBackground();
  EXPECT_FALSE(mixer.UseDevice(false));
  EXPECT_FALSE(mixer.OpeningDevice());
  Frames(3);
  EXPECT_FALSE(mixer.UsingDevice());
  EXPECT_STREQ(mixer.BackendName(), "silent");
}

}  // namespace
}  // namespace Ember
