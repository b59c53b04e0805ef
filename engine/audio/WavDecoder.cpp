/*
 * Turns the bytes of a WAV file into float samples from -1 to just under 1, or into a message
 * saying why it can't. One pass over the chunks notes the format and where the sample data lies,
 * in either order. The format is then validated as a whole before any sample is converted. Until
 * that conversion the data pointer refers to the caller's bytes.
 */
#include "engine/audio/WavDecoder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace Ember {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

// Builds the value byte by byte, so neither the host's byte order nor alignment matters. Callers
// check the bounds first.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  // Each byte is widened before shifting; a top byte of 0x80 or more moved up by 24 would not fit
  // a signed int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool Tag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

WavDecodeResult Refuse(std::string why) { return {std::nullopt, std::move(why)}; }

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

}  // namespace

WavDecodeResult DecodeWav(std::span<const std::uint8_t> bytes) {
  const std::size_t size = bytes.size();
  if (size < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) return Refuse("not a RIFF/WAVE file");

  std::optional<Format> format;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  // Chunks follow the 12-byte header, each padded to an even size. Unknown ones (LIST, fact,
  // cue, ...) are skipped.
  std::size_t at = 12;
  // Requires a whole 8-byte chunk header, which also keeps `remaining` from wrapping below zero.
  while (at + 8 <= size) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint32_t chunkSize = U32(chunk + 4);
    const std::size_t body = at + 8;
    const std::size_t remaining = size - body;
    if (Tag(chunk, "fmt ")) {
      // Both sizes are tested because a chunk can claim more bytes than the file has left.
      if (chunkSize < 16 || remaining < 16) return Refuse(fmt::format("fmt chunk too short ({} bytes)", chunkSize));
      const std::uint8_t* f = chunk + 8;
      Format fm;
      fm.tag = U16(f);
      fm.channels = U16(f + 2);
      // Capped so that a huge rate stays positive as an int and is refused by the range check
      // below.
      fm.sampleRate = static_cast<int>(std::min<std::uint32_t>(U32(f + 4), 0x7FFFFFFF));
      fm.blockAlign = U16(f + 12);
      fm.bits = U16(f + 14);
      // The extensible header names the real format in the first two bytes of its sub-format.
      if (fm.tag == kFormatExtensible && chunkSize >= 40 && remaining >= 40) fm.tag = U16(f + 24);
      format = fm;
    } else if (Tag(chunk, "data")) {
      if (chunkSize > remaining)
        return Refuse(fmt::format("data chunk says {} bytes but the file holds {}", chunkSize, remaining));
      data = chunk + 8;
      dataSize = chunkSize;
      if (format) break;  // the usual order; otherwise keep looking for the fmt chunk
    }
    if (chunkSize > remaining) break;  // a truncated chunk we do not need
    // Skips the pad byte after an odd size: a 5-byte chunk at offset 12 has its body at 20, and
    // the next chunk starts at 26.
    at = body + chunkSize + (chunkSize & 1u);
  }

  if (!format) return Refuse("no fmt chunk");
  const Format& f = *format;
  if (f.tag != kFormatPcm) return Refuse(fmt::format("unsupported format {} (only PCM)", f.tag));
  if (f.channels != 1 && f.channels != 2)
    return Refuse(fmt::format("unsupported channel count {} (1 or 2)", f.channels));
  if (f.bits != 8 && f.bits != 16) return Refuse(fmt::format("unsupported {} bits per sample (8 or 16)", f.bits));
  if (f.sampleRate < kMinRate || f.sampleRate > kMaxRate)
    return Refuse(fmt::format("unsupported sample rate {} Hz ({} to {})", f.sampleRate, kMinRate, kMaxRate));
  // Bits are 8 or 16 by now, so the division is exact: 2 channels of 16 bits make 4 bytes.
  const int frameBytes = f.channels * f.bits / 8;
  if (f.blockAlign != frameBytes)
    return Refuse(
        fmt::format("block align {} does not match {} channels of {} bits", f.blockAlign, f.channels, f.bits));
  if (!data) return Refuse("no data chunk");

  // A trailing partial frame is dropped, as players do.
  const std::size_t frames = dataSize / static_cast<std::size_t>(frameBytes);
  // Catches an empty data chunk and one shorter than a frame, such as 3 bytes where a frame takes
  // 4.
  if (frames == 0) return Refuse("no samples");

  PcmSamples pcm;
  pcm.sampleRate = f.sampleRate;
  pcm.channels = f.channels;
  pcm.bitsPerSample = f.bits;
  // Counts single samples, not frames; the channels stay interleaved as in the file.
  const std::size_t count = frames * static_cast<std::size_t>(f.channels);
  pcm.samples.resize(count);
  if (f.bits == 8) {
    // 8-bit samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255 about
    // 0.992.
    for (std::size_t i = 0; i < count; ++i) pcm.samples[i] = (static_cast<float>(data[i]) - 128.0f) / 128.0f;
  } else {
    // 16-bit samples are signed: the bytes 00 80 read as -32768 and become -1, while 32767 lands
    // just below 1.
    for (std::size_t i = 0; i < count; ++i)
      pcm.samples[i] = static_cast<float>(static_cast<std::int16_t>(U16(data + 2 * i))) / 32768.0f;
  }
  return {std::move(pcm), {}};
}

}  // namespace Ember
