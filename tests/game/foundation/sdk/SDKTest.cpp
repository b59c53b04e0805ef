#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/PlatformServices.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/sdk/EditorSDK.h"
#include "game/foundation/sdk/QuenloSDK.h"
#include "game/foundation/sdk/SDKManager.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark {
namespace {

using Placement = BaseSDK::Placement;
using State = RewardVideoAdManager::LoadState;
// Made before the engine, so it hears everything the engine says.
struct SDKLog {
  Ember::LogCapture log;
};

class SDKTest : protected SDKLog, public Ember::Testing::EngineFixture {
 protected:
  SDKTest() : EngineFixture({.seed = 1, .contentDir = VESMARK_CONTENT_DIR}) {}

  Ember::PlatformServices& services = engine.GetModule<Ember::PlatformServices>();
  std::thread::id mainThread = std::this_thread::get_id();

  void Configure(const char* ads, const char* login = "ok") {
    services.Configure(*Ember::AdBehaviour::Parse(ads), *Ember::LoginBehaviour::Parse(login));
  }
  QuenloSDK& Sdk() { return static_cast<QuenloSDK&>(SDKManager::Instance()); }
  State StateOf(Placement p) { return Sdk().Slot(p)->loadState; }
  // Logs in and waits until the first loading pass has cached every video.
  void LogInAndLoad() {
    Sdk().Initialize([] {}, [] {});
    Seconds(1.0);
    for (int i = 0; i < BaseSDK::kPlacementCount; ++i) ASSERT_EQ(StateOf(static_cast<Placement>(i)), State::Loaded);
  }
};

TEST_F(SDKTest, SlotsTakeTheirIDsFromTheSettingsInPlacementOrder) {
  Sdk().InitializeAdMediation();
  EXPECT_EQ(Sdk().Slot(Placement::CoinX3)->adId, "local-rv-coin-x3");
  EXPECT_EQ(Sdk().Slot(Placement::OffshoreAccount)->adId, "local-rv-offshore-account");
  auto data = nlohmann::json::parse(Sdk().Settings().CustomData());
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data["network-a"], data["network-b"]);
  EXPECT_EQ(data["network-a"].size(), 3u);
}

TEST_F(SDKTest, RewardRunsOnceOnTheMainLoopAndTheSlotCyclesBackToLoaded) {
  Configure("ok");
  LogInAndLoad();
  int rewards = 0;
  std::thread::id rewardThread;
  Sdk().ShowRewardedVideo(Placement::CoinX3, [&] {
    ++rewards;
    rewardThread = std::this_thread::get_id();
  });
  Seconds(0.1);
  EXPECT_EQ(StateOf(Placement::CoinX3), State::NotLoaded) << "shown";
  Seconds(0.6);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(rewardThread, mainThread);
  EXPECT_EQ(StateOf(Placement::CoinX3), State::Loading) << "closed: reloaded at once";
  Seconds(0.6);
  EXPECT_EQ(StateOf(Placement::CoinX3), State::Loaded);

  // A repeated confirmation of the same showing grants nothing more.
  Sdk().OnReceiveRewarded();
  EXPECT_EQ(rewards, 1);
}

TEST_F(SDKTest, ASecondRequestBeforeTheFirstRewardReplacesItsAction) {
  Configure("ok");
  LogInAndLoad();
  std::vector<std::string> granted;
  Sdk().ShowRewardedVideo(Placement::CoinX3, [&] { granted.push_back("coin x3"); });
  Sdk().ShowRewardedVideo(Placement::Revive, [&] { granted.push_back("revive"); });
  Seconds(1.0);
  EXPECT_EQ(granted, std::vector<std::string>{"revive"});
}

TEST_F(SDKTest, ShowingASlotThatIsNotLoadedOnlyLogs) {
  Configure("not-loaded");
  Sdk().Initialize([] {}, [] {});
  Seconds(1.0);
  bool rewarded = false;
  Sdk().ShowRewardedVideo(Placement::BuyGold, [&] { rewarded = true; });
  Seconds(1.0);
  EXPECT_FALSE(rewarded);
  EXPECT_TRUE(log.Contains("请先加载广告或等广告加载完成"));
  // A placement outside the six does nothing at all.
  Sdk().ShowRewardedVideo(static_cast<Placement>(9), [&] { rewarded = true; });
  Seconds(0.5);
  EXPECT_FALSE(rewarded);
}

