#pragma once
// Camera shake as impulses: a source (an explosion, a landing, a hit) sends a decaying impulse
// and every listening virtual camera turns the impulses it hears into a position offset of the
// main camera while it is live. The shake is a fixed noise pattern (a hash of the impulse's serial
// number and time, smoothly interpolated), so the same run shakes the same way and the game's
// random sequence is left alone. Its size is amplitude * force * the listener's gain, fading to
// zero over the impulse's duration; a gain of 0 gives no shake at all.
//
// Content fields: ImpulseSource - channel, amplitude, duration, frequency (wobbles per second);
// ImpulseListener - gain, channels (empty: every channel).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/runtime/Engine.h"

namespace Ember {

template <typename T>
class FieldList;

struct Impulse {
  std::string channel;
  float amplitude = 1;  // world units at full strength, before the listener's gain
  float duration = 0.5f;
  float frequency = 20;
  double startTime = 0;  // scaled seconds since start
  std::uint32_t serial = 0;
};

// The impulses still under way, shared by every source and listener of an engine.
class Impulses : public EngineModule {
 public:
  explicit Impulses(Engine& engine) : engine_(engine) {}

  void Add(Impulse impulse);
  // Impulses that have not yet faded out at the current time.
  const std::vector<Impulse>& Active();
  // The summed offset of the impulses on `channels` (empty: all) at the current time, gain 1.
  Vec3 OffsetAt(const std::vector<std::string>& channels);

  // Strength of an impulse `age` seconds old: 1 at the start, falling to 0 at `duration`.
  static float Envelope(float age, float duration);
  // The shake pattern of impulse `serial` at `age`: each axis in [-1, 1].
  static Vec3 Pattern(std::uint32_t serial, float age, float frequency);

 private:
  void Prune();

  Engine& engine_;
  std::vector<Impulse> impulses_;
  std::uint32_t nextSerial_ = 1;
};

class ImpulseSource : public Component {
  EMBER_COMPONENT(ImpulseSource)

 public:
  static void Fields(FieldList<ImpulseSource>& f);

  std::string channel;
  float amplitude = 0.5f;
  float duration = 0.4f;
  float frequency = 20;

  // Starts an impulse of amplitude * force now.
  void GenerateImpulse(float force = 1);
};

class ImpulseListener : public Component {
  EMBER_COMPONENT(ImpulseListener)

 public:
  static void Fields(FieldList<ImpulseListener>& f);

  float gain = 1;
  std::vector<std::string> channels;

  void SetGain(float value) { gain = value; }
  bool Hears(const std::string& channel) const;
  // The offset this listener adds to the camera this frame.
  Vec3 Offset() const;
};

}  // namespace Ember
