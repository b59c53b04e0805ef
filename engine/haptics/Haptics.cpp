/*
 * Turns named vibration patterns into timed pulses on a device and keeps a record of what was
 * played. Play looks the name up in the built-in table, records it, queues its pulses with
 * absolute due times and calls Step, which sends whatever is due. A system in the Input stage
 * calls Step again for the later pulses. Both read the unscaled clock, so due times and the
 * current time are comparable. Recording needs no backend; without one nothing is queued.
 */
#include "engine/haptics/Haptics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/haptics/HapticBackend.h"

namespace Ember {

namespace {

HapticPattern Pattern(std::string name, std::vector<HapticPulse> pulses) {
  return {std::move(name), std::move(pulses)};
}

}  // namespace

const std::vector<HapticPattern>& Haptics::Patterns() {
  // Modelled on the phone platforms' feedback kinds: ticks for selections, two or three taps for
  // notifications, one tap of a strength for impacts.
  static const std::vector<HapticPattern> patterns = {
      Pattern("Selection", {{0.3f, 0.010f, 0}}),
      Pattern("Success", {{0.5f, 0.030f, 0}, {0.8f, 0.040f, 0.10f}}),
      Pattern("Warning", {{0.8f, 0.040f, 0}, {0.5f, 0.030f, 0.15f}}),
      Pattern("Failure", {{0.7f, 0.040f, 0}, {0.7f, 0.040f, 0.10f}, {1.0f, 0.060f, 0.20f}}),
      Pattern("LightImpact", {{0.35f, 0.020f, 0}}),
      Pattern("MediumImpact", {{0.6f, 0.030f, 0}}),
      Pattern("HeavyImpact", {{1.0f, 0.040f, 0}}),
      Pattern("RigidImpact", {{1.0f, 0.015f, 0}}),
      Pattern("SoftImpact", {{0.5f, 0.060f, 0}}),
      Pattern(kVibrate, {{1.0f, 0.400f, 0}}),
  };
  return patterns;
}

const HapticPattern* Haptics::FindPattern(std::string_view name) {
  for (const HapticPattern& p : Patterns())
    if (p.name == name) return &p;
  return nullptr;
}

Haptics::Haptics(Engine& engine) : engine_(engine) {
  // The callback captures this, so the destructor has to remove the system by the id kept here.
  systemId_ = engine.AddSystem(FrameStage::Input, "Haptics", [this] { Step(); });
}

Haptics::~Haptics() { engine_.RemoveSystem(systemId_); }

Haptics* Haptics::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->GetModule<Haptics>() : nullptr;
}

bool Haptics::Play(std::string_view name) {
  const HapticPattern* pattern = FindPattern(name);
  if (!pattern) {
    // An unknown name is logged on its first use only, and it changes neither the record nor the
    // counts.
    if (std::find(warnedNames_.begin(), warnedNames_.end(), name) == warnedNames_.end()) {
      warnedNames_.emplace_back(name);
      Log::Warningf("haptics: no pattern \"{}\"; nothing plays", name);
    }
    return false;
  }
  const double now = engine_.GetTime().UnscaledTime();
  played_.push_back({pattern->name, now});
  // Only the oldest entry goes; total_ and counts_ still include it, so they can exceed the
  // record's length.
  if (played_.size() > kRecordLimit) played_.pop_front();
  ++total_;
  auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == pattern->name; });
  if (it == counts_.end())
    counts_.emplace_back(pattern->name, 1);
  else
    ++it->second;

  // "Success" played at 5.0 queues pulses due at 5.0 and 5.1.
  if (backend_)
    for (const HapticPulse& pulse : pattern->pulses) pending_.push_back({now + pulse.startsAt, pulse});
  // The first pulse starts now rather than at the next frame's Input stage.
  Step();
  return true;
}

long long Haptics::Count(std::string_view name) const {
  if (name.empty()) return total_;
  for (const auto& [n, c] : counts_)
    if (n == name) return c;
  return 0;
}

void Haptics::ClearRecord() {
  played_.clear();
  counts_.clear();
  total_ = 0;
}

void Haptics::Step() {
  if (pending_.empty()) return;
  if (!backend_) {
    pending_.clear();
    return;
  }
  const double now = engine_.GetTime().UnscaledTime();
  // Due pulses in pattern order; a later pulse of the same frame replaces an earlier one on the
  // motor, as it would on the device.
  std::stable_sort(pending_.begin(), pending_.end(), [](const auto& a, const auto& b) { return a.dueAt < b.dueAt; });
  std::size_t sent = 0;
  // The sort puts due pulses at the front, so the walk stops at the first later one and the erase
  // below removes a plain prefix. The small margin keeps a rounding error from delaying a pulse by
  // a frame.
  while (sent < pending_.size() && pending_[sent].dueAt <= now + 1e-9) {
    const HapticPulse& p = pending_[sent].pulse;
    // Rounded, not truncated, so a product just under a whole millisecond does not lose one.
    backend_->Rumble(p.strength, static_cast<int>(std::lround(p.seconds * 1000)));
    ++sent;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(sent));
}

bool Haptics::UseDevice(bool use) {
  if (!use) {
    backend_.reset();
    pending_.clear();
    return false;
  }
  if (backend_) return true;
  std::string error;
  backend_ = OpenSdlHapticBackend(error);
  if (!backend_) {
    if (!warnedDevice_)
      Log::Infof("haptics: no haptic device ({}); patterns are recorded only",
                 error.empty() ? "no reason given" : error);
    // Later failures stay quiet, though each call still tries to open a device.
    warnedDevice_ = true;
    return false;
  }
  Log::Infof("haptics: playing through the haptic device ({})", backend_->Name());
  return true;
}

void Haptics::SetBackend(std::unique_ptr<HapticBackend> backend) {
  backend_ = std::move(backend);
  // Pulses queued for the previous backend must not play on the new one.
  pending_.clear();
}

}  // namespace Ember
