#pragma once
// Haptic feedback: named vibration patterns and the one plain device vibration. An engine module,
// so it lives for the whole run.
//
// Every pattern played is recorded (name and the real time it started), device or not, so tests
// and headless runs can see what a player would have felt. The pulses of a pattern reach the
// device on real time, in the Input stage of the frame they fall due: a pattern keeps its rhythm
// while the game is slowed or paused.
//
// The device: none until UseDevice(true) opens SDL's first haptic device; the app decides that in
// one place. No device (a desktop, CI) logs one line and leaves the module recording only.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Engine.h"

namespace Ember {

class HapticBackend;

struct HapticPulse {
  float strength = 1;  // 0..1
  float seconds = 0;   // how long it buzzes
  float startsAt = 0;  // seconds after the pattern starts
};

struct HapticPattern {
  std::string name;
  std::vector<HapticPulse> pulses;
};

struct HapticRecord {
  std::string pattern;
  double realTime = 0;  // the engine's unscaled time when it was played
};

class Haptics : public EngineModule {
 public:
  // The name the plain device vibration is recorded under.
  static constexpr const char* kVibrate = "Vibrate";
  // The record keeps the latest entries only; Count() keeps counting.
  static constexpr std::size_t kRecordLimit = 256;

  explicit Haptics(Engine& engine);
  ~Haptics() override;
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  // The running engine's module (made on first use); none without a running engine.
  static Haptics* Current();

  // The named patterns: Selection, Success, Warning, Failure, LightImpact, MediumImpact,
  // HeavyImpact, RigidImpact and SoftImpact, plus Vibrate.
  static const std::vector<HapticPattern>& Patterns();
  static const HapticPattern* FindPattern(std::string_view name);

  // Plays a named pattern. An unknown name plays nothing and warns once per name.
  bool Play(std::string_view pattern);
  // The plain device vibration.
  void Vibrate() { Play(kVibrate); }

  const std::deque<HapticRecord>& Played() const { return played_; }
  // Patterns played since the module was made (or the record cleared), `name` only when given.
  long long Count(std::string_view name = {}) const;
  void ClearRecord();

  // Opens (true) or closes (false) the haptic device. True when a device is in use afterwards.
  bool UseDevice(bool use);
  bool UsingDevice() const { return backend_ != nullptr; }
  // Replaces the device (tests hand in a fake one); none records only.
  void SetBackend(std::unique_ptr<HapticBackend> backend);

  // Sends the pulses that are due; the Input stage calls it.
  void Step();

 private:
  struct PendingPulse {
    double dueAt = 0;
    HapticPulse pulse;
  };

  Engine& engine_;
  std::deque<HapticRecord> played_;
  std::vector<std::pair<std::string, long long>> counts_;
  long long total_ = 0;
  std::vector<PendingPulse> pending_;
  std::unique_ptr<HapticBackend> backend_;
  std::vector<std::string> warnedNames_;
  bool warnedDevice_ = false;
  int systemId_ = 0;
};

}  // namespace Ember
