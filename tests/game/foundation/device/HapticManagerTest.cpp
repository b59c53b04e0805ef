// The haptics service: the one vibration when it is made, then patterns only while enabled.
#include <gtest/gtest.h>

#include <memory>

#include "engine/haptics/Haptics.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"
#include "game/foundation/device/HapticManager.h"
#include "tests/game/foundation/device/DeviceFixture.h"

namespace Vesmark::DeviceTest {
namespace {

class HapticManagerTest : public DeviceFixture {
 protected:
  Ember::Haptics& haptics = engine.GetModule<Ember::Haptics>();
};

TEST_F(HapticManagerTest, MakingTheServiceVibratesOnceWhateverTheSwitchThenSays) {
  EXPECT_EQ(HapticManager::Registered(), nullptr);
  HapticManager* made = HapticManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGameObject().Name(), "SYS Haptic Manager");
  EXPECT_TRUE(made->GetGameObject().IsKeptAcrossLoads());
  EXPECT_TRUE(made->Enabled()) << "enabled until the saved setting is applied";
  ASSERT_EQ(haptics.Count(), 1);
  EXPECT_EQ(haptics.Played().front().pattern, Ember::Haptics::kVibrate);

  // The saved setting (off) is applied after the creation: the vibration has happened already.
  made->SetEnabled(false);
  made->Trigger(HapticType::Success);
  EXPECT_EQ(haptics.Count(), 1);

  // Later uses, also after scene loads, find the same service and never vibrate again.
  engine.ReplaceActiveScene(std::make_unique<Ember::Scene>("Next"));
  Frames(1);
  EXPECT_EQ(HapticManager::Instance(), made);
  EXPECT_EQ(haptics.Count(Ember::Haptics::kVibrate), 1);
}

TEST_F(HapticManagerTest, TriggerPlaysItsPatternOnlyWhileEnabledAndNeverForNone) {
  HapticManager* service = HapticManager::Instance();
  haptics.ClearRecord();
  service->Trigger(HapticType::RigidImpact);
  service->Trigger(HapticType::None);
  service->Trigger(static_cast<HapticType>(42));
  ASSERT_EQ(haptics.Count(), 1);
  EXPECT_EQ(haptics.Played().back().pattern, "RigidImpact");

  service->SetEnabled(false);
  service->Trigger(HapticType::HeavyImpact);
  EXPECT_EQ(haptics.Count(), 1);
  service->SetEnabled(true);
  for (int t = 0; t <= static_cast<int>(HapticType::SoftImpact); ++t) service->Trigger(static_cast<HapticType>(t));
  EXPECT_EQ(haptics.Count(), 10);
}

}  // namespace
}  // namespace Vesmark::DeviceTest
