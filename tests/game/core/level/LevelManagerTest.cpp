// The campaign manager on the shipped start scene: how winning a level moves the campaign on,
// the pagers' selection, the positions read from the save, and the loads behind the load page
// (their minimum times, a bar that never moves back, requests dropped while one runs, and a level
// scene that cannot be loaded).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/content/SceneManager.h"
#include "engine/ui/Slider.h"
#include "game/core/config/FightAreaData.h"
#include "game/core/config/GlobalData.h"
#include "game/core/level/BattlePage.h"
#include "game/core/level/LevelManager.h"
#include "game/core/save/DebugOperations.h"
#include "game/core/ui-root/UILoadPage.h"
#include "tests/game/core/ui-root/UIRootFixture.h"

namespace Vesmark::Testing {
namespace {

class CampaignTest : public UIRootFixture {
 protected:
  void SetUp() override {
    LoadStart();
    GameManager* hub = GameManager::Instance();
    campaign = hub->GetGameObject().Find("LevelManager")->GetComponent<LevelManager>();
    ASSERT_NE(campaign, nullptr);
    equipment = hub->GetGameObject().Find("EquipmentManager")->AddComponent<RecordingEquipment>();
    equipment->journal = &journal;
    hub->equipmentManager.Set(equipment, equipment);
  }

  // Takes a 0-based chapter index and does not check it, so the caller must stay below Chapters().
  int Levels(int area) {
    return static_cast<int>(Config().FightAreaList[static_cast<size_t>(area)].levelDataList.size());
  }
  int Chapters() { return static_cast<int>(Config().FightAreaList.size()); }
  bool LoadPageUp() const { return root->loadPage->GetGameObject().ActiveInHierarchy(); }

