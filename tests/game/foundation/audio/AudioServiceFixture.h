#pragma once
// An engine over the shipped content (the audio manager's and the unit's templates, the mixer
// file, the sound assets), with sounds built in code for exact timings and levels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/audio/AudioData.h"
#include "game/foundation/audio/AudioManager.h"
#include "game/foundation/audio/AudioManagerComponents.h"
#include "game/foundation/audio/AudioUnit.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark::AudioTest {

using Ember::Testing::kFrame;

inline std::shared_ptr<const Ember::AudioClip> ConstantClip(std::string name, double seconds, float value) {
  const auto frames = static_cast<std::size_t>(Ember::SecondsToFrames(seconds));
  return std::make_shared<const Ember::AudioClip>(std::move(name), std::vector<float>(frames * 2, value),
                                                  Ember::kMixRate, 2);
}

// A flat sound: one constant clip, no variation, heard as 2D through the effects group.
inline std::shared_ptr<AudioData> FlatSound(double seconds, float value = 0.25f) {
  auto data = std::make_shared<AudioData>();
  data->clips.push_back(ConstantClip("flat", seconds, value));
  data->spatialBlend = 0;
  data->mixerGroup = "SFX";
  return data;
}

class AudioServiceFixture : public Ember::Testing::EngineFixture {
 protected:
  AudioServiceFixture() : EngineFixture({.seed = 7, .contentDir = VESMARK_CONTENT_DIR}) {
    auto& registry = Ember::ComponentRegistry::Global();
    Ember::RegisterEngineComponents(registry);
    RegisterAudioManagerComponents(registry);
  }

  Ember::AudioMixer& mixer = engine.GetModule<Ember::AudioMixer>();

  void ReplaceScene() { engine.ReplaceActiveScene(std::make_unique<Ember::Scene>("Next")); }

  AudioManager& Manager() {
    AudioManager* m = AudioManager::Instance();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  int Playing() { return Manager().PlayingArea()->ChildCount(); }
  int Idle() { return Manager().IdleArea()->ChildCount(); }

  float Db(const char* parameter) {
    float dB = 999;
    EXPECT_TRUE(mixer.GetFloat(parameter, &dB)) << parameter;
    return dB;
  }

  // Real seconds from now until the handle's unit is released; -1 when it is not within 10 s.
  // `heardUntil` receives the real seconds after which its source had stopped playing while the
  // unit was still taken (-1 when it played up to the release).
  double SecondsUntilReleased(const AudioUnitHandle& handle, double* heardUntil = nullptr) {
    if (heardUntil) *heardUntil = -1;
    int frame = 0;
    FramesUntil(
        [&] {
          ++frame;
          if (!handle) return true;
          if (heardUntil && *heardUntil < 0 && !handle.IsPlaying()) *heardUntil = frame * kFrame;
          return false;
        },
        FramesFor(10));
    return handle ? -1 : frame * kFrame;
  }
};

}  // namespace Vesmark::AudioTest
