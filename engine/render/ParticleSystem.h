#pragma once
// Sprite particles for effects: muzzle flashes, sparks, smoke, debris. The simulation runs here
// in scaled time (so tests can count live particles); the window's renderer draws them later.
//
// A system plays in cycles of `duration` seconds. While it emits, it releases `emissionRate`
// particles per second plus its bursts (a count, or a count drawn from a range, at `time` seconds
// into each cycle); a looping system starts the next cycle at once, any other stops emitting at
// the end of its first and stops playing once its last particle dies. With `emission` off the
// cycle runs on but releases nothing (an effect kept alive but quiet). Particles leave the
// object's world position along its shape (a random direction, or within a cone around the
// object's forward) and then live in world space: moving the emitter does not drag them along.
// A particle's size is the start size times the emitter's world scale (its largest axis), so
// scaling an effect object scales its particles.
// Directions and range draws come from the engine's Random, so a seed replays an effect exactly.
//
// Authored values stay as written; the runtime multipliers (SetSpeedMultiplier and the others)
// scale them and replace each other rather than compound, so an effect taken from the pool again
// and scaled again is scaled once, and resetting a multiplier to 1 gives the authored effect back.
// A multiplier scales every form of its value (a curve through its multiplier); callers that
// must leave curves alone check ParticleValue::IsConstantOrRange first. Multipliers act on this
// system only.
//
// ParticleSystems on the objects below this one are its child systems: Play, Stop and Clear
// reach them too unless asked not to.
//
// Content fields: duration, looping, playOnAwake, startLifetime, startSpeed (ParticleValue),
// startSize, startColor, emission (on/off), emissionRate (ParticleValue), bursts
// ([{"time": 0, "count": 30}] or "count": [20, 40]), maxParticles, gravityModifier, shape
// (0 sphere, 1 cone), coneAngle (degrees), simulationSpeed.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/render/ParticleValue.h"

namespace Ember {

template <typename T>
class FieldList;

// `minCount` to `maxCount` particles (both included; equal for a fixed count) at `time` seconds
// into each cycle.
struct ParticleBurst {
  float time = 0;
  int minCount = 0;
  int maxCount = 0;

  ParticleBurst() = default;
  ParticleBurst(float at, int count) : time(at), minCount(count), maxCount(count) {}
  ParticleBurst(float at, int lo, int hi) : time(at), minCount(lo), maxCount(hi) {}
  bool IsRange() const { return minCount != maxCount; }
  bool operator==(const ParticleBurst&) const = default;
};
// {"time": seconds into the cycle, "count": particles or [min, max]}; throws
// std::invalid_argument on bad input.
void from_json(const nlohmann::json& j, ParticleBurst& burst);

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float size = 1;
  Color color;
  float age = 0;
  float lifetime = 1;
};

enum class ParticleShape { Sphere = 0, Cone = 1 };

class ParticleSystem : public Component {
  EMBER_COMPONENT(ParticleSystem)

 public:
  static constexpr float kGravity = 9.81f;

  static void Fields(FieldList<ParticleSystem>& f);

  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 5;
  ParticleValue startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::White();
  bool emission = true;
  ParticleValue emissionRate = 10;
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  float gravityModifier = 0;
  ParticleShape shape = ParticleShape::Cone;
  float coneAngle = 25;
  float simulationSpeed = 1;

  // Starts a cycle from its beginning; a system already emitting carries on.
  void Play(bool withChildren = true);
  // Stops emitting; live particles finish their lives unless `clear` removes them now.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  // Releases `count` particles now, whether or not the system plays (up to maxParticles).
  void Emit(int count);

  // From Play until Stop, or until a non-looping system has emitted its cycle and its particles died.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  // Playing or with particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Seconds into the current cycle.
  float CycleTime() const { return static_cast<float>(time_); }
  // Child systems (active ones on the objects below this one, depth first).
  std::vector<ParticleSystem*> ChildSystems() const;

  void SetSpeedMultiplier(float m) { speedMultiplier_ = m; }
  void SetLifetimeMultiplier(float m) { lifetimeMultiplier_ = m; }
  void SetSizeMultiplier(float m) { sizeMultiplier_ = m; }
  void SetEmissionMultiplier(float m) { emissionMultiplier_ = m; }
  void SetBurstMultiplier(float m) { burstMultiplier_ = m; }
  void SetSimulationSpeedMultiplier(float m) { simulationMultiplier_ = m; }
  float SpeedMultiplier() const { return speedMultiplier_; }
  float LifetimeMultiplier() const { return lifetimeMultiplier_; }
  float SizeMultiplier() const { return sizeMultiplier_; }
  float EmissionMultiplier() const { return emissionMultiplier_; }
  float BurstMultiplier() const { return burstMultiplier_; }
  float SimulationSpeedMultiplier() const { return simulationMultiplier_; }
  // The values in force: authored value times multiplier.
  ParticleValue EffectiveStartSpeed() const { return startSpeed.Scaled(speedMultiplier_); }
  float EffectiveStartLifetime() const { return startLifetime * lifetimeMultiplier_; }
  float EffectiveStartSize() const { return startSize * sizeMultiplier_; }
  ParticleValue EffectiveEmissionRate() const { return emissionRate.Scaled(emissionMultiplier_); }
  // A burst's count range under the burst multiplier: each end times the multiplier, cut to a
  // whole number towards zero.
  ParticleBurst EffectiveBurst(const ParticleBurst& burst) const;

  // Advances the simulation by `dt` seconds of the system's own time (Update calls it with the
  // scaled frame time times the simulation speed).
  void Simulate(float dt);

  void OnEnable() override;
  void Update() override;
  // An inactive effect is over: its particles go and it stops.
  void OnDisable() override;

 private:
  void EmitOne();
  // Fraction 0..1 of the current cycle, for values given as curves.
  float CycleFraction() const;
  // Emission over [time_, time_ + dt) of the current cycle, across cycle ends.
  void Emission(double dt);

  std::vector<Particle> particles_;
  double time_ = 0;
  double emissionDebt_ = 0;  // fractional particles owed by the rate
  bool playing_ = false;
  bool emitting_ = false;
  float speedMultiplier_ = 1;
  float lifetimeMultiplier_ = 1;
  float sizeMultiplier_ = 1;
  float emissionMultiplier_ = 1;
  float burstMultiplier_ = 1;
  float simulationMultiplier_ = 1;
};

}  // namespace Ember
