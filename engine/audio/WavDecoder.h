#pragma once
// Reads RIFF/WAVE files holding uncompressed PCM: 8-bit (unsigned) or 16-bit (signed), mono or
// stereo, at any rate from 1 kHz to 384 kHz. Anything else is refused with the reason, so the
// caller can log one line naming the file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Ember {

// Samples as read from the file, in -1..1, interleaved when stereo, at the file's own rate.
struct PcmSamples {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  std::vector<float> samples;

  long long Frames() const { return channels > 0 ? static_cast<long long>(samples.size()) / channels : 0; }
};

struct WavDecodeResult {
  std::optional<PcmSamples> pcm;  // none when the file is refused
  std::string error;              // why, when refused ("unsupported format 3 (only PCM)")
};

WavDecodeResult DecodeWav(std::span<const std::uint8_t> bytes);

}  // namespace Ember
