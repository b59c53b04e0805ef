/*
 * Turns a zero-based chapter and level position into configuration rows, page updates, saved
 * progress and scene loads. Selecting or winning moves the indices first, then updates the
 * progress, then saves, so the save sees the new position. curLevelType decides which pair of
 * indices the queries read, so it has to be set before a page or battle asks for the current
 * level. The public load calls end in one coroutine, IE_LoadScene, which shares isLoadingLv,
 * isLoadEnd and loadTimer with LoadTimer and EndFailedLoad. PlayerData counts chapters and levels
 * from one in its IDs, hence the conversions by one.
 */
#include "game/core/level/LevelManager.h"

#include <algorithm>

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Toggle.h"
#include "game/core/config/ChallengeAreaData.h"
#include "game/core/config/EndlessLevelData.h"
#include "game/core/config/FightAreaData.h"
#include "game/core/config/GlobalData.h"
#include "game/core/config/PrefabCategory.h"
#include "game/core/hub/GameManager.h"
#include "game/core/level/BattlePage.h"
#include "game/core/level/LevelPages.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerData.h"
#include "game/core/ui-root/MenuPage.h"
#include "game/core/ui-root/MenuPageToggle.h"
#include "game/core/ui-root/UIGame.h"
#include "game/core/ui-root/UILoadPage.h"
#include "game/foundation/device/TimeManager.h"

