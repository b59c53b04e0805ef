#pragma once
// A seeded random source that draws the same sequence on every platform and compiler, so a seed
// (or a saved State()) replays a run exactly. The generator is PCG32 (XSH RR, one fixed stream)
// and every draw below is plain integer or IEEE float arithmetic of our own: no standard-library
// distribution (their output differs between libraries) and no transcendental function (libm
// results differ between platforms).
#include <array>
#include <cstdint>

namespace Ember {

class Random {
 public:
  // The seed goes through splitmix64 before it becomes the state, so seeds 0, 1, 2... start far
  // apart in the sequence.
  explicit Random(std::uint64_t seed = 0);

  void Seed(std::uint64_t seed);

  // The whole generator state: SetState(State()) resumes the sequence exactly where it was. Every
  // 64-bit value is a valid state.
  std::uint64_t State() const { return state_; }
  void SetState(std::uint64_t state) { state_ = state; }

  // Uniform over all 2^32 values.
  std::uint32_t NextU32();

  // Uniform integer in [min, maxExclusive): the upper bound is never drawn. An empty range
  // (maxExclusive <= min) returns min without drawing. Unbiased for every span, including the
  // full span of int.
  int Range(int min, int maxExclusive);

  // Uniform on [0, 1], both ends included: u = (NextU32() >> 8) / 16777215, i.e. 2^24 evenly
  // spaced steps where the top 24 bits all zero give exactly 0 and all one give exactly 1.
  // Exactly one draw.
  float Value();

  // min + (max - min) * u with u as Value(): both ends included, exactly min at u = 0 and exactly
  // max at u = 1, never outside [min, max] (reversed bounds are allowed). Exactly one draw.
  float Range(float min, float max);

  // Uniform inside (or on) the unit sphere / disc, by rejection from the enclosing cube / square.
  // The number of draws varies (on average about 5.7 and 2.5); the result is still reproducible.
  std::array<float, 3> InsideUnitSphere();
  std::array<float, 2> InsideUnitCircle();

 private:
  std::uint64_t state_ = 0;
};

}  // namespace Ember
