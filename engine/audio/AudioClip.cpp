/*
 * Turns decoded samples into the interleaved 48 kHz stereo the mixer reads. FromPcm unpacks a
 * decoder's result and passes it to FromSamples, which does the whole conversion and hands the
 * finished vector to the constructor. Load converts nothing itself: it asks the running engine's
 * AudioClipCache, which on a miss decodes the file and comes back in through FromPcm.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace Ember {

AudioClip::AudioClip(std::string name, std::vector<float> stereo, int sourceRate, int sourceChannels)
    : name_(std::move(name)), stereo_(std::move(stereo)), sourceRate_(sourceRate), sourceChannels_(sourceChannels) {
  assert(stereo_.size() % 2 == 0 && "stereo samples come in pairs");
}

// Divides in double because a float holds whole frame counts exactly only up to 16,777,216, about
// 350 seconds of sound.
float AudioClip::Length() const { return static_cast<float>(static_cast<double>(Frames()) / kMixRate); }

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view name) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::Errorf("sound \"{}\": no running engine to load it through", name);
    return nullptr;
  }
  return engine->GetModule<AudioClipCache>().Get(name);
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> samples, int channels,
                                                        int sampleRate) {
  assert((channels == 1 || channels == 2) && sampleRate > 0);
  // Integer division drops an incomplete last frame: 5 stereo values give 2 frames.
  const std::size_t inFrames = samples.size() / static_cast<std::size_t>(channels);
  auto at = [&](std::size_t frame, int side) {
    return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channels == 2 ? side : 0)];
  };

  std::vector<float> stereo;
  if (sampleRate == kMixRate) {
    stereo.resize(inFrames * 2);
    for (std::size_t i = 0; i < inFrames; ++i) {
      stereo[2 * i] = at(i, 0);
      stereo[2 * i + 1] = at(i, 1);
    }
  } else if (inFrames > 0) {
    // Output frame j sits at j * rate / kMixRate input frames; between two input frames the value
    // is interpolated, and past the last one the last value holds.
    const double step = static_cast<double>(sampleRate) / kMixRate;
    // Rounded, and at least 1 so that input with frames never becomes an empty clip. 3 frames at
    // 24000 Hz give 6 output frames with a step of 0.5.
    const auto outFrames = static_cast<std::size_t>(
        std::max<long long>(1, std::llround(static_cast<double>(inFrames) * kMixRate / sampleRate)));
    stereo.resize(outFrames * 2);
    for (std::size_t j = 0; j < outFrames; ++j) {
      const double pos = static_cast<double>(j) * step;
      // Both indices stop at the last input frame. In that example output frame 5 sits at 2.5, so
      // i and next are both 2 and the blend returns that frame unchanged.
      const auto i = std::min(static_cast<std::size_t>(pos), inFrames - 1);
      const std::size_t next = std::min(i + 1, inFrames - 1);
      const auto frac = static_cast<float>(pos - static_cast<double>(i));
      for (int side = 0; side < 2; ++side) {
        const float a = at(i, side);
        const float b = at(next, side);
        stereo[2 * j + static_cast<std::size_t>(side)] = a + (b - a) * frac;
      }
    }
  }
  return std::make_shared<const AudioClip>(std::move(name), std::move(stereo), sampleRate, channels);
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm(std::string name, const PcmSamples& pcm) {
  return FromSamples(std::move(name), pcm.samples, pcm.channels, pcm.sampleRate);
}

}  // namespace Ember
