#pragma once
// The campaign manager on the hub's child "LevelManager", kept for the whole run with the hub.
// It holds the current chapter and level (always in range: the two setters clamp), the challenge
// areas' progress and the kind of level being played; it moves the campaign on when a level is
// won, answers what pages and the battle ask of the current level, and loads the start scene and
// the level scenes behind the load page.
//
// A load runs from its request to the end of its settle wait; every request made meanwhile is
// dropped. The load page stays up for at least the lead-in plus the load's minimum time, and the
// bar never moves back. A level scene that cannot be loaded (missing or broken document) is
// named in the log, the load page goes and the start scene is loaded again, so no load is left
// hanging. The passed counts live in the saved state (PlayerData) and are written there
// directly.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/runtime/Routine.h"
#include "game/core/config/ConfigEnums.h"
#include "game/core/hub/HubManagers.h"
#include "game/core/save/DebugOperations.h"
#include "game/core/save/PlayerRecords.h"
#include "game/core/ui-root/UIRootManagers.h"

namespace Ember {
class AsyncOperation;
}

namespace Vesmark {

struct FightAreaData;
struct LevelData;
struct LevelDifficulty;
struct ChallengeLevelData;
struct EndlessLevelData;

class LevelManager : public Ember::Component,
                     public ILevelManager,
                     public ILevelPages,
                     public DebugOperations::IDebugCampaign {
  EMBER_COMPONENT(LevelManager)
 public:
  static constexpr const char* kStartScene = "SC Start";
  static constexpr float kLeadInSeconds = 0.5f;
  static constexpr float kStartSceneMinLoadTime = 1.5f;
  static constexpr float kLevelMinLoadTime = 2.5f;
  static constexpr float kLoadedProgress = 0.98f;  // the bar while the page waits out its time
  static constexpr int kChallengeLevelsPerArea = 3;
  static constexpr const char* kLevelLoadText = "战役加载中...";
  static constexpr const char* kStartLoadText = "场景加载中";

  const std::vector<FightAreaData>* fightLevelList = nullptr;  // GlobalData::FightAreaList itself
  LevelType curLevelType = LevelType::主线关卡;
  std::vector<ChallengeLevelArea> challengeLevelAreaList;
  int curChallengeAreaIndex = 0;
  int curChallengeLvIndex = 0;
  bool isLoadingLv = false;
  float minLoadTime = 0;
  float loadTimer = 0;
  bool isLoadEnd = false;

  // Set-up by the log-in.
  void InitManager() override;
  void LoadData() override;
  void CopyChallengeAreas(PlayerData& data) const override;

  int CurrentAreaIndex() const override { return currentAreaIndex; }
  int CurrentLevelIndex() const override { return currentLevelIndex; }
  void SetCurrentAreaIndex(int index) override;
  void SetCurrentLevelIndex(int index) override;
  LevelType CurLevelType() const override { return curLevelType; }
  int CurChallengeAreaIndex() const override { return curChallengeAreaIndex; }
  int ChapterCount() const;
  int LevelCount(int areaIndex) const;

  // Queries.
  const FightAreaData* GetCurrentAreaData() const override;
  const LevelData* GetCurrentLevelData() const override;
  const ChallengeLevelData* GetCurChallengeLvData() const override;
  std::string GetCurChallengeSceneName() const;
  static const EndlessLevelData& GetEndlessLevelData();
  std::string GetCurrentLevelName() const override;
  std::string GetCurrentLevelIdName() const override;
  bool GetNextLevelIsNewArea() const override;
  bool GetIsPassAllChallengeLv() const;
  static std::string GetChallengeGradeSprite(LevelGrade grade);
  // None for a kind of level that has no list.
  const std::vector<LevelDifficulty>* GetCurLvDifficultyList() const override;

  // Selection.
  void SwitchCurrentChapter(int areaIndex);
  void SwitchCurrentLevel(int levelIndex);
  void OnClickOpenChallengeLevelPage(int areaIndex, int lvIndex);
  void OnClickOpenEndlessLevelPage();

  // The battle tab.
  void UpdateBattlePageUI() override;
  void UpdateChallengePageUI() override;
  void UpdateChapterInfoUI();
  void UpdateLevelInfoUI();

  // Progress.
  void PassCurMainLevel() override;
  void PassCurChallengeLevel() override;
  // Debug: every challenge level marked won.
  void PassAllChallengeLevels() override;

  // Scene loading.
  void LoadStartScene() override;
  void LoadCurrentMainLvScene() override;
  void LoadCurChallengeScene() override;
  void LoadEndlessScene() override;
  void LoadTimer();

 private:
  void StartLevelLoad(LevelType type, int pageType, const std::string& sceneName);
  Ember::Routine IE_LoadLevelScene(std::string sceneName) { return IE_LoadScene(std::move(sceneName), true); }
  Ember::Routine IE_LoadStartScene() { return IE_LoadScene(kStartScene, false); }
  // Both loads: they differ in the battle tab, the text, the minimum time, the interface they
  // switch to and the tutorial's hook.
  Ember::Routine IE_LoadScene(std::string sceneName, bool isLevel);
  void EndFailedLoad(const std::string& sceneName, const std::string& error, bool isLevel);

  int currentAreaIndex = 0;
  int currentLevelIndex = 0;
};

}  // namespace Vesmark
