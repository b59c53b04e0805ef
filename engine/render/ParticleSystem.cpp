/*
 * Runs the particle simulation. Update hands Simulate a scaled time step; Simulate moves and ages
 * the live particles, drops the expired ones, then lets Emission advance the cycle clock and
 * release new ones through Emit and EmitOne. The clock, the emission debt and the two flags are
 * shared state: Play resets clock and debt for a fresh start, and Emission clears emitting_ when a
 * non-looping cycle ends. Random draws come from the engine's Random, so their number and order
 * are part of what a seed replays.
 */
#include "engine/render/ParticleSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"

namespace Ember {

namespace {
// A cycle shorter than this would spin the emission loop; nobody authors one on purpose.
constexpr double kMinimumCycle = 1e-3;
// Rounding of the per-frame rate sums (10 per second over 60 frames adds to 9.9999...) must not
// lose a particle.
constexpr double kDebtSlack = 1e-6;
// More than any effect needs; keeps a typo from asking for billions of particles.
constexpr double kMaxBurst = 1e6;
}  // namespace

void from_json(const nlohmann::json& j, ParticleBurst& burst) {
  auto bad = [](const std::string& why) {
    throw std::invalid_argument(
        fmt::format(R"(expected a burst {{"time": seconds, "count": particles or [min, max]}}: {})", why));
  };
  // Accepts 30.0 as 30, but throws on 2.5 or -1. The bound is checked before the cast, so the
  // value fits an int.
  auto whole = [&bad](const nlohmann::json& n) {
    if (!n.is_number() || n.get<double>() < 0 || n.get<double>() > kMaxBurst ||
        std::floor(n.get<double>()) != n.get<double>())
      bad(fmt::format("\"count\" must be a whole number from 0 to {:g}, not {}", kMaxBurst, n.dump()));
    return static_cast<int>(n.get<double>());
  };
  if (!j.is_object()) bad("not an object");
  for (const auto& [key, value] : j.items())
    if (key != "time" && key != "count") bad(fmt::format("unknown key \"{}\"", key));
  ParticleBurst b;
  if (j.contains("time")) {
    if (!j["time"].is_number() || !(j["time"].get<double>() >= 0) || !std::isfinite(j["time"].get<double>()))
      bad("\"time\" must be a number of seconds, 0 or more");
    b.time = j["time"].get<float>();
  }
  if (!j.contains("count")) bad("\"count\" is missing");
  const auto& count = j["count"];
  if (count.is_array()) {
    if (count.size() != 2) bad("a \"count\" range is [min, max]");
    b.minCount = whole(count[0]);
    b.maxCount = whole(count[1]);
    if (b.minCount > b.maxCount) bad(fmt::format("the \"count\" range {} runs backwards", count.dump()));
  } else {
    b.minCount = b.maxCount = whole(count);
  }
  // Assigned only once everything has passed, so a throw leaves the caller's burst as it was.
  burst = b;
}

void ParticleSystem::Fields(FieldList<ParticleSystem>& f) {
  f.Add("duration", &ParticleSystem::duration);
  f.Add("looping", &ParticleSystem::looping);
  f.Add("playOnAwake", &ParticleSystem::playOnAwake);
  f.Add("startLifetime", &ParticleSystem::startLifetime);
  f.Add("startSpeed", &ParticleSystem::startSpeed);
  f.Add("startSize", &ParticleSystem::startSize);
  f.Add("startColor", &ParticleSystem::startColor);
  f.Add("emission", &ParticleSystem::emission);
  f.Add("emissionRate", &ParticleSystem::emissionRate);
  f.Add("bursts", &ParticleSystem::bursts);
  f.Add("maxParticles", &ParticleSystem::maxParticles);
  f.Add("gravityModifier", &ParticleSystem::gravityModifier);
  f.Add("shape", &ParticleSystem::shape);
  f.Add("coneAngle", &ParticleSystem::coneAngle);
  f.Add("simulationSpeed", &ParticleSystem::simulationSpeed);
}

// Starts at the children, which keeps this system itself out of the list.
std::vector<ParticleSystem*> ParticleSystem::ChildSystems() const {
  std::vector<ParticleSystem*> out;
  const GameObject& o = GetGameObject();
  for (int i = 0; i < o.ChildCount(); ++i)
    if (GameObject* child = o.Child(i); child->IsAlive()) child->GetComponentsInChildren(out);
  return out;
}

void ParticleSystem::Play(bool withChildren) {
  if (!emitting_) {
    time_ = 0;
    emissionDebt_ = 0;
    // The clamp limits the memory taken up front and keeps a negative maxParticles from turning
    // into a huge unsigned size.
    particles_.reserve(static_cast<std::size_t>(std::clamp(maxParticles, 0, 4096)));
  }
  emitting_ = true;
  playing_ = true;
  // ChildSystems already holds the deeper levels, so each child is told not to pass the call on.
  if (withChildren)
    for (ParticleSystem* child : ChildSystems()) child->Play(false);
}

// Particles left alive still move and age, since Simulate does not look at playing_ before
// advancing them.
void ParticleSystem::Stop(bool withChildren, bool clear) {
  emitting_ = false;
  playing_ = false;
  if (clear) particles_.clear();
  if (withChildren)
    for (ParticleSystem* child : ChildSystems()) child->Stop(false, clear);
}

// Leaves both flags alone: a system that is emitting goes on and fills up again.
void ParticleSystem::Clear(bool withChildren) {
  particles_.clear();
  emissionDebt_ = 0;
  if (withChildren)
    for (ParticleSystem* child : ChildSystems()) child->Clear(false);
}

// Particles beyond maxParticles are dropped, not queued for later; a count of zero or less
// releases nothing.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && ParticleCount() < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (ParticleCount() >= maxParticles) return;
  const Transform& t = GetTransform();
  Random& random = GetEngine().GetRandom();
  Vec3 direction;
  if (shape == ParticleShape::Sphere) {
    // The rejection sampler can land on the centre; a few tries always find a direction.
    for (int tries = 0; tries < 8 && direction.SqrLength() < 1e-6f; ++tries) {
      auto p = random.InsideUnitSphere();
      direction = Vec3{p[0], p[1], p[2]}.Normalized();
    }
    if (direction.SqrLength() < 1e-6f) direction = t.Forward();
  } else {
    auto c = random.InsideUnitCircle();
    // The tangent grows without bound towards 90 degrees, hence the limit of 89. At 45 it is 1, so
    // a point on the circle's rim leans 45 degrees from forward.
    const float spread = std::tan(Clamp(coneAngle, 0, 89) * kDeg2Rad);
    direction = (t.Forward() + (t.Right() * c[0] + t.Up() * c[1]) * spread).Normalized();
  }
  // Evaluated and then scaled (the same as EffectiveStartSpeed's value, without copying a curve
  // for every particle).
  const float speedDraw = startSpeed.mode == ParticleValueMode::TwoConstants ? random.Value() : 0;
  Particle p;
  p.position = t.Position();
  p.velocity = direction * (startSpeed.Evaluate(CycleFraction(), speedDraw) * speedMultiplier_);
  // A bigger effect object makes bigger particles (an effect scaled up for a heavier round).
  const Vec3 scale = t.LossyScale();
  // Absolute values keep a mirrored object, with a scale of -2 say, from giving a negative size.
  p.size = EffectiveStartSize() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  p.color = startColor;
  p.lifetime = EffectiveStartLifetime();
  particles_.push_back(p);
}

