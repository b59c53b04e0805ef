#include "engine/core/Random.h"

namespace Ember {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// PCG's default stream. Fixing it keeps the state one 64-bit number.
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

std::uint64_t SplitMix64(std::uint64_t x) {
  std::uint64_t z = x + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) { state_ = SplitMix64(seed); }

std::uint32_t Random::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rotation = static_cast<std::uint32_t>(old >> 59);
  return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The span of two ints always fits 32 unsigned bits.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Multiply-and-shift maps a draw onto [0, span); draws whose low half lands in the first
  // (2^32 mod span) values would make some results more likely, so they are drawn again.
  std::uint64_t product = static_cast<std::uint64_t>(NextU32()) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(NextU32()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  const auto offset = static_cast<std::int64_t>(product >> 32);
  return static_cast<int>(min + offset);
}

float Random::Value() {
  // 2^24 - 1 and every 24-bit integer are exact in a float, and IEEE division rounds the same
  // everywhere.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
  const float u = Value();
  // The ends are returned as given, so they are hit exactly even where max - min overflows.
  if (u == 0.0f) return min;
  if (u == 1.0f) return max;
  // Separate statements: a compiler allowed to fuse a*b+c into one instruction would round
  // differently from one that does not.
  const float scaled = (max - min) * u;
  const float value = min + scaled;
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  return value < lo ? lo : (value > hi ? hi : value);
}

std::array<float, 3> Random::InsideUnitSphere() {
  for (;;) {
    const float x = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    const float z = Range(-1.0f, 1.0f);
    const float xx = x * x;
    const float yy = y * y;
    const float zz = z * z;
    const float lengthSquared = xx + yy + zz;
    if (lengthSquared <= 1.0f) return {x, y, z};
  }
}

std::array<float, 2> Random::InsideUnitCircle() {
  for (;;) {
    const float x = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    const float xx = x * x;
    const float yy = y * y;
    const float lengthSquared = xx + yy;
    if (lengthSquared <= 1.0f) return {x, y};
  }
}

}  // namespace Ember
