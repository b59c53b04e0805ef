// The battle tab's settings page on the shipped start scene: the player's switches are applied
// and written at once, so the next launch finds them as they were left; outside debug mode the
// page shows nothing but the two switches, close and quit.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/core/level/BattlePage.h"
#include "game/core/level/SettingPage.h"
#include "game/core/save/PlayerManager.h"
#include "game/core/save/SaveManager.h"
#include "game/foundation/ui/UIButton.h"
#include "game/foundation/ui/UISwitch.h"
#include "tests/game/core/ui-root/UIRootFixture.h"

namespace Vesmark::Testing {
namespace {

class SettingPageTest : public UIRootFixture {
 protected:
  SettingPage& Open() {
    auto* tab = dynamic_cast<BattlePage*>(root->battlePage.Get());
    tab->openSettingBtn->PointerClick.Invoke();
    Frames(1);
    return *tab->settingPage;
  }
  // As a finger would: the switch's own button.
  static void Click(UISwitch& control) { control.GetGameObject().GetComponent<Ember::Button>()->onClick.Invoke(); }
};

TEST_F(SettingPageTest, SwitchedOffSoundAndHapticsStayOffForTheNextLaunch) {
  LoadStart();
  SettingPage& page = Open();
  ASSERT_TRUE(page.soundSwitch->Current());
  Click(*page.soundSwitch);
  Click(*page.hapticSwitch);
  EXPECT_FALSE(PlayerManager::GetHasSound());
  EXPECT_FALSE(PlayerManager::GetHasHaptic());
  // Written at once: the file holds them, as the next launch reads it.
  const auto saved = SaveManager::LoadGameData();
  ASSERT_TRUE(saved.has_value());
  EXPECT_FALSE(saved->enableSound);
  EXPECT_FALSE(saved->enableHaptic);

  LivePlayerData() = PlayerData{};
  LivePlayerData().Load();
  page.UpdateUI();
  EXPECT_FALSE(page.soundSwitch->Current());
  EXPECT_FALSE(page.hapticSwitch->Current());
}

TEST_F(SettingPageTest, OutsideDebugModeOnlyTheSwitchesCloseAndQuitShow) {
  DataManager::GlobalData().debugMode = false;
  LoadStart();
  SettingPage& page = Open();
  EXPECT_TRUE(page.GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(page.soundSwitch->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(page.hapticSwitch->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(page.closeBtn->GetGameObject().ActiveInHierarchy());
  EXPECT_TRUE(page.quitBtn->GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(page.testPanel->ActiveInHierarchy());
  EXPECT_FALSE(page.resetGameBtn->GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(page.greenScreenSwitch->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace Vesmark::Testing
