/*
 * Drives the rewarded videos and the login of QuenloSDK against simulated platform services, and
 * checks EditorSDK on its own at the end. A test chooses how ads and logins answer with Configure,
 * starts the SDK by a login, by ad mediation alone or through an SDKManager component, and then
 * advances the engine's time. Answers arrive as that time passes, so the tests look at a slot's
 * state between the moments when it should change. The captured log is a result too, since several
 * tests count its lines.
 */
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

// Base classes are built in the order they are listed, so SDKLog must stay before EngineFixture
// for the capture to exist before the engine and to outlive it.
class SDKTest : protected SDKLog, public Ember::Testing::EngineFixture {
 protected:
  SDKTest() : EngineFixture({.seed = 1, .contentDir = VESMARK_CONTENT_DIR}) {}

  Ember::PlatformServices& services = engine.GetModule<Ember::PlatformServices>();
  // Taken while the test object is built, on the same thread that later runs the test body and its
  // frames, so a reward's thread can be compared with it.
  std::thread::id mainThread = std::this_thread::get_id();

  // Sets both behaviours at once: a later Configure("ok") for the ads also puts the login back to
  // "ok". The parse results are dereferenced directly, so both texts must be ones the parsers
  // accept.
  void Configure(const char* ads, const char* login = "ok") {
    services.Configure(*Ember::AdBehaviour::Parse(ads), *Ember::LoginBehaviour::Parse(login));
  }
  // The cast is unchecked and holds only while the manager's instance is a QuenloSDK, which is
  // what the tests in this fixture run with.
  QuenloSDK& Sdk() { return static_cast<QuenloSDK&>(SDKManager::Instance()); }
  State StateOf(Placement p) { return Sdk().Slot(p)->loadState; }
  // Logs in and waits until the first loading pass has cached every video.
  void LogInAndLoad() {
    Sdk().Initialize([] {}, [] {});
    Seconds(1.0);
    // A failed assertion in a helper leaves only the helper, so the calling test would still go on
    // after a slot that did not load.
    for (int i = 0; i < BaseSDK::kPlacementCount; ++i) ASSERT_EQ(StateOf(static_cast<Placement>(i)), State::Loaded);
  }
};

TEST_F(SDKTest, SlotsTakeTheirIDsFromTheSettingsInPlacementOrder) {
  // Ad mediation alone is enough to create the slots; no login is needed to read their IDs. The
  // first and the last placement are compared, which would show a shifted order.
  Sdk().InitializeAdMediation();
  EXPECT_EQ(Sdk().Slot(Placement::CoinX3)->adId, "local-rv-coin-x3");
  EXPECT_EQ(Sdk().Slot(Placement::OffshoreAccount)->adId, "local-rv-offshore-account");
  auto data = nlohmann::json::parse(Sdk().Settings().CustomData());
  // One entry per network, both with the same three custom data keys.
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data["network-a"], data["network-b"]);
  EXPECT_EQ(data["network-a"].size(), 3u);
}

// The times add up from the request: at 0.1 s the video is showing and its slot is empty, by 0.7 s
// it has closed, paid and begun to reload, and by 1.3 s the slot is loaded again. The middle check
// must fall after the closing but before the reload ends.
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
  // No frame runs between the two requests, so the second arrives before any reward. Only one
  // action is kept, and the single grant goes to "revive".
  Sdk().ShowRewardedVideo(Placement::CoinX3, [&] { granted.push_back("coin x3"); });
  Sdk().ShowRewardedVideo(Placement::Revive, [&] { granted.push_back("revive"); });
  Seconds(1.0);
  EXPECT_EQ(granted, std::vector<std::string>{"revive"});
}