// Splits the step at cycle ends. Looping with duration 1, clock 0.9 and dt 0.3, the first pass
// covers 0.9 to 1 and the second 0 to 0.2. A non-looping system leaves the loop after the first
// pass and the rest of dt goes unused.
void ParticleSystem::Emission(double dt) {
  const double cycle = std::max(static_cast<double>(duration), kMinimumCycle);
  double remaining = dt;
  while (remaining > 0 && emitting_) {
    const double start = time_;
    const double end = std::min(start + remaining, cycle);
    // What is left after rounding can be too small to move the clock at all.
    if (end <= start && end < cycle) break;
    if (emission) {
      for (const ParticleBurst& authored : bursts) {
        // The start is included and the end is not, so a burst on the border of two steps fires
        // once. One timed at or after the cycle's end does not fire.
        if (authored.time < start || authored.time >= end) continue;
        const ParticleBurst b = EffectiveBurst(authored);
        // The + 1 keeps maxCount itself in the draw. A fixed count takes nothing from Random.
        Emit(b.IsRange() ? GetEngine().GetRandom().Range(b.minCount, b.maxCount + 1) : b.minCount);
      }
      // A ranged rate draws once per step: the spread shows over frames, not within one.
      const float rateDraw = emissionRate.mode == ParticleValueMode::TwoConstants ? GetEngine().GetRandom().Value() : 0;
      const float rate = emissionRate.Evaluate(CycleFraction(), rateDraw) * emissionMultiplier_;
      emissionDebt_ += std::max(0.0, static_cast<double>(rate)) * (end - start);
    }
    if (emissionDebt_ + kDebtSlack >= 1) {
      const double whole = std::floor(emissionDebt_ + kDebtSlack);
      // A debt of 2.5 releases 2 and keeps 0.5. With the slack, 0.9999999 counts as 1 and would
      // leave a tiny negative debt, which the max lifts to 0.
      emissionDebt_ = std::max(0.0, emissionDebt_ - whole);
      // Capped before the cast, because converting a double beyond int's range is undefined.
      Emit(static_cast<int>(std::min(whole, 1e7)));
    }
    remaining -= end - start;
    // The clock moves only after the releases above, so curves are read at the start of the step.
    time_ = end;
    if (time_ >= cycle) {
      time_ = 0;
      if (!looping) emitting_ = false;
    }
  }
  // Parks the clock at the end of the cycle instead of the 0 set in the loop; Play rewinds it.
  if (!looping && !emitting_) time_ = cycle;
}

