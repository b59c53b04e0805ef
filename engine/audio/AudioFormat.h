#pragma once
// The one sample format the mixer works in, and the decibel scale its volumes are set in.
// Every clip is converted to this format when it loads, so mixing never converts.
#include <cmath>

namespace Ember {

// Interleaved float stereo at 48 kHz: what phone and desktop devices run at natively.
inline constexpr int kMixRate = 48000;
inline constexpr int kMixChannels = 2;

// Volumes in dB: 0 is unity, kSilentDb and below is exactly silence, kMaxDb is the loudest boost
// a group may be set to.
inline constexpr float kSilentDb = -80.0f;
inline constexpr float kMaxDb = 20.0f;

inline float DbToGain(float dB) { return dB <= kSilentDb ? 0.0f : std::pow(10.0f, dB / 20.0f); }
inline float GainToDb(float gain) { return gain <= 1e-4f ? kSilentDb : 20.0f * std::log10(gain); }

inline long long SecondsToFrames(double seconds) { return std::llround(seconds * kMixRate); }
inline double FramesToSeconds(double frames) { return frames / kMixRate; }

}  // namespace Ember
