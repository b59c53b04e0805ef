/*
 * Keeps timed shake impulses and sums them into one offset on request. A source hands its settings
 * to the shared Impulses module, which stamps them with a serial and start time; a listener later
 * asks for the sum on its channels and scales it by its gain. Nothing is advanced per frame: each
 * offset is computed from the impulse's age, and finished impulses are dropped when the list is
 * read.
 */
#include "engine/camera/Impulse.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/GameObject.h"

namespace Ember {

namespace {

// A well-mixed 32-bit hash (the finaliser of a common integer hash), so neighbouring inputs
// give unrelated outputs.
std::uint32_t Mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// A value in [-1, 1] for lattice point `k` of one axis of one impulse.
float Lattice(std::uint32_t serial, std::int64_t k, std::uint32_t axis) {
  std::uint32_t h = Mix(serial * 0x9E3779B9U ^ Mix(static_cast<std::uint32_t>(k) + axis * 0x632BE5ABU));
  // The top 24 bits fit a float exactly: 0 gives -1 and 16777215 / 8388607.5 - 1 gives 1.
  return static_cast<float>(h >> 8) / 8388607.5f - 1.0f;
}

}  // namespace

// Fades with the square of the time left: at 0.2 s of 0.4 s, left is 0.5 and the strength 0.25.
// The duration test also guards the division.
float Impulses::Envelope(float age, float duration) {
  if (duration <= 0 || age < 0 || age >= duration) return 0;
  float left = 1 - age / duration;
  return left * left;
}

Vec3 Impulses::Pattern(std::uint32_t serial, float age, float frequency) {
  const float x = std::max(0.0f, age * frequency);
  const float cell = std::floor(x);
  const float f = x - cell;
  // Smoothstep has zero slope at both ends, so the motion has no kink where one cell meets the
  // next. At frequency 20 and age 0.125, x is 2.5 and the result lies halfway between lattice
  // points 2 and 3.
  const float s = f * f * (3 - 2 * f);
  const auto k = static_cast<std::int64_t>(cell);
  float v[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis)
    v[axis] = Lerp(Lattice(serial, k, axis), Lattice(serial, k + 1, axis), s);
  return {v[0], v[1], v[2]};
}

void Impulses::Add(Impulse impulse) {
  // Overwrites whatever the caller set, so the zeros from GenerateImpulse never count.
  impulse.serial = nextSerial_++;
  impulse.startTime = engine_.GetTime().TimeSinceStart();
  impulses_.push_back(std::move(impulse));
}

void Impulses::Prune() {
  const double now = engine_.GetTime().TimeSinceStart();
  std::erase_if(impulses_, [now](const Impulse& i) { return now - i.startTime >= static_cast<double>(i.duration); });
}

const std::vector<Impulse>& Impulses::Active() {
  Prune();
  return impulses_;
}

Vec3 Impulses::OffsetAt(const std::vector<std::string>& channels) {
  Prune();
  const double now = engine_.GetTime().TimeSinceStart();
  Vec3 sum;
  for (const Impulse& i : impulses_) {
    if (!channels.empty() && std::find(channels.begin(), channels.end(), i.channel) == channels.end()) continue;
    // Subtracted as doubles first; narrowing the clock itself to float would make the age coarse
    // in a long run.
    const auto age = static_cast<float>(now - i.startTime);
    sum += Pattern(i.serial, age, i.frequency) * (i.amplitude * Envelope(age, i.duration));
  }
  return sum;
}

void ImpulseSource::Fields(FieldList<ImpulseSource>& f) {
  f.Add("channel", &ImpulseSource::channel);
  f.Add("amplitude", &ImpulseSource::amplitude);
  f.Add("duration", &ImpulseSource::duration);
  f.Add("frequency", &ImpulseSource::frequency);
}

void ImpulseSource::GenerateImpulse(float force) {
  if (duration <= 0) return;
  GetEngine().GetModule<Impulses>().Add({channel, amplitude * force, duration, frequency, 0, 0});
}

void ImpulseListener::Fields(FieldList<ImpulseListener>& f) {
  f.Add("gain", &ImpulseListener::gain);
  f.Add("channels", &ImpulseListener::channels);
}

bool ImpulseListener::Hears(const std::string& channel) const {
  return channels.empty() || std::find(channels.begin(), channels.end(), channel) != channels.end();
}

Vec3 ImpulseListener::Offset() const {
  if (gain == 0) return {};
  return GetEngine().GetModule<Impulses>().OffsetAt(channels) * gain;
}

}  // namespace Ember
