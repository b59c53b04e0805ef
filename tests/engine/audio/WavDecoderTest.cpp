/*
 * Checks two steps on the way from a sound file to playable frames: decoding WAV bytes into
 * samples, and converting samples to two sides at the mix rate. The decoder tests build a file in
 * memory with MakeWav, patch bytes or chunks where a case needs it, and expect either pcm or an
 * error text. The conversion tests use no file and hand float vectors straight to
 * AudioClip::FromSamples. The patch offsets rely on a plain layout: 12 bytes of RIFF header, a fmt
 * chunk of 8 + 16 bytes, then the data chunk at byte 36.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/WavDecoder.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace Ember {
namespace {

using AudioTest::Bytes;
using AudioTest::MakeWav;
using AudioTest::WavSpec;

TEST(WavDecoder, ReadsSixteenBitStereoSamplesInOrder) {
  // Four interleaved values over two channels make two frames, so Frames() is 2 while samples
  // holds 4. The 1e-4 tolerance covers rounding to 16 bits, where one step is about 0.00003.
  const std::string file = MakeWav({.channels = 2, .sampleRate = 44100, .bits = 16}, {0.5f, -0.5f, 0.25f, -1.0f});
  WavDecodeResult r = DecodeWav(Bytes(file));
  ASSERT_TRUE(r.pcm) << r.error;
  EXPECT_EQ(r.pcm->sampleRate, 44100);
  EXPECT_EQ(r.pcm->channels, 2);
  EXPECT_EQ(r.pcm->Frames(), 2);
  ASSERT_EQ(r.pcm->samples.size(), 4u);
  EXPECT_NEAR(r.pcm->samples[0], 0.5f, 1e-4);
  EXPECT_NEAR(r.pcm->samples[1], -0.5f, 1e-4);
  EXPECT_NEAR(r.pcm->samples[2], 0.25f, 1e-4);
  EXPECT_NEAR(r.pcm->samples[3], -1.0f, 1e-4);
}

TEST(WavDecoder, ReadsEightBitSamplesAsUnsigned) {
  // 8-bit WAV stores 128 as silence.
  std::string file = MakeWav({.channels = 1, .sampleRate = 8000, .bits = 8}, {0.0f, 0.0f, 0.0f});
  // Three mono 8-bit samples are the last three bytes, provided MakeWav adds no pad byte after the
  // odd-sized data. Writing them raw tests the decoder's mapping apart from the helper's own
  // encoding.
  file[file.size() - 3] = static_cast<char>(0);
  file[file.size() - 2] = static_cast<char>(128);
  file[file.size() - 1] = static_cast<char>(255);
  WavDecodeResult r = DecodeWav(Bytes(file));
  ASSERT_TRUE(r.pcm) << r.error;
  ASSERT_EQ(r.pcm->samples.size(), 3u);
  EXPECT_FLOAT_EQ(r.pcm->samples[0], -1.0f);
  EXPECT_FLOAT_EQ(r.pcm->samples[1], 0.0f);
  // With 0 read as -1 and 128 as 0, one step is 1/128, so 255 gives 127/128 = 0.992; hence the
  // wider tolerance.
  EXPECT_NEAR(r.pcm->samples[2], 1.0f, 0.01);
}

TEST(WavDecoder, SkipsUnknownChunksAndPadding) {
  std::string file = MakeWav({}, {0.5f});
  // An odd-sized LIST chunk (padded to even) between the header and fmt.
  const std::string list = std::string("LIST") + std::string("\x03\x00\x00\x00", 4) + "abc" + std::string(1, '\0');
  // Byte 12 is just after "WAVE". The RIFF size field is not raised by the 12 inserted bytes, so
  // decoding must not depend on it being exact.
  file.insert(12, list);
  WavDecodeResult r = DecodeWav(Bytes(file));
  ASSERT_TRUE(r.pcm) << r.error;
  EXPECT_NEAR(r.pcm->samples.at(0), 0.5f, 1e-4);
}

TEST(WavDecoder, AcceptsTheExtensibleHeaderForPcm) {
  std::string file = MakeWav({.formatTag = 0xFFFE}, {0.25f});
  // Grow fmt to the 40-byte extensible form whose sub-format starts with 1 (PCM).
  std::string extension(24, '\0');
  extension[0] = 22;  // cbSize
  extension[8] = 1;   // sub-format GUID, first two bytes
  // Offset 36 is the end of the 16-byte fmt body, and 16 + 24 gives the 40 written to the chunk's
  // size byte below. That byte lies before the insertion, so its index does not move.
  file.insert(12 + 8 + 16, extension);
  file[16] = 40;
  WavDecodeResult r = DecodeWav(Bytes(file));
  ASSERT_TRUE(r.pcm) << r.error;
  EXPECT_NEAR(r.pcm->samples.at(0), 0.25f, 1e-4);
}

// One refused input; `reason` only has to occur somewhere in the error, which may say more around
// it.
struct BadWav {
  const char* label;
  std::string bytes;
  const char* reason;
};

std::vector<BadWav> BadWavs() {
  const std::vector<float> one = {0.1f, 0.2f};
  std::string truncated = MakeWav({}, one);
  // Two 16-bit mono samples take 4 bytes. Dropping one leaves the header's 4 against 3 real bytes.
  truncated.resize(truncated.size() - 1);
  std::string noData = MakeWav({}, one);
  // Renaming a chunk id keeps sizes and offsets intact, so the decoder walks past it as an unknown
  // chunk and then misses the one it needs.
  noData.replace(36, 4, "junk");
  std::string noFmt = MakeWav({}, one);
  noFmt.replace(12, 4, "fmx ");
  return {
      {.label = "empty", .bytes = "", .reason = "not a RIFF/WAVE file"},
      {.label = "text", .bytes = "hello, this is not audio at all", .reason = "not a RIFF/WAVE file"},
      {.label = "float",
       .bytes = MakeWav({.bits = 16, .formatTag = 3}, one),
       .reason = "unsupported format 3 (only PCM)"},
      {.label = "24-bit",
       .bytes = MakeWav({.bits = 24, .blockAlign = 3}, {}),
       .reason = "unsupported 24 bits per sample (8 or 16)"},
      {.label = "3 channels",
       .bytes = MakeWav({.channels = 3}, {0, 0, 0}),
       .reason = "unsupported channel count 3 (1 or 2)"},
      {.label = "rate 0", .bytes = MakeWav({.sampleRate = 0}, one), .reason = "unsupported sample rate 0 Hz"},
      {.label = "bad align",
       .bytes = MakeWav({.blockAlign = 4}, one),
       .reason = "block align 4 does not match 1 channels of 16 bits"},
      {.label = "truncated data", .bytes = truncated, .reason = "data chunk says 4 bytes but the file holds 3"},
      {.label = "no data chunk", .bytes = noData, .reason = "no data chunk"},
      {.label = "no fmt chunk", .bytes = noFmt, .reason = "no fmt chunk"},
      {.label = "no samples", .bytes = MakeWav({}, {}), .reason = "no samples"},
  };
}

TEST(WavDecoder, RefusesMalformedFilesWithTheReason) {
  for (const BadWav& bad : BadWavs()) {
    SCOPED_TRACE(bad.label);
    WavDecodeResult r = DecodeWav(Bytes(bad.bytes));
    EXPECT_FALSE(r.pcm);
    EXPECT_NE(r.error.find(bad.reason), std::string::npos) << r.error;
  }
}

TEST(AudioClipConversion, MonoIsCopiedToBothSides) {
  const std::vector<float> mono = {0.1f, -0.2f, 0.3f};
  auto clip = AudioClip::FromSamples("mono", mono, 1, kMixRate);
  ASSERT_EQ(clip->Frames(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(clip->Left(i), mono[static_cast<std::size_t>(i)]);
    EXPECT_FLOAT_EQ(clip->Right(i), mono[static_cast<std::size_t>(i)]);
  }
  // The source count stays 1 even though the clip answers for both sides.
  EXPECT_EQ(clip->SourceChannels(), 1);
}

TEST(AudioClipConversion, HalfRateDoublesTheFramesWithInterpolatedValuesBetween) {
  // 24 kHz to 48 kHz: every second output frame lies halfway between two input frames.
  const std::vector<float> stereo = {0.0f, 1.0f, 0.4f, 0.6f, 0.8f, 0.2f};
  // Output frame i reads input position i / 2: frame 1 on the left is midway between 0.0 and 0.4,
  // so 0.2. Frame 5 falls at 2.5, past the last input frame, and repeats it.
  auto clip = AudioClip::FromSamples("half", stereo, 2, kMixRate / 2);
  ASSERT_EQ(clip->Frames(), 6);
  const float left[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.8f};  // the last input value holds
  const float right[] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.2f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(clip->Left(i), left[i], 1e-6) << i;
    EXPECT_NEAR(clip->Right(i), right[i], 1e-6) << i;
  }
  EXPECT_EQ(clip->SourceSampleRate(), kMixRate / 2);
}

TEST(AudioClipConversion, KeepsTheLengthInSecondsAtAnyRate) {
  for (int rate : {8000, 16000, 22050, 44100, 48000, 96000}) {
    SCOPED_TRACE(rate);
    std::vector<float> ramp(static_cast<std::size_t>(rate / 2));  // half a second
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / static_cast<float>(ramp.size());
    auto clip = AudioClip::FromSamples("r", ramp, 1, rate);
    EXPECT_EQ(clip->Frames(), kMixRate / 2);
    EXPECT_NEAR(clip->Length(), 0.5f, 1e-6);
    // A quarter of the way through the clip the ramp reads a quarter, whatever the rate was.
    EXPECT_NEAR(clip->Left(kMixRate / 8), 0.25f, 2.0f / static_cast<float>(rate));
  }
}

}  // namespace
}  // namespace Ember
