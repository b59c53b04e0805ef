// The UI root on the shipped start scene: the router's tab handlers (each entered once), the
// tip queues, the quit dialog on the back key, the tabs' locks and unlocking, the console
// gesture, and the chapter numbers and canvas mapping.
#include <algorithm>

#include "engine/console/DeveloperConsole.h"
#include "engine/core/Bounds.h"
#include "engine/ui/EventSystem.h"
#include "game/core/ui-root/UIConsoleLoader.h"
#include "game/foundation/ui/UIButton.h"
#include "game/foundation/ui/UIPopTip.h"
#include "tests/game/core/ui-root/UIRootFixture.h"

namespace Vesmark::Testing {
namespace {

int Count(const Journal& journal, const std::string& entry) {
  return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

std::vector<std::string> Texts(const UIPopTip& tips) {
  std::vector<std::string> out;
  for (const UIPopTip::Info& info : tips.infos) out.push_back(std::any_cast<PopTipText>(info.value).text);
  return out;
}

class UIGameTest : public UIRootFixture {};

TEST_F(UIGameTest, TheStartSceneComesUpOnTheBattleTab) {
  LoadStart();
  EXPECT_TRUE(Shown(root->battlePage));
  for (const auto& page : {root->shopPage, root->equipPage, root->challengePage, root->vehiclePage})
    EXPECT_FALSE(page->GetGameObject().ActiveSelf());
  EXPECT_TRUE(root->menuPage->State());
  EXPECT_FALSE(root->gameSceneUiGO->ActiveSelf());
  EXPECT_TRUE(root->GetGameObject().Find(UIGame::kEventSystemName)->ActiveSelf());
  EXPECT_TRUE(TabToggle(Menu().battlePageToggle).IsOn());
}

struct ReturnRow {
  const char* name;
  UIGame::PageType cameFrom;
  const char* enter;  // the tab's enter call, which must run once
  bool listReset;     // the challenge list starts at its top
  bool battleShown;
};

TEST_F(UIGameTest, ComingBackToTheStartSceneEntersItsTabOnce) {
  const ReturnRow rows[] = {
      {.name = "a main level",
       .cameFrom = UIGame::PageType::战斗页面,
       .enter = "level.UpdateBattlePageUI",
       .listReset = false,
       .battleShown = true},
      // after a challenge the list keeps its place
      {.name = "a challenge",
       .cameFrom = UIGame::PageType::挑战页面,
       .enter = "level.UpdateChallengePageUI",
       .listReset = false,
       .battleShown = false},
  };
  LoadStart();
  AddRecorders();
  for (const ReturnRow& row : rows) {
    SCOPED_TRACE(row.name);
    journal.clear();
    root->curPageType = row.cameFrom;
    root->ShowStartSceneUI();
    Frames(2);
    EXPECT_EQ(Count(journal, row.enter), 1);
    EXPECT_EQ(Count(journal, "challenge.ResetScrollPos"), row.listReset ? 1 : 0);
    EXPECT_EQ(Shown(root->battlePage), row.battleShown);
    EXPECT_EQ(Shown(root->challengePage), !row.battleShown);
    EXPECT_EQ(TabToggle(Menu().battlePageToggle).IsOn(), row.battleShown);
  }
}

struct TabRow {
  const char* name;
  Ember::Ref<MenuPageToggle> MenuPage::*tab;
  Ember::Ref<UIPage> UIGame::*page;
  std::vector<std::string> calls;  // in order, each once
  bool closesRecordedPage = true;  // the tab open before has a recording page part
};

TEST_F(UIGameTest, EachTabFillsItsPageThroughItsManagers) {
  LoadStart();
  AddRecorders();
  const TabRow rows[] = {
      {.name = "shop",
       .tab = &MenuPage::shopPageToggle,
       .page = &UIGame::shopPage,
       .calls = {"shop.UpdateShopPageUI", "shop.ResetScrollPos", "novice.EnterShopPageOver"}},
      {.name = "equipment",
       .tab = &MenuPage::equipmentPageToggle,
       .page = &UIGame::equipPage,
       .calls = {"equip.EnterEquipPage", "novice.EnterEquipPageOver", "novice.EnterEquipPageOver2"}},
      {.name = "vehicle",
       .tab = &MenuPage::vehiclePageToggle,
       .page = &UIGame::vehiclePage,
       .calls = {"equip.UpdateVehiclePage", "novice.EnterVehiclePageOver"},
       .closesRecordedPage = false},
      {.name = "challenge",
       .tab = &MenuPage::challengePageToggle,
       .page = &UIGame::challengePage,
       .calls = {"level.UpdateChallengePageUI", "challenge.ResetScrollPos", "novice.EnterChallengePageOver"},
       .closesRecordedPage = false},
      {.name = "battle",
       .tab = &MenuPage::battlePageToggle,
       .page = &UIGame::battlePage,
       .calls = {"level.UpdateBattlePageUI", "sundry.EnterBattlePage", "novice.EnterBattlePageOver"}},
  };
  for (const TabRow& row : rows) {
    SCOPED_TRACE(row.name);
    journal.clear();
    TabToggle(Menu().*row.tab).SetIsOn(true);
    // Before the switch's frame is drawn only the new page is up, so the old one never covers it.
    for (auto page :
         {&UIGame::shopPage, &UIGame::equipPage, &UIGame::battlePage, &UIGame::challengePage, &UIGame::vehiclePage})
      EXPECT_EQ((root->*page)->GetGameObject().ActiveInHierarchy(), page == row.page);
    Frames(2);
    Journal mine;
    for (const std::string& entry : journal)
      if (std::find(row.calls.begin(), row.calls.end(), entry) != row.calls.end()) mine.push_back(entry);
    EXPECT_EQ(mine, row.calls);
    EXPECT_TRUE(Shown(root->*row.page));
    // The tab that was open closes its popups and hides (the equipment and vehicle pages close
    // their own, unrecorded).
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& e) { return e.ends_with(".CloseAllSonPage"); }),
              row.closesRecordedPage ? 1 : 0);
    int shown = 0;
    for (auto page :
         {&UIGame::shopPage, &UIGame::equipPage, &UIGame::battlePage, &UIGame::challengePage, &UIGame::vehiclePage})
      shown += Shown(root->*page) ? 1 : 0;
    EXPECT_EQ(shown, 1);
  }
}

