#pragma once
// Helpers shared by the audio tests: WAV files built byte by byte, clips of known samples, and
// an engine whose content folder is a fresh temporary folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace Ember::AudioTest {

using Testing::kFrame;
constexpr int kFramesPerTick = kMixRate / 60;  // 800

inline void PutU16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void PutU32(std::string& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

struct WavSpec {
  int channels = 1;
  int sampleRate = 48000;
  int bits = 16;
  int formatTag = 1;
  int blockAlign = -1;  // -1: channels * bits / 8
};

// A complete WAV file. `samples` are -1..1, interleaved for stereo.
inline std::string MakeWav(const WavSpec& spec, const std::vector<float>& samples) {
  std::string data;
  for (float s : samples) {
    if (spec.bits == 8) {
      data += static_cast<char>(static_cast<std::uint8_t>(std::lround(128 + s * 127)));
    } else {
      const auto v = static_cast<std::int16_t>(std::lround(s * 32767));
      PutU16(data, static_cast<std::uint16_t>(v));
    }
  }
  const int align = spec.blockAlign >= 0 ? spec.blockAlign : spec.channels * spec.bits / 8;
  std::string out = "RIFF";
  PutU32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size()));
  out += "WAVE";
  out += "fmt ";
  PutU32(out, 16);
  PutU16(out, static_cast<unsigned>(spec.formatTag));
  PutU16(out, static_cast<unsigned>(spec.channels));
  PutU32(out, static_cast<std::uint32_t>(spec.sampleRate));
  PutU32(out, static_cast<std::uint32_t>(spec.sampleRate * align));
  PutU16(out, static_cast<unsigned>(align));
  PutU16(out, static_cast<unsigned>(spec.bits));
  out += "data";
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  out += data;
  return out;
}

inline std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// `frames` frames of one value on both sides, at the mixer's rate.
inline std::shared_ptr<const AudioClip> ConstantClip(std::string name, float value, int frames) {
  return std::make_shared<const AudioClip>(
      std::move(name), std::vector<float>(static_cast<std::size_t>(frames) * 2, value), kMixRate, 2);
}

// Left and right both rise by `step` per frame from 0.
inline std::shared_ptr<const AudioClip> RampClip(std::string name, int frames, float step) {
  std::vector<float> s(static_cast<std::size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i)
    s[2 * static_cast<std::size_t>(i)] = s[2 * static_cast<std::size_t>(i) + 1] = step * static_cast<float>(i);
  return std::make_shared<const AudioClip>(std::move(name), std::move(s), kMixRate, 2);
}

// The source tree's content folder, with the shipped sounds and mixer file.
inline std::filesystem::path ShippedContentDir() {
  return std::filesystem::path(VESMARK_TEST_DATA_DIR) / ".." / ".." / "content";
}

// Puts the shipped mixer file into a content folder; true so it can initialise a member.
inline bool CopyShippedMixerFile(const std::filesystem::path& contentDir) {
  std::filesystem::create_directories(contentDir / "audio");
  std::filesystem::copy_file(ShippedContentDir() / "audio" / "Mixer.json", contentDir / "audio" / "Mixer.json",
                             std::filesystem::copy_options::overwrite_existing);
  return true;
}

// The fixture's content folder, made before its engine: a fresh temporary folder holding only the
// shipped mixer file.
struct MixerContent {
  Testing::TempFolder content;
  bool hasMixerFile = CopyShippedMixerFile(content.Path());
};

// An engine whose content folder holds only the shipped mixer file; tests write the sounds they
// need into it.
class AudioFixture : protected MixerContent, public Testing::EngineFixture {
 protected:
  AudioFixture() : EngineFixture(EngineOptions{.seed = 1, .contentDir = content.Path()}) {}

  AudioMixer& mixer = engine.GetModule<AudioMixer>();

  // A live object with a source playing nothing yet.
  AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip, std::string name = "Source") {
    GameObject* o = engine.CreateObject(std::move(name));
    auto* s = o->AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    return *s;
  }

  // `frames` mixed frames, interleaved stereo.
  std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.0f);
    mixer.Mix(out.data(), frames);
    return out;
  }

  void WriteSound(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(content.Path() / "sounds");
    Testing::WriteBytes(content.Path() / "sounds" / (name + ".wav"), bytes);
  }
};

// Left channel of frame `i`.
inline float L(const std::vector<float>& mix, int i) { return mix[2 * static_cast<std::size_t>(i)]; }
inline float R(const std::vector<float>& mix, int i) { return mix[2 * static_cast<std::size_t>(i) + 1]; }

}  // namespace Ember::AudioTest
