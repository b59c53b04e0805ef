// The haptics module: what it records, and the pulses that reach a device on real time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/haptics/HapticBackend.h"
#include "engine/haptics/Haptics.h"
#include "tests/support/EngineFixture.h"

namespace Ember {
namespace {

struct Pulse {
  float strength;
  int milliseconds;
  double at;  // engine unscaled time when it reached the device
};

// Holds references, not copies: the pulses land in the fixture's vector, so a test can still read
// them after haptics has closed the backend.
class FakeHapticDevice final : public HapticBackend {
 public:
  FakeHapticDevice(std::vector<Pulse>& log, Engine& engine) : log_(log), engine_(engine) {}
  const char* Name() const override { return "fake"; }
  void Rumble(float strength, int milliseconds) override {
    log_.push_back({strength, milliseconds, engine_.GetTime().UnscaledTime()});
  }

 private:
  std::vector<Pulse>& log_;
  Engine& engine_;
};

class HapticsTest : public Testing::EngineFixture {
 protected:
  Haptics& haptics = engine.GetModule<Haptics>();
  std::vector<Pulse> rumbles;

  void UseFakeDevice() { haptics.SetBackend(std::make_unique<FakeHapticDevice>(rumbles, engine)); }
};

// Nine names plus one Vibrate make the ten entries. No frame runs between Vibrate and the checks,
// so its recorded time must equal the current unscaled time exactly.
TEST_F(HapticsTest, EveryNamedPatternIsRecordedWithoutADevice) {
  Frames(3);
  for (const char* name : {"Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact", "HeavyImpact",
                           "RigidImpact", "SoftImpact"})
    EXPECT_TRUE(haptics.Play(name)) << name;
  haptics.Vibrate();
  ASSERT_EQ(haptics.Played().size(), 10u);
  EXPECT_EQ(haptics.Played().front().pattern, "Selection");
  EXPECT_EQ(haptics.Played().back().pattern, Haptics::kVibrate);
  EXPECT_DOUBLE_EQ(haptics.Played().back().realTime, engine.GetTime().UnscaledTime());
  EXPECT_EQ(haptics.Count(), 10);
  EXPECT_EQ(haptics.Count("RigidImpact"), 1);
  EXPECT_FALSE(haptics.UsingDevice());
}

TEST_F(HapticsTest, AnUnknownPatternPlaysNothingAndWarnsOncePerName) {
  LogCapture log;
  EXPECT_FALSE(haptics.Play("Wobble"));
  EXPECT_FALSE(haptics.Play("Wobble"));
  EXPECT_FALSE(haptics.Play("None"));
  // Three failed plays but two distinct names, so two warnings. "None" is refused like a made-up
  // name.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_EQ(haptics.Count(), 0);
}

TEST_F(HapticsTest, PulsesReachTheDeviceOnRealTimeEvenWhenTheGameIsPaused) {
  UseFakeDevice();
  Frames(1);
  // With the game clock frozen, the second and third pulses can arrive on unscaled time alone.
  engine.GetTime().SetTimeScale(0);
  const double start = engine.GetTime().UnscaledTime();
  haptics.Play("Failure");        // pulses at 0, 0.10 and 0.20 s
  ASSERT_EQ(rumbles.size(), 1u);  // the first at once
  EXPECT_DOUBLE_EQ(rumbles[0].at, start);
  EXPECT_EQ(rumbles[0].milliseconds, 40);
  // Long enough for the last pulse at 0.20 s plus one frame of 1/60 s, about 0.217 s.
  Seconds(0.25);
  ASSERT_EQ(rumbles.size(), 3u);
  // A later pulse goes out during a frame, so it may be up to one frame late (0.10 to about 0.117
  // s) but not early.
  EXPECT_NEAR(rumbles[1].at - start, 0.10, 1.0 / 60 + 1e-9);
  EXPECT_GE(rumbles[1].at - start, 0.10 - 1e-9);
  EXPECT_GE(rumbles[2].at - start, 0.20 - 1e-9);
  EXPECT_FLOAT_EQ(rumbles[2].strength, 1.0f);
}

TEST_F(HapticsTest, TheRecordKeepsTheLatestEntriesAndCountsThemAll) {
  // The last index is kRecordLimit + 9, which is odd while the limit is even, so the newest entry
  // is "Success". An odd limit would turn that check round.
  for (std::size_t i = 0; i < Haptics::kRecordLimit + 10; ++i) haptics.Play(i % 2 ? "Success" : "Selection");
  EXPECT_EQ(haptics.Played().size(), Haptics::kRecordLimit);
  // The total runs ten past the stored entries, so it cannot be taken from the size of the record.
  EXPECT_EQ(haptics.Count(), static_cast<long long>(Haptics::kRecordLimit + 10));
  EXPECT_EQ(haptics.Played().back().pattern, "Success");
  haptics.ClearRecord();
  EXPECT_EQ(haptics.Count(), 0);
  EXPECT_TRUE(haptics.Played().empty());
}

TEST_F(HapticsTest, ClosingTheDeviceDropsPulsesStillToCome) {
  UseFakeDevice();
  haptics.Play("Success");
  ASSERT_EQ(rumbles.size(), 1u);
  // Closed between the first pulse and the rest, with no frame in between. The play itself stays
  // in the record.
  haptics.UseDevice(false);
  Seconds(0.3);
  EXPECT_EQ(rumbles.size(), 1u);
  EXPECT_EQ(haptics.Count("Success"), 1);
}

}  // namespace
}  // namespace Ember