TEST_F(UIGameTest, GoingToTheShopOpensItsTab) {
  LoadStart();
  root->GoToShopPage();
  Seconds(0.2f);
  EXPECT_TRUE(Shown(root->shopPage));
  EXPECT_FALSE(Shown(root->battlePage));
}

struct TipRow {
  const char* name;
  void (*pop)(UIGame&);
  Ember::Ref<UIPopTip> UIGame::*area;
  const char* text;
};

TEST_F(UIGameTest, TipsQueueInTheirAreas) {
  const TipRow rows[] = {
      {.name = "info", .pop = [](UIGame& r) { r.PopInfoTip("提示"); }, .area = &UIGame::popTipGeneral, .text = "提示"},
      {.name = "notify",
       .pop = [](UIGame& r) { r.PopNotifyInfoTip("通知"); },
       .area = &UIGame::popTipNotification,
       .text = "通知"},
      {.name = "no money",
       .pop = [](UIGame& r) { r.PopNoMoneyTip(); },
       .area = &UIGame::popTipGeneral,
       .text = "金币不足"},
  };
  LoadStart();
  for (const TipRow& row : rows) {
    SCOPED_TRACE(row.name);
    UIPopTip& area = *(root->*row.area);
    UIPopTip& other = *(row.area == &UIGame::popTipGeneral ? root->popTipNotification : root->popTipGeneral);
    area.infos.clear();
    other.infos.clear();
    row.pop(*root);
    EXPECT_EQ(Texts(area), std::vector<std::string>{row.text});
    EXPECT_TRUE(other.infos.empty());
  }
}

// A run whose save cannot be written plays on; the player is told at the log-in, once, and a run
// that can save says nothing of it.
TEST_F(UIGameTest, ARunThatCannotSaveTellsThePlayerAtTheLogIn) {
  SaveManager::KeepUntouched("the data folder cannot be written");
  LoadStart();
  EXPECT_EQ(Texts(*root->popTipGeneral), std::vector<std::string>{GameManager::kCannotSaveTip});
}

TEST_F(UIGameTest, ARunThatCanSaveShowsNoTipAtTheLogIn) {
  LoadStart();
  EXPECT_EQ(Texts(*root->popTipGeneral), std::vector<std::string>{});
}

TEST_F(UIGameTest, ALockedTabShowsItsTipInsteadOfOpening) {
  LoadStart();
  MenuPageToggle& challenge = *Menu().challengePageToggle;
  ASSERT_FALSE(challenge.IsUnlock());
  root->popTipGeneral->infos.clear();
  challenge.unlockBtn->PointerDown.Invoke();
  EXPECT_EQ(Texts(*root->popTipGeneral), std::vector<std::string>{challenge.unlockTip});
  EXPECT_FALSE(TabToggle(Menu().challengePageToggle).IsOn());
  EXPECT_FALSE(Shown(root->challengePage));
}

