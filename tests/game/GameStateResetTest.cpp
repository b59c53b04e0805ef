// The reset every fixture runs around a game test: what one test leaves in the game's
// process-wide state is gone before the next one starts.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/runtime/Engine.h"
#include "game/core/config/ConfigService.h"
#include "game/core/hub/GameClock.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/PlayerManager.h"
#include "game/core/save/SaveManager.h"
#include "game/foundation/device/CameraManager.h"
#include "game/foundation/device/TimeManager.h"
#include "tests/game/core/save/SaveTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/game/GameState.h"

namespace Vesmark::Testing {
namespace {

Ember::Camera* NoCamera() { return nullptr; }

TEST(GameStateReset, EveryFixtureResetPutsTheGameBackAsANewRunFindsIt) {
  Ember::ManualClock clock{Ember::DateTime{2030, 1, 2, 3, 4, 5, 0}};
  LivePlayerData().goldCoin = 777;
  int published = 0;
  Ember::Subscription coins = PlayerManager::coinSubject.Subscribe([&](int) { ++published; });
  Ember::Subscription points = PlayerManager::developPointSubject.Subscribe([&](int) { ++published; });
  GameClock::SetSource(&clock);
  CameraManager::SetUICameraSource(&NoCamera);

  // What the game's test main added to every fixture's reset, run the way a fixture runs it.
  Ember::Testing::ResetProcessState();

  EXPECT_EQ(LivePlayerData().goldCoin, 0);
  EXPECT_EQ(PlayerManager::coinSubject.SubscriberCount(), 0u);
  EXPECT_EQ(PlayerManager::developPointSubject.SubscriberCount(), 0u);
  PlayerManager::coinSubject.OnNext(1);
  EXPECT_EQ(published, 0) << "a finished test's subscriber was called";
  EXPECT_NE(GameClock::Now().year, 2030) << "the test's clock is still set";
  EXPECT_EQ(ConfigService::instance.Registered(), nullptr);
}

// A registration that outlives the reset means an engine outlived its test: the test is told.
TEST(GameStateReset, AServiceStillRegisteredFailsTheTestThatLeftIt) {
  Ember::Engine leftOver;
  leftOver.CreateObject("Time")->AddComponent<TimeManager>();
  ASSERT_NE(TimeManager::Instance(), nullptr);
  EXPECT_NONFATAL_FAILURE(ResetGameState(), "the time manager is still registered");
}

}  // namespace
}  // namespace Vesmark::Testing
