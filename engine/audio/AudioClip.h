#pragma once
// A sound asset: samples already converted to the mixer's format (48 kHz float stereo), so
// playing it costs no conversion. Clips are shared and immutable; a playing source holds its own
// reference, so a clip stays alive while it is heard.
//
// Clips are found by name: AudioClip::Load("shot_cannon") reads content/sounds/shot_cannon.wav
// once through the running engine's AudioClipCache (engine/audio/AudioClipCache.h).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ember {

struct PcmSamples;

class AudioClip {
 public:
  // `stereo` holds interleaved left/right frames at kMixRate.
  AudioClip(std::string name, std::vector<float> stereo, int sourceRate, int sourceChannels);

  // The clip of that name from the running engine's cache (loaded on first use), or none
  // (logged once) when the file is missing or malformed.
  static std::shared_ptr<const AudioClip> Load(std::string_view name);

  // Converts samples at any rate, mono or interleaved stereo, to the mixer's format: mono is
  // copied to both sides, other rates are resampled by linear interpolation.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::span<const float> samples, int channels,
                                                      int sampleRate);
  static std::shared_ptr<const AudioClip> FromPcm(std::string name, const PcmSamples& pcm);

  const std::string& Name() const { return name_; }
  // Frames at kMixRate.
  std::int64_t Frames() const { return static_cast<std::int64_t>(stereo_.size() / 2); }
  // Seconds at normal pitch.
  float Length() const;
  // What the file held before conversion.
  int SourceSampleRate() const { return sourceRate_; }
  int SourceChannels() const { return sourceChannels_; }

  // Interleaved left/right, Frames() * 2 values.
  const float* Samples() const { return stereo_.data(); }
  float Left(std::int64_t frame) const { return stereo_[static_cast<std::size_t>(frame) * 2]; }
  float Right(std::int64_t frame) const { return stereo_[static_cast<std::size_t>(frame) * 2 + 1]; }

 private:
  std::string name_;
  std::vector<float> stereo_;
  int sourceRate_;
  int sourceChannels_;
};

}  // namespace Ember