// The login succeeds here but every load fails, so the request finds an empty slot. The wait after
// it gives a wrongly started showing time to pay.
TEST_F(SDKTest, ShowingASlotThatIsNotLoadedOnlyLogs) {
  Configure("not-loaded");
  Sdk().Initialize([] {}, [] {});
  Seconds(1.0);
  bool rewarded = false;
  Sdk().ShowRewardedVideo(Placement::BuyGold, [&] { rewarded = true; });
  Seconds(1.0);
  EXPECT_FALSE(rewarded);
  EXPECT_TRUE(log.Contains("rewarded video local-rv-buy-gold: not loaded; load it first"));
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

TEST_F(SDKTest, ASlotThatNeverFillsSaysSoOnceAndItsRecoveryWithTheCount) {
  // Counts the captured lines that contain the fragment; a line with the fragment twice still
  // counts once.
  auto count = [&](std::string_view fragment) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  };
  Configure("not-loaded");
  Sdk().InitializeAdMediation();
  engine.CreateObject("SDK")->AddComponent<SDKManager>();
  // The passes start at about 0, 5, and so on up to 55 s, which makes twelve, and the last error
  // has come by 55.5 s. Six slots failing twelve times are 72 failures, yet only six warnings are
  // expected.
  Seconds(60.0);  // twelve reload passes, every one of them failing for all six slots
  EXPECT_EQ(StateOf(Placement::Revive), State::NotLoaded);
  EXPECT_EQ(Sdk().Slot(Placement::Revive)->FailedLoads(), 12);
  EXPECT_EQ(count("load error"), BaseSDK::kPlacementCount) << "one line per slot, not one per retry";
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning), BaseSDK::kPlacementCount);
  EXPECT_EQ(count("rewarded videos: loading CoinX3, Revive, GiftBag, BuyGold, DailyShop, OffshoreAccount"), 1);
  EXPECT_EQ(count("rewarded videos: loading"), 1) << "the retries are not news";

  Configure("ok");
  // Long enough to include the next five-second pass and the loading that follows it.
  Seconds(6.0);
  ASSERT_EQ(StateOf(Placement::Revive), State::Loaded);
  EXPECT_EQ(count("rewarded video local-rv-revive: loaded after 12 failed loads"), 1);
  EXPECT_EQ(count("loaded after"), BaseSDK::kPlacementCount);
  EXPECT_EQ(Sdk().Slot(Placement::Revive)->FailedLoads(), 0);
  Seconds(10.0);
  EXPECT_EQ(count("rewarded videos: loading"), 1) << "loaded slots are not asked again";

  // Another answer while failing is news again, with how long the first one lasted.
  RewardVideoAdManager& slot = *Sdk().Slot(Placement::GiftBag);
  // Cleared so that the warnings counted below are only those of the three errors reported by
  // hand. The slot has just recovered, so its failure count starts again from 0.
  log.Clear();
  // The first 20001 is a warning, the second is counted silently, and 50000 is a warning that
  // tells of the two failures before it: three errors, two lines.
  slot.OnLoadError(20001, "no fill");
  slot.OnLoadError(20001, "no fill");
  slot.OnLoadError(50000, "network down");
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("Code: 50000 Message: network down (after 2 failed loads with Code: 20001)"));
}

TEST_F(SDKTest, ASecondManagerRemovesItselfAndKeepsTheFirst) {
  Configure("ok");
  Ember::GameObject* first = engine.CreateObject("SDK A");
  SDKManager* kept = first->AddComponent<SDKManager>();
  Ember::GameObject* second = engine.CreateObject("SDK B");
  second->AddComponent<SDKManager>();
  // The duplicate is checked after one frame, and its pointer from AddComponent is not kept
  // because the component does not stay.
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
    int failureCode;  // of LastLoginFailure; 0 for none
  };
  const Row rows[] = {
      // A verified player.
      {.login = "ok",
       .success = true,
       .fail = false,
       .quits = false,
       .line = "store login verified the player, User: local-player",
       .failureCode = 0},
      // No user, or an error the player may retry: the failure callback.
      {.login = "no-user", .success = false, .fail = true, .quits = false, .line = "without a user", .failureCode = 0},
      {.login = "fail=1001",
       .success = false,
       .fail = true,
       .quits = false,
       .line = "Code: 1001 Message: ",
       .failureCode = 1001},
      // The two refusals that end the game, with no callback at all.
      {.login = "fail=2003", .success = false, .fail = false, .quits = true, .line = "Code: 2003", .failureCode = 0},
      {.login = "fail=2005", .success = false, .fail = false, .quits = true, .line = "Code: 2005", .failureCode = 0},
  };
  // Each row runs in its own engine, so a quit request, a login failure or loaded slots from one
  // row cannot reach the next.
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
    // Compares two truths: whether the slot has left NotLoaded must equal whether the login
    // succeeded. A first pass started after a failed login would therefore fail the row.
    EXPECT_EQ(sdk.Slot(Placement::CoinX3)->loadState != State::NotLoaded, r.success)
        << "only a verified player starts the first loading pass";
    auto failure = sdk.LastLoginFailure();
    EXPECT_EQ(failure ? failure->code : 0, r.failureCode);
    if (failure) EXPECT_FALSE(failure->message.empty());
    // A new login forgets the last refusal.
    if (failure) {
      // No frame runs between this call and the check, so the old refusal must be dropped by the
      // call itself and not by the answer to the new login.
      sdk.Initialize([] {}, [] {});
      EXPECT_FALSE(sdk.LastLoginFailure());
    }
  }
}

// Needs no engine or frames, because the reward runs inside ShowRewardedVideo. Both login
// callbacks set the same flag, so either one being called fails the test. The 1 in the log line is
// the number of Revive.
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
  EXPECT_TRUE(log.Contains("EditorSDK ShowRewardedVideo 1"));
  EXPECT_TRUE(log.Contains("EditorSDK LevelVictory 1 0 a b c"));
}

}  // namespace
}  // namespace Vesmark