TEST_F(SDKTest, TheManagerAsksFailedSlotsAgainEveryFiveSecondsAndLeavesLoadedOnes) {
  Configure("not-loaded");
  Sdk().InitializeAdMediation();  // slots exist, the login has not started a pass
  Ember::GameObject* holder = engine.CreateObject("SDK");
  holder->AddComponent<SDKManager>();
  EXPECT_EQ(StateOf(Placement::DailyShop), State::Loading) << "asked at once";
  Seconds(1.0);
  EXPECT_EQ(StateOf(Placement::DailyShop), State::NotLoaded) << "load error";
  Seconds(4.2);  // the error came at 0.5 s
  EXPECT_EQ(StateOf(Placement::DailyShop), State::Loading) << "asked again within five seconds";

  Configure("ok");
  Seconds(6.0);
  ASSERT_EQ(StateOf(Placement::DailyShop), State::Loaded);
  Seconds(5.0);
  EXPECT_EQ(StateOf(Placement::DailyShop), State::Loaded) << "a loaded slot is not asked again";
}

TEST_F(SDKTest, ASecondManagerRemovesItselfAndKeepsTheFirst) {
  Configure("ok");
  Ember::GameObject* first = engine.CreateObject("SDK A");
  SDKManager* kept = first->AddComponent<SDKManager>();
  Ember::GameObject* second = engine.CreateObject("SDK B");
  second->AddComponent<SDKManager>();
  Frames(1);
  EXPECT_EQ(SDKManager::Registered(), kept);
  EXPECT_EQ(second->GetComponent<SDKManager>(), nullptr);
  EXPECT_NE(first->GetComponent<SDKManager>(), nullptr);
}

TEST_F(SDKTest, LoginOutcomes) {
  struct Row {
    const char* login;
    bool success;
    bool fail;
    bool quits;
    const char* line;
  };
  const Row rows[] = {
      // A verified player.
      {.login = "ok", .success = true, .fail = false, .quits = false, .line = "防沉迷认证成功 User: local-player"},
      // No user, or an error the player may retry: the failure callback.
      {.login = "no-user", .success = false, .fail = true, .quits = false, .line = "without a user"},
      {.login = "fail=1001", .success = false, .fail = true, .quits = false, .line = "Code: 1001 Message: "},
      // The two refusals that end the game, with no callback at all.
      {.login = "fail=2003", .success = false, .fail = false, .quits = true, .line = "Code: 2003"},
      {.login = "fail=2005", .success = false, .fail = false, .quits = true, .line = "Code: 2005"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.login);
    Ember::LogCapture lines;
    Ember::Engine run{Ember::EngineOptions{1, VESMARK_CONTENT_DIR}};
    run.GetModule<Ember::PlatformServices>().Configure(Ember::AdBehaviour{}, *Ember::LoginBehaviour::Parse(r.login));
    bool success = false, fail = false;
    SDKManager::Instance().Initialize([&] { success = true; }, [&] { fail = true; });
    Ember::Testing::RunFrames(run, 60);
    EXPECT_EQ(success, r.success);
    EXPECT_EQ(fail, r.fail);
    EXPECT_EQ(run.QuitRequested(), r.quits);
    EXPECT_TRUE(lines.Contains(r.line));
    auto& sdk = static_cast<QuenloSDK&>(SDKManager::Instance());
    EXPECT_EQ(sdk.Slot(Placement::CoinX3)->loadState != State::NotLoaded, r.success)
        << "only a verified player starts the first loading pass";
  }
}

TEST(EditorSDK, PaysAtOnceAndNeverCallsBack) {
  Ember::LogCapture log;
  EditorSDK sdk;
  bool called = false, rewarded = false;
  sdk.Initialize([&] { called = true; }, [&] { called = true; });
  sdk.ShowRewardedVideo(Placement::Revive, [&] { rewarded = true; });
  EXPECT_FALSE(called);
  EXPECT_TRUE(rewarded);
  EXPECT_FALSE(sdk.IsRewardVideoReady());
  sdk.LevelVictory("1", "0", "a", "b", "c");
  EXPECT_TRUE(log.Contains("播放激励广告"));
  EXPECT_TRUE(log.Contains("关卡胜利"));
}

}  // namespace
}  // namespace Vesmark
