// The shipped opening and start scenes: the login, the background load of "SC Start", the hub
// it brings, the report section, and the developer console made on first use.
#include "engine/content/SceneManager.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/PlayerPreferences.h"
#include "engine/ui/Image.h"
#include "game/core/level/LevelComponents.h"
#include "game/core/save/PlayerManager.h"
#include "game/core/ui-root/UIGame.h"
#include "game/core/ui-root/UIRootComponents.h"
#include "game/foundation/open/OpenComponents.h"
#include "game/foundation/open/OpenManager.h"
#include "game/foundation/sdk/SDKComponents.h"
#include "game/foundation/sdk/SDKManager.h"
#include "game/foundation/tween/TweenComponents.h"
#include "game/foundation/ui/UIKitComponents.h"
#include "tests/game/core/hub/StartupTestSupport.h"

namespace Vesmark::Testing {
namespace {

class StartScenesTest : public StartupTest {
 protected:
  StartScenesTest() {
    RegisterSDKComponents(Ember::ComponentRegistry::Global());
    RegisterOpenComponents(Ember::ComponentRegistry::Global());
    RegisterUIKitComponents(Ember::ComponentRegistry::Global());
    RegisterTweenComponents(Ember::ComponentRegistry::Global());
    RegisterUIRootComponents(Ember::ComponentRegistry::Global());
    RegisterLevelComponents(Ember::ComponentRegistry::Global());
  }

  // A returning launch: consent was given before, so the opening scene logs in at once.
  void Login(const char* behaviour) {
    auto& prefs = engine.GetModule<Ember::PlayerPreferences>();
    prefs.Open(fs, dir.Path());
    prefs.Values()->SetInt(OpenManager::kUserAgreedKey, 1);
    engine.GetModule<Ember::PlatformServices>().Configure(Ember::AdBehaviour{},
                                                          *Ember::LoginBehaviour::Parse(behaviour));
    ASSERT_TRUE(engine.Scenes().LoadScene("SC Opening"));
  }
};

TEST_F(StartScenesTest, AVerifiedPlayerIsTakenToTheStartSceneAndLoggedIn) {
  Login("ok");
  OpenManager* open = engine.Find("OpenManager")->GetComponent<OpenManager>();
  ASSERT_NE(open, nullptr);
  Ember::Ref<OpenManager> openRef(open);
  float lastFill = 0;
  FramesUntil(
      [&] {
        if (OpenManager* live = openRef.Get(); live && live->barMask) {
          EXPECT_GE(live->barMask->FillAmount(), lastFill);  // the bar only fills
          lastFill = live->barMask->FillAmount();
        }
        return engine.ActiveScene().Name() == "SC Start";
      },
      120);
  ASSERT_EQ(engine.ActiveScene().Name(), "SC Start");
  EXPECT_GE(lastFill, OpenManager::kLoginFill);
  EXPECT_TRUE(log.Contains("LoadSDK"));

  GameManager* hub = GameManager::Instance();
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(hub->isLog);
  EXPECT_NE(hub->noviceManager.Get(), nullptr);
  EXPECT_EQ(hub->GetGameObject().ChildCount(), 5);
  EXPECT_EQ(LivePlayerData().goldCoin, Config().initMoney);

  const nlohmann::json report = StartupReport();
  EXPECT_EQ(report["loggedIn"], true);
  EXPECT_EQ(report["firstRun"], true);
  EXPECT_EQ(report["logInTime"], "2026-03-10 09:30:00");
  EXPECT_EQ(report["week"], 1);
  EXPECT_EQ(report["day"], 1);
  EXPECT_EQ(report["gold"], Config().initMoney);

  // The UI root came with it, kept across loads like the hub.
  UIGame* root = UIGame::Instance();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetGameObject().GetScene(), &engine.KeptScene());

  // Loading the start scene again brings a second hub and UI root that remove themselves; the
  // first ones stay.
  ASSERT_TRUE(engine.Scenes().LoadScene("SC Start"));
  EXPECT_EQ(GameManager::Instance(), hub);
  EXPECT_EQ(UIGame::Instance(), root);
  EXPECT_EQ(hub->GetGameObject().GetScene(), &engine.KeptScene());
}

TEST_F(StartScenesTest, ARefusedPlayerStaysInTheOpeningScene) {
  Login("fail=1234");
  Frames(90);
  EXPECT_EQ(engine.ActiveScene().Name(), "SC Opening");
  EXPECT_EQ(GameManager::Instance(), nullptr);
  EXPECT_FALSE(engine.QuitRequested());
  EXPECT_EQ(StartupReport(), (nlohmann::json{{"loggedIn", false}}));
}

TEST_F(StartScenesTest, TheConsoleIsMadeOnFirstUseKeptAndCarriesTheGameCommands) {
  MakeHub(/*withManagers=*/false);
  Ember::DeveloperConsole* console = GameManager::Console();
  ASSERT_NE(console, nullptr);
  // The shipped configuration names no console template: made in code, with a line saying so.
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, "consolePrefab"));
  EXPECT_TRUE(console->GetGameObject().IsKeptAcrossLoads());
  EXPECT_EQ(GameManager::Console(), console);
  EXPECT_TRUE(console->HasCommand("reset"));

  ASSERT_TRUE(console->HasCommand("gold"));
  const int before = PlayerManager::GetCoin();
  console->Execute("gold");
  EXPECT_EQ(PlayerManager::GetCoin(), before + 10'000'000);
  EXPECT_EQ(SaveManager::LoadGoldCoin(), before + 10'000'000);
}

}  // namespace
}  // namespace Vesmark::Testing
