/*
 * Fills the level picker from the configured chapters and turns a click into a started level.
 * Start makes the buttons and records them in two parallel lists, the button in one and its
 * chapter and level indices in the other. OnClickSelectLevel finds the clicked button's position
 * in the first list, reads the indices at the same position in the second, and sets the campaign
 * and the saved progress before it asks the hub to start.
 */
#include "game/core/level/TestSelectLvPage.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Label.h"
#include "game/core/config/FightAreaData.h"
#include "game/core/config/GlobalData.h"
#include "game/core/hub/GameManager.h"
#include "game/core/level/LevelManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerData.h"
#include "game/foundation/ui/UIButton.h"

namespace Vesmark {

void TestSelectLvPage::Fields(Ember::FieldList<TestSelectLvPage>& f) {
  f.Add("selectLvBtn", &TestSelectLvPage::selectLvBtn)
      .Add("closeBtn", &TestSelectLvPage::closeBtn)
      .Add("selectLvPage", &TestSelectLvPage::selectLvPage)
      .Add("lvBtnContainer", &TestSelectLvPage::lvBtnContainer)
      .Add("lvBtnPrefab", &TestSelectLvPage::lvBtnPrefab);
}

std::string TestSelectLvPage::LevelButtonText(int areaIndex, int levelIndex) {
  // Chapter index 9 with level index 2 gives 9 % 7 + 1 = 3 and 2 + 1 = 3, so the text ends in
  // "3-3" after the grade. An index outside the list leaves the grade empty instead of reading
  // past the end.
  const auto& chapters = DataManager::GlobalData().FightAreaList;
  const bool known = areaIndex >= 0 && areaIndex < static_cast<int>(chapters.size());
  const std::string grade = known ? std::string(EnumName(chapters[static_cast<size_t>(areaIndex)].fightAreaGrade)) : "";
  return "LV " + grade + std::to_string(areaIndex % 7 + 1) + "-" + std::to_string(levelIndex + 1);
}

void TestSelectLvPage::Start() {
  if (!DataManager::GlobalData().debugMode) {
    GetGameObject().SetActive(false);
    return;
  }
  if (UIButton* open = selectLvBtn.Get()) {
    open->GetGameObject().SetActive(true);
    open->PointerClick.AddListener(*this, [this] {
      if (Ember::GameObject* panel = selectLvPage.Get()) panel->SetActive(true);
    });
  }
  if (UIButton* close = closeBtn.Get()) {
    close->PointerClick.AddListener(*this, [this] {
      if (Ember::GameObject* panel = selectLvPage.Get()) panel->SetActive(false);
    });
  }
  Ember::GameObject* container = lvBtnContainer.Get();
  // Without a container no level buttons are made, but the open and close buttons above already
  // work.
  if (!container) return;
  const auto& chapters = DataManager::GlobalData().FightAreaList;
  for (int area = 0; area < static_cast<int>(chapters.size()); ++area) {
    for (int level = 0; level < static_cast<int>(chapters[static_cast<size_t>(area)].levelDataList.size()); ++level) {
      Ember::GameObject* made = GetEngine().GetResources().Instantiate(lvBtnPrefab, container);
      UIButton* button = made ? made->GetComponent<UIButton>() : nullptr;
      if (!button) return;  // the template is missing (logged) or is no button: one line is enough
      // Both lists grow together, and only after the button check, so equal positions belong to
      // the same level. An entry added to one list alone would make later clicks start the wrong
      // level.
      allLevelIDDataList.push_back({.areaIndex = area, .lvIndex = level});
      lvBtnList.emplace_back(button);
      if (Ember::Label* label = made->GetComponentInChildren<Ember::Label>())
        label->SetText(LevelButtonText(area, level));
      button->PointerClick.AddListener(*this, [this, button] { OnClickSelectLevel(button); });
    }
  }
}

void TestSelectLvPage::OnClickSelectLevel(UIButton* button) {
  const auto it = std::find_if(lvBtnList.begin(), lvBtnList.end(),
                               [button](const Ember::Ref<UIButton>& b) { return b.Get() == button; });
  if (it == lvBtnList.end()) return;
  const LevelIDData& record = allLevelIDDataList[static_cast<size_t>(it - lvBtnList.begin())];
  GameManager* hub = GameManager::Instance();
  LevelManager* campaign = GameManager::FindManager<LevelManager>("LevelManager");
  if (!campaign) return;
  // The chapter goes first because the level is clamped to the range of the current chapter.
  campaign->SetCurrentAreaIndex(record.areaIndex);
  campaign->SetCurrentLevelIndex(record.lvIndex);
  PlayerData& data = DataManager::PlayerData();
  // Written as they are, so picking an earlier level also moves the progress back: chapter index
  // 2, level index 3 means two chapters passed and three levels of the third.
  data.passAreaCount = record.areaIndex;
  data.passLevelCount = record.lvIndex;
  if (Ember::GameObject* panel = selectLvPage.Get()) panel->SetActive(false);
  hub->OnClickStartMainLvBtn();
}

}  // namespace Vesmark