float ParticleSystem::CycleFraction() const {
  // The same floor as in Emission, which also avoids dividing by a zero duration.
  const double cycle = std::max(static_cast<double>(duration), kMinimumCycle);
  return static_cast<float>(std::clamp(time_ / cycle, 0.0, 1.0));
}

ParticleBurst ParticleSystem::EffectiveBurst(const ParticleBurst& burst) const {
  auto scale = [this](int count) {
    // 5 particles at a multiplier of 0.5 make 2; a negative multiplier makes 0.
    const double scaled = std::trunc(static_cast<double>(count) * static_cast<double>(burstMultiplier_));
    return static_cast<int>(std::clamp(scaled, 0.0, kMaxBurst));
  };
  return {burst.time, scale(burst.minCount), scale(burst.maxCount)};
}

void ParticleSystem::Simulate(float dt) {
  // Written this way round so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0)) return;
  const Vec3 gravity = Vec3{0, -kGravity, 0} * gravityModifier;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so this step's gravity already counts in the move.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removal comes before Emission so that expired particles free their places under maxParticles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_) Emission(dt);
  // Checked after Emission, so particles released in the last step of a cycle keep the system
  // playing until they die.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
  GetEngine().GetModule<RenderWorld>().ParticleSystems().Add(*this);
  // Child systems start from their own OnEnable and playOnAwake.
  if (playOnAwake) Play(false);
}

void ParticleSystem::Update() { Simulate(GetEngine().GetTime().DeltaTime() * simulationSpeed * simulationMultiplier_); }

void ParticleSystem::OnDisable() {
  GetEngine().GetModule<RenderWorld>().ParticleSystems().Remove(*this);
  Stop(false, true);
}

}  // namespace Ember