namespace Vesmark {

namespace {

PlayerData& Data() { return DataManager::PlayerData(); }

// Both flag lists start with one false entry per level, so an area without saved progress counts
// as neither won nor rewarded.
ChallengeLevelArea FreshChallengeArea(int areaIndex) {
  return {.areaIndex = areaIndex,
          .levelPassStateList = std::vector<bool>(LevelManager::kChallengeLevelsPerArea, false),
          .getBonusStateList = std::vector<bool>(LevelManager::kChallengeLevelsPerArea, false)};
}

// UIGame holds the tab as a general page, so the cast finds the concrete type. The result is null
// without a UIGame or when the page is of another type, and callers skip their update then.
BattlePage* TheBattlePage() {
  UIGame* root = UIGame::Instance();
  return root ? dynamic_cast<BattlePage*>(root->battlePage.Get()) : nullptr;
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------------

void LevelManager::InitManager() {
  const GlobalData& config = DataManager::GlobalData();
  fightLevelList = &config.FightAreaList;
  SetCurrentAreaIndex(0);
  SetCurrentLevelIndex(0);
  // Clearing first lets a second call start over instead of appending the areas twice.
  challengeLevelAreaList.clear();
  for (int i = 0; i < static_cast<int>(config.ChallengeAreaList.size()); ++i)
    challengeLevelAreaList.push_back(FreshChallengeArea(i));
}

void LevelManager::LoadData() {
  const GlobalData& config = DataManager::GlobalData();
  const PlayerData& data = Data();
  fightLevelList = &config.FightAreaList;
  // The chapter first: the level's range depends on it.
  SetCurrentAreaIndex(data.currentAreaID - 1);
  // IDs start at one, so a saved 3 becomes index 2. An ID of 0 gives -1, which the setter raises
  // to 0, and one beyond a shortened configuration falls back to the last entry.
  SetCurrentLevelIndex(data.currentLevelID - 1);
  challengeLevelAreaList = data.challengeLevelAreaList;
  // A save may know fewer areas than the configuration. With 2 saved and 4 configured, areas 2 and
  // 3 are appended fresh and the saved ones keep their progress.
  while (challengeLevelAreaList.size() < config.ChallengeAreaList.size())
    challengeLevelAreaList.push_back(FreshChallengeArea(static_cast<int>(challengeLevelAreaList.size())));
}

void LevelManager::CopyChallengeAreas(PlayerData& data) const { data.challengeLevelAreaList = challengeLevelAreaList; }

// ---- position -----------------------------------------------------------------------------------

int LevelManager::ChapterCount() const {
  // The configuration is read directly until InitManager or LoadData has set the pointer, so the
  // count is usable before either has run.
  const auto& chapters = fightLevelList ? *fightLevelList : DataManager::GlobalData().FightAreaList;
  return static_cast<int>(chapters.size());
}

int LevelManager::LevelCount(int areaIndex) const {
  const auto& chapters = fightLevelList ? *fightLevelList : DataManager::GlobalData().FightAreaList;
  // An index outside the campaign has no levels, so callers can ask about any chapter without
  // checking it first.
  if (areaIndex < 0 || areaIndex >= static_cast<int>(chapters.size())) return 0;
  return static_cast<int>(chapters[static_cast<size_t>(areaIndex)].levelDataList.size());
}

void LevelManager::SetCurrentAreaIndex(int index) {
  // The inner max keeps the upper bound at 0 when no chapter is configured, since std::clamp needs
  // its bounds in order. The level index is not adjusted here, so a caller that changes the
  // chapter must set the level afterwards.
  currentAreaIndex = std::clamp(index, 0, std::max(0, ChapterCount() - 1));
}

void LevelManager::SetCurrentLevelIndex(int index) {
  currentLevelIndex = std::clamp(index, 0, std::max(0, LevelCount(currentAreaIndex) - 1));
}

// ---- queries ------------------------------------------------------------------------------------

const FightAreaData* LevelManager::GetCurrentAreaData() const {
  // The index rests at 0 even with no chapters, and this test turns that case into null. The
  // pointer returned leads into the configuration and is not the caller's to free.
  if (currentAreaIndex >= ChapterCount()) return nullptr;
  const auto& chapters = fightLevelList ? *fightLevelList : DataManager::GlobalData().FightAreaList;
  return &chapters[static_cast<size_t>(currentAreaIndex)];
}

const LevelData* LevelManager::GetCurrentLevelData() const {
  const FightAreaData* area = GetCurrentAreaData();
  if (!area || currentLevelIndex >= static_cast<int>(area->levelDataList.size())) return nullptr;
  return &area->levelDataList[static_cast<size_t>(currentLevelIndex)];
}

const ChallengeLevelData* LevelManager::GetCurChallengeLvData() const {
  const auto& areas = DataManager::GlobalData().ChallengeAreaList;
  // Unlike the main position, the challenge indices are stored as the page passes them, without
  // clamping, so both ends are tested here for every user of this query.
  if (curChallengeAreaIndex < 0 || curChallengeAreaIndex >= static_cast<int>(areas.size())) return nullptr;
  const auto& levels = areas[static_cast<size_t>(curChallengeAreaIndex)].levelDataList;
  if (curChallengeLvIndex < 0 || curChallengeLvIndex >= static_cast<int>(levels.size())) return nullptr;
  return &levels[static_cast<size_t>(curChallengeLvIndex)];
}

std::string LevelManager::GetCurChallengeSceneName() const {
  const ChallengeLevelData* level = GetCurChallengeLvData();
  return level ? level->levelSceneName : std::string();
}

const EndlessLevelData& LevelManager::GetEndlessLevelData() { return DataManager::GlobalData().endlessLevelData; }

std::string LevelManager::GetCurrentLevelName() const {
  switch (curLevelType) {
    case LevelType::主线关卡: {
      const LevelData* level = GetCurrentLevelData();
      return level ? level->levelName : std::string();
    }
    case LevelType::章节挑战: {
      const ChallengeLevelData* level = GetCurChallengeLvData();
      return level ? level->challengeLevelName : std::string();
    }
    case LevelType::无尽挑战:
      return GetEndlessLevelData().levelName;
  }
  return {};
}

std::string LevelManager::GetCurrentLevelIdName() const {
  switch (curLevelType) {
    case LevelType::主线关卡:
      // Players see numbers from one: chapter index 0 and level index 2 give "1-3". Endless play
      // has no such number and gets an empty string.
      return std::to_string(currentAreaIndex + 1) + "-" + std::to_string(currentLevelIndex + 1);
    case LevelType::章节挑战:
      return std::to_string(curChallengeAreaIndex + 1) + "-" + std::to_string(curChallengeLvIndex + 1);
    case LevelType::无尽挑战:
      break;
  }
  return {};
}

// With 5 levels, index 4 gives 5 >= 5 and the answer is true. It has to be asked before
// PassCurMainLevel, which moves the position on.
bool LevelManager::GetNextLevelIsNewArea() const { return currentLevelIndex + 1 >= LevelCount(currentAreaIndex); }

bool LevelManager::GetIsPassAllChallengeLv() const {
  // Two conditions must hold: at least as many chapters passed as there are challenge areas, and
  // the last flag of each area set. Earlier flags are not looked at, and an area without flags
  // counts as not passed.
  if (Data().passAreaCount < static_cast<int>(challengeLevelAreaList.size())) return false;
  return std::all_of(challengeLevelAreaList.begin(), challengeLevelAreaList.end(), [](const ChallengeLevelArea& a) {
    return !a.levelPassStateList.empty() && a.levelPassStateList.back();
  });
}

std::string LevelManager::GetChallengeGradeSprite(LevelGrade grade) {
  const auto& sprites = DataManager::PrefabCategory().ChallengeLvSpriteList;
  const auto index = static_cast<size_t>(grade);
  // A grade without a configured picture gives an empty name; a negative one becomes a huge
  // unsigned index and ends the same way.
  return index < sprites.size() ? sprites[index] : std::string();
}

const std::vector<LevelDifficulty>* LevelManager::GetCurLvDifficultyList() const {
  switch (curLevelType) {
    case LevelType::主线关卡: {
      const LevelData* level = GetCurrentLevelData();
      return level ? &level->levelDifficultyList : nullptr;
    }
    case LevelType::章节挑战: {
      const ChallengeLevelData* level = GetCurChallengeLvData();
      return level ? &level->levelDifficultyList : nullptr;
    }
    case LevelType::无尽挑战:
      // The endless list comes from the initial wave data. As with the other kinds, the pointer
      // leads into the configuration, so nothing is copied.
      return &GetEndlessLevelData().initWaveData.levelDifficultyList;
  }
  return nullptr;
}

// ---- selection ----------------------------------------------------------------------------------

void LevelManager::SwitchCurrentChapter(int areaIndex) {
  SetCurrentAreaIndex(areaIndex);
  PlayerData& data = Data();
  // A chapter already passed opens at its first level, the frontier chapter at the first level not
  // yet won. With passAreaCount 2 and passLevelCount 3, chapter index 2 opens at level index 3 and
  // chapter index 1 at 0.
  SetCurrentLevelIndex(areaIndex >= data.passAreaCount ? data.passLevelCount : 0);
  // The IDs are taken from the clamped indices, not from the argument, so the save holds a
  // position that exists. They must be set before the file is written.
  data.currentAreaID = currentAreaIndex + 1;
  data.currentLevelID = currentLevelIndex + 1;
  GameManager::WriteSaveFile();
  UpdateChapterInfoUI();
}

void LevelManager::SwitchCurrentLevel(int levelIndex) {
  SetCurrentLevelIndex(levelIndex);
  // Only the level ID changes; the chapter ID stays as SwitchCurrentChapter or an earlier save
  // left it.
  Data().currentLevelID = currentLevelIndex + 1;
  GameManager::WriteSaveFile();
  UpdateLevelInfoUI();
}

void LevelManager::OnClickOpenChallengeLevelPage(int areaIndex, int lvIndex) {
  // Kind and indices are set before the popup opens, so that queries made while it fills already
  // answer for the chosen level. The selection stays even when no page is there to show it.
  curLevelType = LevelType::章节挑战;
  curChallengeAreaIndex = areaIndex;
  curChallengeLvIndex = lvIndex;
  UIGame* root = UIGame::Instance();
  UIPage* page = root ? root->challengePage.Get() : nullptr;
  if (auto* detail = page ? page->GetGameObject().GetComponent<IChallengeDetailPage>() : nullptr)
    detail->OpenChallengeLvDetailPage();
}

void LevelManager::OnClickOpenEndlessLevelPage() {
  // The challenge indices keep their old values, which does no harm to the name and difficulty
  // queries because they branch on the kind first.
  curLevelType = LevelType::无尽挑战;
  UIGame* root = UIGame::Instance();
  UIPage* page = root ? root->challengePage.Get() : nullptr;
  if (auto* detail = page ? page->GetGameObject().GetComponent<IChallengeDetailPage>() : nullptr)
    detail->OpenChallengeLvDetailPage();
}

// ---- the battle tab -----------------------------------------------------------------------------

void LevelManager::UpdateBattlePageUI() {
  BattlePage* page = TheBattlePage();
  const FightAreaData* area = GetCurrentAreaData();
  // Without a page or a configured chapter there is nothing to show, so the call is dropped; the
  // position itself is unaffected.
  if (!page || !area) return;
  page->UpdateBattlePageUI(area->fightAreaName, currentAreaIndex, currentLevelIndex,
                           static_cast<int>(area->levelDataList.size()));
}

void LevelManager::UpdateChallengePageUI() {
  UIGame* root = UIGame::Instance();
  UIPage* page = root ? root->challengePage.Get() : nullptr;
  if (auto* challenge = page ? page->GetGameObject().GetComponent<IChallengeDetailPage>() : nullptr)
    challenge->UpdateChallengePageUI();
}

void LevelManager::UpdateChapterInfoUI() {
  BattlePage* page = TheBattlePage();
  const FightAreaData* area = GetCurrentAreaData();
  if (!page || !area) return;
  page->UpdateChapterInfoUI(area->fightAreaName, currentAreaIndex, currentLevelIndex,
                            static_cast<int>(area->levelDataList.size()));
}

void LevelManager::UpdateLevelInfoUI() {
  if (BattlePage* page = TheBattlePage()) page->UpdateLevelInfoUI(currentLevelIndex, LevelCount(currentAreaIndex));
}

// ---- progress -----------------------------------------------------------------------------------

void LevelManager::PassCurMainLevel() {
  PlayerData& data = Data();
  if (currentLevelIndex + 1 < LevelCount(currentAreaIndex)) {
    SetCurrentLevelIndex(currentLevelIndex + 1);
    // Progress grows only in the frontier chapter and only past its old mark. With passAreaCount 1
    // and passLevelCount 2, winning level index 2 of chapter index 1 raises the count to 3, while
    // replaying level index 0 or any level of chapter index 0 leaves it.
    if (currentAreaIndex >= data.passAreaCount && currentLevelIndex > data.passLevelCount)
      data.passLevelCount = currentLevelIndex;
  } else {
    // Winning the last level of the frontier chapter moves the frontier to the start of the next
    // one; finishing an older chapter again must not pull it back.
    if (currentAreaIndex >= data.passAreaCount) {
      data.passAreaCount = currentAreaIndex + 1;
      data.passLevelCount = 0;
    }
    // After the last chapter play goes on at the first.
    const int next = currentAreaIndex + 1;
    // With 10 chapters, winning index 9 gives next = 10 and play returns to 0. The setter alone
    // would clamp to 9 and repeat the last chapter.
    SetCurrentAreaIndex(next >= ChapterCount() ? 0 : next);
    SetCurrentLevelIndex(0);
    GameManager* hub = GameManager::Instance();
    if (auto* equipment = hub ? hub->equipmentManager.Get() : nullptr) equipment->RecoveryAllVehicleAllHp();
  }
  if (GameManager* hub = GameManager::Instance()) hub->SaveFightData(true, true);
}

void LevelManager::PassCurChallengeLevel() {
  if (curChallengeAreaIndex >= 0 && curChallengeAreaIndex < static_cast<int>(challengeLevelAreaList.size())) {
    auto& flags = challengeLevelAreaList[static_cast<size_t>(curChallengeAreaIndex)].levelPassStateList;
    // A saved area may hold fewer flags than the configuration has levels.
    if (curChallengeLvIndex >= 0) {
      // Growing by index fills the gap with false: winning level index 4 with 3 flags stored gives
      // 5 flags, of which index 3 stays unwon.
      if (curChallengeLvIndex >= static_cast<int>(flags.size()))
        flags.resize(static_cast<size_t>(curChallengeLvIndex) + 1);
      flags[static_cast<size_t>(curChallengeLvIndex)] = true;
    }
  }
  // The save is requested even when the indices matched no area and no flag changed.
  if (GameManager* hub = GameManager::Instance()) hub->SaveSundryData(true, true);
}

void LevelManager::PassAllChallengeLevels() {
  // Only flags already present are set, so the lists keep their lengths, and saving is left to the
  // caller.
  for (ChallengeLevelArea& area : challengeLevelAreaList)
    std::fill(area.levelPassStateList.begin(), area.levelPassStateList.end(), true);
}

// ---- scene loading ------------------------------------------------------------------------------

void LevelManager::LoadStartScene() {
  if (isLoadingLv) return;
  // The flag goes up before the coroutine starts, so a second request, even in the same frame, is
  // turned away.
  isLoadingLv = true;
  isLoadEnd = false;
  StartCoroutine(IE_LoadStartScene());
}

void LevelManager::LoadCurrentMainLvScene() {
  const LevelData* level = GetCurrentLevelData();
  StartLevelLoad(LevelType::主线关卡, static_cast<int>(UIGame::PageType::战斗页面),
                 level ? level->levelSceneName : std::string());
}

void LevelManager::LoadCurChallengeScene() {
  StartLevelLoad(LevelType::章节挑战, static_cast<int>(UIGame::PageType::挑战页面), GetCurChallengeSceneName());
}

void LevelManager::LoadEndlessScene() {
  StartLevelLoad(LevelType::无尽挑战, static_cast<int>(UIGame::PageType::挑战页面),
                 DataManager::GlobalData().endlessSceneName);
}

void LevelManager::StartLevelLoad(LevelType type, int pageType, const std::string& sceneName) {
  // This test comes before any change, so a dropped request leaves the kind of level and the page
  // type of the running load untouched.
  if (isLoadingLv) return;
  curLevelType = type;
  if (UIGame* root = UIGame::Instance()) root->curPageType = static_cast<UIGame::PageType>(pageType);
  isLoadingLv = true;
  isLoadEnd = false;
  StartCoroutine(IE_LoadLevelScene(sceneName));
}

void LevelManager::LoadTimer() {
  if (!isLoadingLv || isLoadEnd) return;
  // IE_LoadScene calls this once per frame after the lead-in, so the minimum time is counted from
  // there: a level's page stays at least 0.5 + 2.5 = 3 seconds, the start scene's 0.5 + 1.5 = 2.
  loadTimer += GetEngine().GetTime().DeltaTime();
  if (loadTimer >= minLoadTime) {
    // Resetting here lets the next load count from zero, while isLoadEnd stays true until the next
    // request clears it.
    loadTimer = 0;
    isLoadEnd = true;
  }
}

// The name is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
Ember::Routine LevelManager::IE_LoadScene(std::string sceneName, bool isLevel) {
  if (TimeManager* time = TimeManager::Instance()) {
    // Normal speed is restored first, so a time scale set during the last scene does not carry
    // over into the load.
    time->SetTimeScale(1);
  } else {
    GetEngine().GetTime().SetTimeScale(1);
  }
  UIGame* root = UIGame::Instance();
  if (isLevel && root) {
    // The toggle's own handler closes the tab.
    if (MenuPage* menu = root->menuPage.Get()) {
      MenuPageToggle* tab = menu->battlePageToggle.Get();
      if (Ember::Toggle* toggle = tab ? tab->pageToggle.Get() : nullptr) toggle->SetIsOn(false);
    }
    // If the toggle's handler has already closed the tab, it is no longer active and this is
    // skipped; otherwise the tab is closed directly.
    if (UIPage* battle = root->battlePage.Get(); battle && battle->GetGameObject().ActiveInHierarchy())
      battle->State(false);
  }
  if (root) root->ShowLoadPage(isLevel ? kLevelLoadText : kStartLoadText);
  minLoadTime = isLevel ? kLevelMinLoadTime : kStartSceneMinLoadTime;
  co_await Ember::WaitForSeconds{kLeadInSeconds};

  std::shared_ptr<Ember::AsyncOperation> load = GetEngine().Scenes().LoadSceneAsync(sceneName);
  float shown = 0;  // the bar never moves back
  for (;;) {
    // Failure is tested before completion, and the coroutine ends here without touching the flags
    // again, because EndFailedLoad may already have raised them for a new load.
    if (load->Failed()) {
      EndFailedLoad(sceneName, load->Error(), isLevel);
      co_return;
    }
    // Both the scene and the minimum time must be finished. A scene ready early holds the bar at
    // 0.98 until LoadTimer sets isLoadEnd, which is noticed on the following frame.
    if (load->IsDone() && isLoadEnd) break;
    shown = std::max(shown, load->IsDone() ? kLoadedProgress : load->Progress());
    // UIGame is looked up again after each wait, since the object found earlier may be gone by the
    // time the coroutine resumes.
    root = UIGame::Instance();
    if (UILoadPage* page = root ? root->loadPage.Get() : nullptr) page->UpdateUI(shown, "");
    LoadTimer();
    co_await Ember::NextFrame{};
  }

  root = UIGame::Instance();
  if (root) {
    if (isLevel) {
      root->ShowGameSceneUI();
    } else {
      root->ShowStartSceneUI();
    }
    root->HideLoadMask();
  }
  // Only campaign levels reach the tutorial's hook, and only once the game interface is showing.
  if (isLevel && curLevelType == LevelType::主线关卡) {
    if (auto* novice = GameManager::FindManager<INoviceLevelHooks>("NoviceGuideManager"))
      novice->EnterGameLevel(currentAreaIndex, currentLevelIndex);
  }
  co_await Ember::WaitForSeconds{DataManager::GlobalData().loadMaskDuration};
  // Released last, so requests made while the mask settles are still dropped.
  isLoadingLv = false;
}

void LevelManager::EndFailedLoad(const std::string& sceneName, const std::string& error, bool isLevel) {
  Ember::Log::Errorf("LevelManager: the scene \"{}\" did not load ({}); {}", sceneName, error,
                     isLevel ? "back to the start scene" : "the load page is closed");
  if (UIGame* root = UIGame::Instance()) root->HideLoadMask();
  // The flags must be cleared before LoadStartScene below, whose guard would otherwise drop the
  // fallback; the timer is zeroed so time counted by the failed load does not shorten the next.
  isLoadingLv = false;
  isLoadEnd = false;
  loadTimer = 0;
  // The start scene failing too would only fail again.
  if (isLevel) LoadStartScene();
}

}  // namespace Vesmark