  LevelManager* campaign = nullptr;
  RecordingEquipment* equipment = nullptr;
};

// One win and what it must leave behind. Positions are 0-based, while passAreaCount counts whole
// chapters passed and passLevelCount the levels passed in the chapter after them. With counts 1
// and 3, chapter 0 is complete and chapter 1, the frontier, has its levels 0 to 2 passed.
struct PassCase {
  const char* name;
  int passAreaCount, passLevelCount, area, level;  // -1: the last one
  int expectedArea, expectedLevel, expectedPassAreaCount, expectedPassLevelCount;
  bool repaired;
};

// Three outcomes are told apart: a win inside a chapter steps to the next level, a win on its last
// level moves to the next chapter and repairs the vehicles, and a win at the very end wraps round
// to chapter 0. The counts rise only when the win is at the frontier.
TEST_F(CampaignTest, WinningAMainLevelMovesTheCampaignOn) {
  const int last = Chapters() - 1;
  const PassCase cases[] = {
      {.name = "frontier level beyond the count",
       .passAreaCount = 0,
       .passLevelCount = 1,
       .area = 0,
       .level = 1,
       .expectedArea = 0,
       .expectedLevel = 2,
       .expectedPassAreaCount = 0,
       .expectedPassLevelCount = 2,
       .repaired = false},
      // replaying an earlier frontier level never lowers the count
      {.name = "earlier frontier level",
       .passAreaCount = 0,
       .passLevelCount = 3,
       .area = 0,
       .level = 1,
       .expectedArea = 0,
       .expectedLevel = 2,
       .expectedPassAreaCount = 0,
       .expectedPassLevelCount = 3,
       .repaired = false},
      {.name = "complete chapter replayed",
       .passAreaCount = 2,
       .passLevelCount = 0,
       .area = 1,
       .level = 3,
       .expectedArea = 1,
       .expectedLevel = 4,
       .expectedPassAreaCount = 2,
       .expectedPassLevelCount = 0,
       .repaired = false},
      {.name = "frontier chapter's last level",
       .passAreaCount = 1,
       .passLevelCount = 5,
       .area = 1,
       .level = -1,
       .expectedArea = 2,
       .expectedLevel = 0,
       .expectedPassAreaCount = 2,
       .expectedPassLevelCount = 0,
       .repaired = true},
      // moves on and repairs, but counts nothing twice
      {.name = "complete chapter's last level",
       .passAreaCount = 3,
       .passLevelCount = 2,
       .area = 0,
       .level = -1,
       .expectedArea = 1,
       .expectedLevel = 0,
       .expectedPassAreaCount = 3,
       .expectedPassLevelCount = 2,
       .repaired = true},
      // play goes on at the first chapter
      {.name = "last chapter's last level",
       .passAreaCount = last,
       .passLevelCount = 0,
       .area = last,
       .level = -1,
       .expectedArea = 0,
       .expectedLevel = 0,
       .expectedPassAreaCount = Chapters(),
       .expectedPassLevelCount = 0,
       .repaired = true},
  };
  // The rows share one campaign and one live save, so each sets both counts and the position
  // itself and owes nothing to the row before it.
  for (const PassCase& row : cases) {
    SCOPED_TRACE(row.name);
    journal.clear();
    PlayerData& data = LivePlayerData();
    data.passAreaCount = row.passAreaCount;
    data.passLevelCount = row.passLevelCount;
    campaign->SetCurrentAreaIndex(row.area);
    // A level of -1 is resolved here because the last index depends on the row's own chapter: a
    // chapter of ten levels would give 9.
    campaign->SetCurrentLevelIndex(row.level < 0 ? Levels(row.area) - 1 : row.level);
    campaign->PassCurMainLevel();
    EXPECT_EQ(campaign->CurrentAreaIndex(), row.expectedArea);
    EXPECT_EQ(campaign->CurrentLevelIndex(), row.expectedLevel);
    EXPECT_EQ(data.passAreaCount, row.expectedPassAreaCount);
    EXPECT_EQ(data.passLevelCount, row.expectedPassLevelCount);
    // Counting the entries, rather than looking for one, also catches a repair made twice for a
    // single win.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "equip.RepairAll"), row.repaired ? 1 : 0);
    // the fight section was saved with the new position
    EXPECT_EQ(data.currentAreaID, row.expectedArea + 1);
    // The save numbers chapters and levels from 1 and the manager from 0, so a win that leads to
    // level index 2 is saved as level ID 3.
    EXPECT_EQ(data.currentLevelID, row.expectedLevel + 1);
  }
}

// Covers both ways a position gets in: picked through the pagers, which also writes it to the
// save, and read back by LoadData. Either way an out-of-range value is held at the nearest valid
// index.
TEST_F(CampaignTest, SelectionAndSavedPositionsStayInRange) {
  PlayerData& data = LivePlayerData();
  data.passAreaCount = 1;
  data.passLevelCount = 3;
  campaign->SwitchCurrentChapter(1);  // the frontier: at its passed count
  EXPECT_EQ(campaign->CurrentLevelIndex(), 3);
  campaign->SwitchCurrentChapter(0);  // a complete chapter: its first level
  EXPECT_EQ(campaign->CurrentLevelIndex(), 0);
  EXPECT_EQ(data.currentAreaID, 1);
  // Far beyond the chapter's end, so the index stops at the last level, Levels(0) - 1, and the
  // 1-based ID saved for it is Levels(0).
  campaign->SwitchCurrentLevel(99);
  EXPECT_EQ(campaign->CurrentLevelIndex(), Levels(0) - 1);
  EXPECT_EQ(data.currentLevelID, Levels(0));

  // An ID of 0 lies below the first valid one and would give index -1, so the chapter is held at
  // 0. The level ID 3 is valid and becomes index 2.
  data.currentAreaID = 0;
  data.currentLevelID = 3;
  campaign->LoadData();
  EXPECT_EQ(campaign->CurrentAreaIndex(), 0);
  EXPECT_EQ(campaign->CurrentLevelIndex(), 2);
  data.currentAreaID = 99;
  campaign->LoadData();
  EXPECT_EQ(campaign->CurrentAreaIndex(), Chapters() - 1);
}

TEST_F(CampaignTest, EndlessOpensOnlyOnceEnoughChaptersAndEveryChallengeArePassed) {
  campaign->InitManager();
  campaign->PassAllChallengeLevels();
  // Every challenge is passed at this point, so the refusal that follows can only come from the
  // chapter count.
  LivePlayerData().passAreaCount = 0;
  EXPECT_FALSE(campaign->GetIsPassAllChallengeLv());  // fewer chapters than challenge areas
  DebugOperations::UnlockEndlessChallenge(*campaign);
  EXPECT_EQ(campaign->CurrentAreaIndex(), 4);
  EXPECT_EQ(campaign->CurrentLevelIndex(), 0);
  EXPECT_EQ(LivePlayerData().passLevelCount, 0);
  // Worked out from the configuration because unlocking does not promise endless play: after four
  // chapters, three challenge areas would give true and five would give false.
  EXPECT_EQ(campaign->GetIsPassAllChallengeLv(), static_cast<int>(Config().ChallengeAreaList.size()) <= 4);
}

// Samples the load page once a frame through a whole load, since the minimum time and the bar's
// movement cannot be judged from the end state. The way back to the start scene is then timed in
// the same manner.
TEST_F(CampaignTest, ALevelLoadsBehindTheLoadPageForItsMinimumTimeWithABarThatNeverGoesBack) {
  campaign->LoadCurrentMainLvScene();
  ASSERT_TRUE(campaign->isLoadingLv);
  // A second request changes nothing, not even the kind of level.
  campaign->curLevelType = LevelType::章节挑战;
  // The kind was switched by hand just before, so if this request were accepted it would have a
  // challenge to load instead of the main level checked below.
  campaign->LoadCurChallengeScene();
  campaign->curLevelType = LevelType::主线关卡;

  int framesUp = 0;
  float lastBar = 0;
  bool barWentBack = false;
  bool sawLoadedBar = false;
  FramesUntil(
      [&] {
        if (LoadPageUp()) {
          ++framesUp;
          const float bar = root->loadPage->loadSlider->Value();
          // The small tolerance forgives float rounding: a bar going from 0.5 to 0.4999999 passes,
          // one falling to 0.49 does not. The flag latches, so one step back at any frame fails
          // the test.
          barWentBack |= bar + 1e-6f < lastBar;
          lastBar = bar;
          // Latched too, because the bar may stand at this value only briefly, between the new
          // scene becoming active and the page closing.
          sawLoadedBar |= engine.ActiveScene().Name() != "SC Start" && bar == LevelManager::kLoadedProgress;
        }
        return !campaign->isLoadingLv;
      },
      600);
  const LevelData& first = Config().FightAreaList[0].levelDataList[0];
  EXPECT_EQ(engine.ActiveScene().Name(), first.levelSceneName);
  EXPECT_FALSE(LoadPageUp());
  // Only a lower bound, as a slow load may rightly keep the page up for longer than the lead-in
  // and the minimum together.
  EXPECT_GE(framesUp, Ember::Testing::FramesFor(LevelManager::kLeadInSeconds + LevelManager::kLevelMinLoadTime));
  EXPECT_FALSE(barWentBack);
  EXPECT_TRUE(sawLoadedBar);
  EXPECT_EQ(root->curPageType, UIGame::PageType::战斗页面);

  // Back to the menus: the start scene's shorter minimum.
  campaign->LoadStartScene();
  // Starts again from zero, or the frames counted for the level would satisfy the start scene's
  // minimum on their own.
  framesUp = 0;
  FramesUntil(
      [&] {
        framesUp += LoadPageUp() ? 1 : 0;
        return !campaign->isLoadingLv;
      },
      600);
  EXPECT_EQ(engine.ActiveScene().Name(), "SC Start");
  EXPECT_GE(framesUp, Ember::Testing::FramesFor(LevelManager::kLeadInSeconds + LevelManager::kStartSceneMinLoadTime));
  EXPECT_TRUE(Shown(root->battlePage));
}

TEST_F(CampaignTest, ALevelSceneThatCannotLoadGoesBackToTheStartSceneAndLeavesLoadingFree) {
  DataManager::GlobalData().FightAreaList[0].levelDataList[0].levelSceneName = "No Such Level";
  // The load takes the current position, so the campaign must stand on the very level whose scene
  // name was just replaced.
  campaign->SetCurrentAreaIndex(0);
  campaign->SetCurrentLevelIndex(0);
  campaign->LoadCurrentMainLvScene();
  // Waits for the error that names the scene, quotes included, so that another error in the log
  // cannot pass for it.
  FramesUntil([&] { return log.Contains(Ember::LogLevel::Error, "\"No Such Level\""); }, 120);
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, "\"No Such Level\""));
  // The start scene comes back behind its own load, and then nothing is held.
  FramesUntil([&] { return !campaign->isLoadingLv; }, 600);
  EXPECT_FALSE(campaign->isLoadingLv);
  EXPECT_FALSE(LoadPageUp());
  EXPECT_EQ(engine.ActiveScene().Name(), "SC Start");
  EXPECT_TRUE(Shown(root->battlePage));
  // A later load is not refused.
  DataManager::GlobalData().FightAreaList[0].levelDataList[0].levelSceneName = "SC Start";
  // The flag was seen false above, so finding it true after this call shows that the new request
  // was taken up.
  campaign->LoadCurrentMainLvScene();
  EXPECT_TRUE(campaign->isLoadingLv);
}

}  // namespace
}  // namespace Vesmark::Testing