TEST_F(UIGameTest, UnlockingATabHidesItsLockASecondLater) {
  LoadStart();
  MenuPage& menu = Menu();
  // Lock two tabs as the tutorial would, then reveal them.
  menu.shopPageToggle->SwitchInteract(false);
  menu.equipmentPageToggle->SwitchInteract(false);
  menu.UnlockShopPage();
  menu.UnlockEquipPage();
  Seconds(0.5f);
  EXPECT_FALSE(menu.shopPageToggle->IsUnlock());
  Seconds(0.6f);
  // The shop becomes tappable; the equipment tab loses its overlay but keeps its flag.
  EXPECT_TRUE(menu.shopPageToggle->IsUnlock());
  EXPECT_TRUE(TabToggle(menu.shopPageToggle).Interactable());
  EXPECT_TRUE(menu.equipmentPageToggle->IsUnlock());
  EXPECT_FALSE(TabToggle(menu.equipmentPageToggle).Interactable());
}

TEST_F(UIGameTest, TheBackKeyOpensTheQuitDialogCancelHidesItQuitSavesAndEnds) {
  LoadStart();
  ASSERT_FALSE(root->quitPage->State());
  Ember::EventSystem::Current()->InjectBackKey();
  Frames(2);
  EXPECT_TRUE(Shown(root->quitPage));

  root->cancelBtn->PointerDown.Invoke();
  Frames(2);
  EXPECT_FALSE(root->quitPage->GetGameObject().ActiveSelf());

  Ember::EventSystem::Current()->InjectBackKey();
  Frames(2);
  LivePlayerData().goldCoin = 777;
  root->quitBtn->PointerDown.Invoke();
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(SaveManager::LoadGoldCoin(), 777);
}

TEST_F(UIGameTest, TenQuickTapsOnTheHiddenAreaOpenTheConsole) {
  LoadStart();
  UIConsoleLoader* loader = engine.Find("UIGame/Canvas/Console Area")->GetComponent<UIConsoleLoader>();
  ASSERT_NE(loader, nullptr);
  Ember::PointerEventData press;
  // Spread out: one tap each 1.1 s never gets past one.
  for (int i = 0; i < 10; ++i) {
    loader->OnPointerDown(press);
    Seconds(1.1f);
  }
  EXPECT_LE(loader->count, 1);
  EXPECT_EQ(engine.Find("Developer Console"), nullptr);
  loader->count = 0;
  for (int i = 0; i < 10; ++i) {
    loader->OnPointerDown(press);
    Frames(3);
  }
  EXPECT_EQ(loader->count, 0);
  ASSERT_NE(GameManager::Console(), nullptr);
  EXPECT_TRUE(GameManager::Console()->GetGameObject().ActiveSelf());
}

struct AreaRow {
  int index;
  int shown;
};

TEST(UIGameShowAreaId, ChaptersReuseTheNumbersOneToSeven) {
  const AreaRow rows[] = {{.index = 0, .shown = 1},
                          {.index = 5, .shown = 6},
                          {.index = 6, .shown = 7},  // 7 mod 7 is 0, shown as 7
                          {.index = 7, .shown = 1},
                          {.index = 13, .shown = 7}};
  for (const AreaRow& row : rows) {
    SCOPED_TRACE(row.index);
    EXPECT_EQ(UIGame::GetShowAreaId(row.index), row.shown);
  }
}

TEST_F(UIGameTest, WorldPositionsMapOntoTheCanvasCentredOnIt) {
  LoadStart();
  Ember::Camera* camera = Ember::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Ember::Vec3 ahead = camera->GetTransform().Position() + camera->GetTransform().Forward() * 10.0f;
  const Ember::Vec2 centre = root->WorldToMainCanvas(ahead);
  EXPECT_NEAR(centre.x, 0, 1e-3);
  EXPECT_NEAR(centre.y, 0, 1e-3);

  // A box straight ahead: the rectangle holds every corner and is centred where the box is.
  const Ember::Bounds box{ahead, {1, 2, 0.5f}};
  const Ember::Rect rect = root->WorldToMainCanvas(box);
  EXPECT_GT(rect.width, 0);
  EXPECT_GT(rect.height, rect.width);  // twice as tall as wide
  EXPECT_NEAR(rect.x + rect.width / 2, 0, 1e-2);
  EXPECT_NEAR(rect.y + rect.height / 2, 0, 1e-2);
  // The nearer face is the larger one and gives the extremes.
  const Ember::Vec2 nearCorner = root->WorldToMainCanvas(ahead + Ember::Vec3{1, 2, -0.5f});
  EXPECT_NEAR(rect.x + rect.width, nearCorner.x, 1e-2);
  EXPECT_NEAR(rect.y + rect.height, nearCorner.y, 1e-2);
}

}  // namespace
}  // namespace Vesmark::Testing
