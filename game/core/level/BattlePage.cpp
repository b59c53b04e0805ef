/*
 * Drives the battle tab: a pager of chapter pages, each with its own pager of level pictures, and
 * popup buttons with red dots and lock icons. UpdateBattlePageUI adds the chapter pages the
 * player's progress calls for, and UpdateLevelCount fills one page through UIChapterScroll. A flip
 * runs the other way: the handler stores the pager's page in curAreaIndex or curLevelIndex and
 * hands it to the campaign manager. A page's position in chapterFlipScrollList is its chapter
 * index, so a page must be in the list before it can be filled.
 */
#include "game/core/level/BattlePage.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/core/config/FightAreaData.h"
#include "game/core/config/GlobalData.h"
#include "game/core/hub/GameManager.h"
#include "game/core/level/DailyTaskPage.h"
#include "game/core/level/LevelManager.h"
#include "game/core/level/LevelPages.h"
#include "game/core/level/SettingPage.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerData.h"
#include "game/core/ui-root/UIGame.h"
#include "game/foundation/ui/FlipScrollView.h"
#include "game/foundation/ui/UIButton.h"

namespace Vesmark {

namespace {

// Managers are looked up at each use instead of being stored, and may be absent, so callers test
// the result for null.
LevelManager* Campaign() { return GameManager::FindManager<LevelManager>("LevelManager"); }
ISundryBattleTab* Sundry() { return GameManager::FindManager<ISundryBattleTab>("SundryManager"); }

// This helper and those below do nothing when their target does not resolve, so the tab still
// works with some of its objects unassigned.
void SetActive(const Ember::Ref<Ember::GameObject>& object, bool active) {
  if (Ember::GameObject* o = object.Get()) o->SetActive(active);
}

void SetText(const Ember::Ref<Ember::Label>& label, const std::string& text) {
  if (Ember::Label* l = label.Get()) l->SetText(text);
}

void SetInteractable(const Ember::Ref<UIButton>& button, bool on) {
  if (UIButton* b = button.Get()) b->isInteractable = on;
}

// The lock icon is a child of the button found by name; a button without such a child is left as
// it is.
void ShowLock(const Ember::Ref<UIButton>& button, bool show) {
  if (UIButton* b = button.Get()) {
    if (Ember::GameObject* lock = b->GetGameObject().Find(BattlePage::kLockTipName)) lock->SetActive(show);
  }
}

void Deactivate(UIPage* page) {
  if (page) page->GetGameObject().SetActive(false);
}

}  // namespace

// ---- one chapter page ---------------------------------------------------------------------------

void UIChapterScroll::Fields(Ember::FieldList<UIChapterScroll>& f) {
  f.Add("levelFlipScroll", &UIChapterScroll::levelFlipScroll)
      .Add("levelProfileContainer", &UIChapterScroll::levelProfileContainer)
      .Add("levelProfilePrefab", &UIChapterScroll::levelProfilePrefab);
}

// Brings the picture list to exactly levelCount entries by adding or removing at the end, then
// gives every picture the same chapter sprite. Pictures already there are reused, so repeated
// calls with the same count create nothing. A negative count is treated as zero and empties the
// list.
void UIChapterScroll::UpdateLevelProfileList(int levelCount, const std::string& levelSprite, int levelIndex) {
  Ember::GameObject* content = levelProfileContainer.Get();
  if (!content) return;
  levelCount = std::max(0, levelCount);
  // Pictures destroyed with their page are dropped before counting.
  std::erase_if(levelProfileList, [](const Ember::Ref<Ember::Image>& image) { return !image; });
  while (static_cast<int>(levelProfileList.size()) < levelCount) {
    Ember::GameObject* made = GetEngine().GetResources().Instantiate(levelProfilePrefab, content);
    if (!made) return;  // the resources named the missing template
    made->GetTransform().SetLocalPosition({0, 0, 0});
    made->GetTransform().SetLocalScale({1, 1, 1});
    // The picture belongs on the template's first child. Failing that, the made object itself
    // carries the Image, so the list still grows by one per pass and the loop ends.
    Ember::Image* picture = made->ChildCount() > 0 ? made->Child(0)->GetComponent<Ember::Image>() : nullptr;
    if (!picture) {
      Ember::Log::Warningf("template \"{}\": its first child has no Image to show the level's picture",
                           levelProfilePrefab);
      picture = made->GetComponent<Ember::Image>();
      if (!picture) picture = made->AddComponent<Ember::Image>();
    }
    levelProfileList.emplace_back(picture);
  }
  // Dead references were erased above, so the last entry can be dereferenced here without a test.
  while (static_cast<int>(levelProfileList.size()) > levelCount) {
    Ember::Image* last = levelProfileList.back().Get();
    levelProfileList.pop_back();
    // The picture is the first child of the object made from the template.
    Ember::GameObject* made = &last->GetGameObject();
    // With the normal template the image's parent is the made object, which is not content, so the
    // parent is destroyed. With the fallback Image the parent is content itself, and stepping up
    // would destroy the whole container, so the image's own object goes.
    if (Ember::Transform* parent = made->GetTransform().Parent(); parent && &parent->GetGameObject() != content)
      made = &parent->GetGameObject();
    made->SetActive(false);  // out of the layout at once; the destroy follows at the frame's end
    GetEngine().Destroy(made);
  }
  for (const auto& image : levelProfileList)
    if (Ember::Image* i = image.Get()) i->SetSprite(levelSprite);
  if (auto* box = content->GetComponent<Ember::RectTransform>())
    Ember::LayoutRebuilder::ForceRebuildLayoutImmediate(*box);
  // The pager is set up last, once the pictures are final and laid out, and opens at levelIndex.
  if (FlipScrollView* pager = levelFlipScroll.Get()) pager->InitScrollView(levelIndex);
}

// ---- the tab ------------------------------------------------------------------------------------

void BattlePage::Fields(Ember::FieldList<BattlePage>& f) {
  // The inherited page's fields are listed along with the tab's own.
  AddPageFields(f);
  f.Add("startGameBtn", &BattlePage::startGameBtn)
      .Add("areaNameTMP", &BattlePage::areaNameTMP)
      .Add("areaIdTMP", &BattlePage::areaIdTMP)
      .Add("levelIdTMP", &BattlePage::levelIdTMP)
      .Add("chapterFlipScroll", &BattlePage::chapterFlipScroll)
      .Add("chapterProfilePrefab", &BattlePage::chapterProfilePrefab)
      .Add("chapterProfileContainer", &BattlePage::chapterProfileContainer)
      .Add("openSettingBtn", &BattlePage::openSettingBtn)
      .Add("settingPage", &BattlePage::settingPage)
      .Add("openDailyBonusBtn", &BattlePage::openDailyBonusBtn)
      .Add("dailyAttendancePage", &BattlePage::dailyAttendancePage)
      .Add("dailyBonusTipGO", &BattlePage::dailyBonusTipGO)
      .Add("openOffshorePageBtn", &BattlePage::openOffshorePageBtn)
      .Add("offshoreAccountPage", &BattlePage::offshoreAccountPage)
      .Add("offshoreTipGO", &BattlePage::offshoreTipGO)
      .Add("chapterBonusPageBtn", &BattlePage::chapterBonusPageBtn)
      .Add("chapterBonusPage", &BattlePage::chapterBonusPage)
      .Add("chapterBonusTipGO", &BattlePage::chapterBonusTipGO)
      .Add("hangUpBonusPageBtn", &BattlePage::hangUpBonusPageBtn)
      .Add("hangUpBonusPage", &BattlePage::hangUpBonusPage)
      .Add("hangUpBonusTipGO", &BattlePage::hangUpBonusTipGO)
      .Add("dailyTaskPage", &BattlePage::dailyTaskPage);
}

void BattlePage::Start() {
  // Listeners are added once; a second Start would otherwise make each press fire its handler
  // twice. The base Start below runs every time.
  if (!wired) {
    wired = true;
    if (UIButton* start = startGameBtn.Get()) {
      start->PointerDown.AddListener(*this, [] {
        if (GameManager* hub = GameManager::Instance()) hub->OnClickStartMainLvBtn();
      });
    }
    if (UIButton* open = openSettingBtn.Get()) {
      open->PointerClick.AddListener(*this, [this] {
        if (SettingPage* page = settingPage.Get()) {
          page->State(true);
          page->UpdateUI();
        }
      });
    }
    // Joins a button to one of the sundry manager's open methods. The manager is looked up at
    // click time, so a click without one does nothing. The listener copies the method pointer
    // because it outlives this call.
    auto bind = [this](const Ember::Ref<UIButton>& button, void (ISundryBattleTab::*open)()) {
      if (UIButton* b = button.Get()) {
        b->PointerClick.AddListener(*this, [open] {
          if (ISundryBattleTab* sundry = Sundry()) (sundry->*open)();
        });
      }
    };
    bind(openDailyBonusBtn, &ISundryBattleTab::OpenDailyPageUI);
    bind(openOffshorePageBtn, &ISundryBattleTab::OpenOffshorePageUI);
    bind(chapterBonusPageBtn, &ISundryBattleTab::OpenChapterPageUI);
    bind(hangUpBonusPageBtn, &ISundryBattleTab::OpenHangUpPageUI);
    if (FlipScrollView* pager = chapterFlipScroll.Get())
      pager->event_FlipOver.AddListener(*this, [this] { Event_SwitchChapter(); });
  }
  UIPage::Start();
}

// Indices are 0-based and shown 1-based: areaIndex 0, levelIndex 2 and a total of 10 give "1" and
// "3/10". Also stores both indices, which the refresh and flip code below relies on.
void BattlePage::ShowChapterText(const std::string& areaName, int areaIndex, int levelIndex, int areaTotalLevel) {
  SetText(areaNameTMP, areaName);
  SetText(areaIdTMP, std::to_string(areaIndex + 1));
  SetText(levelIdTMP, std::to_string(levelIndex + 1) + "/" + std::to_string(areaTotalLevel));
  curAreaIndex = areaIndex;
  curLevelIndex = levelIndex;
}

// Full refresh of the tab: red dots, text, missing chapter pages, then the pager and the current
// chapter's pictures. Pages are only added, never rebuilt, so it can be called again after
// progress is made.
void BattlePage::UpdateBattlePageUI(const std::string& areaName, int areaIndex, int levelIndex, int areaTotalLevel) {
  UpdateBattlePageTip();
  ShowChapterText(areaName, areaIndex, levelIndex, areaTotalLevel);

  const auto& chapters = DataManager::GlobalData().FightAreaList;
  const int chapterCount = static_cast<int>(chapters.size());
  LevelManager* campaign = Campaign();
  // Index of the last chapter to show. passAreaCount counts finished chapters, so as an index it
  // points at the one in progress: 2 passed gives pages 0, 1 and 2. When areaIndex lies beyond
  // that, the campaign's own position is used instead.
  int last = DataManager::PlayerData().passAreaCount;
  if (areaIndex > last && campaign) last = campaign->CurrentAreaIndex();
  // With all 5 of 5 chapters passed, 5 is cut to 4. An empty configuration gives -1, and the loop
  // below makes no page.
  last = std::min(last, chapterCount - 1);

  Ember::GameObject* container = chapterProfileContainer.Get();
  std::erase_if(chapterFlipScrollList, [](const Ember::Ref<UIChapterScroll>& page) { return !page; });
  // Starts after the pages already made, so only the missing ones are created.
  for (int index = static_cast<int>(chapterFlipScrollList.size()); container && index <= last; ++index) {
    Ember::GameObject* made = GetEngine().GetResources().Instantiate(chapterProfilePrefab, container);
    UIChapterScroll* page = made ? made->GetComponent<UIChapterScroll>() : nullptr;
    if (!page) {
      if (made) {
        Ember::Log::Warningf("BattlePage: chapterProfilePrefab \"{}\" has no UIChapterScroll; no chapter page is made",
                             chapterProfilePrefab);
        GetEngine().Destroy(made);
      }
      // Stops instead of skipping, since a gap would shift later pages away from their chapter
      // index.
      break;
    }
    made->GetTransform().SetLocalPosition({0, 0, 0});
    made->GetTransform().SetLocalScale({1, 1, 1});
    chapterFlipScrollList.emplace_back(page);
    if (FlipScrollView* levels = page->levelFlipScroll.Get())
      levels->event_FlipOver.AddListener(*this, [this] { Event_SwitchLevel(); });
    // Must follow the emplace_back above, because UpdateLevelCount finds the page through the
    // list. Each new page starts at its first level.
    UpdateLevelCount(index, 0);
  }
  if (container) {
    if (auto* box = container->GetComponent<Ember::RectTransform>())
      Ember::LayoutRebuilder::ForceRebuildLayoutImmediate(*box);
  }
  if (FlipScrollView* pager = chapterFlipScroll.Get()) pager->InitScrollView(curAreaIndex);
  // Refills the current chapter even if its page already existed, so a newly reached level appears
  // and the pager stands at the current level.
  UpdateLevelCount(curAreaIndex, curLevelIndex);
}

// Lighter refresh for a change of chapter: text and the current chapter's pictures. It makes no
// pages and leaves the chapter pager and the red dots alone.
void BattlePage::UpdateChapterInfoUI(const std::string& areaName, int areaIndex, int levelIndex, int areaTotalLevel) {
  ShowChapterText(areaName, areaIndex, levelIndex, areaTotalLevel);
  UpdateLevelCount(curAreaIndex, curLevelIndex);
}

// Changes only the level text and the stored index; the pictures stay as they are.
void BattlePage::UpdateLevelInfoUI(int levelIndex, int areaTotalLevel) {
  curLevelIndex = levelIndex;
  SetText(levelIdTMP, std::to_string(levelIndex + 1) + "/" + std::to_string(areaTotalLevel));
}

// Fills one chapter's page. An index outside the configuration, or one whose page has not been
// made or is gone, is ignored.
void BattlePage::UpdateLevelCount(int areaIndex, int levelIndex) {
  const auto& chapters = DataManager::GlobalData().FightAreaList;
  if (areaIndex < 0 || areaIndex >= static_cast<int>(chapters.size())) return;
  if (areaIndex >= static_cast<int>(chapterFlipScrollList.size())) return;
  UIChapterScroll* page = chapterFlipScrollList[static_cast<size_t>(areaIndex)].Get();
  if (!page) return;
  const FightAreaData& area = chapters[static_cast<size_t>(areaIndex)];
  const PlayerData& data = DataManager::PlayerData();
  // A passed chapter shows all its levels; otherwise the passed levels plus the one now open. With
  // passAreaCount 2 and passLevelCount 3, chapters 0 and 1 are complete and chapter 2 shows 4
  // pictures.
  const int count =
      areaIndex < data.passAreaCount ? static_cast<int>(area.levelDataList.size()) : data.passLevelCount + 1;
  page->UpdateLevelProfileList(count, area.fightAreaProfile, levelIndex);
}

// Without a sundry manager every dot is switched off. The two coin dots light as soon as the
// amount reaches kRedDotCoin, while the chapter dot needs a bonus that is both unclaimed and
// claimable.
void BattlePage::UpdateBattlePageTip() {
  const ISundryBattleTab* sundry = Sundry();
  SetActive(dailyBonusTipGO, sundry && !sundry->GetTodayIsSignIn());
  SetActive(offshoreTipGO, sundry && sundry->CurOffshoreCoin() >= kRedDotCoin);
  SetActive(chapterBonusTipGO, sundry && !sundry->GetIsGotCurChapterBonus() &&
                                   sundry->GetCanGetCurChapterBonus(sundry->GetCurChapterBonusIndex()));
  SetActive(hangUpBonusTipGO, sundry && sundry->CurHangUpCoin() >= kRedDotCoin);
}

// ---- pager events -------------------------------------------------------------------------------

void BattlePage::Event_SwitchChapter() {
  FlipScrollView* pager = chapterFlipScroll.Get();
  // A pager with a single page has nowhere to flip to, so its event must not reach the campaign.
  if (!pager || pager->pageCount <= 1) return;
  curAreaIndex = pager->curPageIndex;
  if (LevelManager* campaign = Campaign()) campaign->SwitchCurrentChapter(curAreaIndex);
}

// All chapter pages share this handler, which is not told whose pager flipped. It reads the pager
// of the page at curAreaIndex, so that index must already name the visible chapter.
void BattlePage::Event_SwitchLevel() {
  if (curAreaIndex < 0 || curAreaIndex >= static_cast<int>(chapterFlipScrollList.size())) return;
  UIChapterScroll* page = chapterFlipScrollList[static_cast<size_t>(curAreaIndex)].Get();
  FlipScrollView* pager = page ? page->levelFlipScroll.Get() : nullptr;
  if (!pager || pager->pageCount <= 1) return;
  curLevelIndex = pager->curPageIndex;
  if (LevelManager* campaign = Campaign()) campaign->SwitchCurrentLevel(curLevelIndex);
}

// ---- popups and the tutorial's switches ---------------------------------------------------------

void BattlePage::CloseAllSonPage() {
  // The chapter-bonus popup stays as it is.
  Deactivate(settingPage.Get());
  Deactivate(dailyAttendancePage.Get());
  if (DailyTaskPage* task = dailyTaskPage.Get()) task->GetGameObject().SetActive(false);
  Deactivate(offshoreAccountPage.Get());
  Deactivate(hangUpBonusPage.Get());
}

// Switches the whole tab. The four bonus buttons also show their lock while off; the start and
// settings buttons only stop reacting.
void BattlePage::SwitchPageInteract(bool on) {
  SetInteractable(startGameBtn, on);
  SetInteractable(openSettingBtn, on);
  for (const auto* button : {&openDailyBonusBtn, &openOffshorePageBtn, &hangUpBonusPageBtn, &chapterBonusPageBtn}) {
    SetInteractable(*button, on);
    ShowLock(*button, !on);
  }
  SwitchChapterScrollInteract(on);
}

// Acts through the CanvasGroup on the pager's object; without a pager or a group nothing changes.
void BattlePage::SwitchChapterScrollInteract(bool on) {
  FlipScrollView* pager = chapterFlipScroll.Get();
  if (Ember::CanvasGroup* group = pager ? pager->GetGameObject().GetComponent<Ember::CanvasGroup>() : nullptr)
    group->blocksRaycasts = on;
}

// Unlike SwitchPageInteract, leaves the lock icons alone, so a button can be blocked without
// looking locked.
void BattlePage::SwitchSundryInteract(bool on) {
  for (const auto* button : {&openDailyBonusBtn, &openOffshorePageBtn, &hangUpBonusPageBtn, &chapterBonusPageBtn})
    SetInteractable(*button, on);
}

// Sets each bonus button separately, the lock always being the opposite of the flag: (true, false,
// false, false) opens the daily bonus and locks the other three.
void BattlePage::OpenSundryBtnInteract(bool sign, bool offshore, bool hangUp, bool chapter) {
  SetInteractable(openDailyBonusBtn, sign);
  ShowLock(openDailyBonusBtn, !sign);
  SetInteractable(openOffshorePageBtn, offshore);
  ShowLock(openOffshorePageBtn, !offshore);
  SetInteractable(hangUpBonusPageBtn, hangUp);
  ShowLock(hangUpBonusPageBtn, !hangUp);
  SetInteractable(chapterBonusPageBtn, chapter);
  ShowLock(chapterBonusPageBtn, !chapter);
}

// Plays the unlock animation on the button's lock, then calls hide after kUnlockHideDelay, so the
// icon stays visible in the meantime. The hide is scheduled even without a UI root, when no
// animation plays. The button's isInteractable is not touched, so unlocking alone does not make it
// clickable.
void BattlePage::Unlock(const Ember::Ref<UIButton>& button, const char* delayName, void (BattlePage::*hide)()) {
  UIButton* b = button.Get();
  if (!b) return;
  if (UIGame* root = UIGame::Instance()) root->PlayUnlockAnim(b->GetGameObject().Find(kLockTipName));
  Invoke(delayName, kUnlockHideDelay, [this, hide] { (this->*hide)(); });
}

void BattlePage::UnlockSignPage() {
  Unlock(openDailyBonusBtn, "OpenDailyBtnInteract", &BattlePage::OpenDailyBtnInteract);
}
void BattlePage::UnlockOffshorePage() {
  Unlock(openOffshorePageBtn, "OpenOffshoreInteract", &BattlePage::OpenOffshoreInteract);
}
void BattlePage::UnlockHangUpPage() {
  Unlock(hangUpBonusPageBtn, "OpenHangUpInteract", &BattlePage::OpenHangUpInteract);
}
void BattlePage::UnlockChapterBonus() {
  Unlock(chapterBonusPageBtn, "OpenChapterBonusInteract", &BattlePage::OpenChapterBonusInteract);
}

// The interactable flags are the tutorial's to set.
void BattlePage::OpenDailyBtnInteract() { ShowLock(openDailyBonusBtn, false); }
void BattlePage::OpenOffshoreInteract() { ShowLock(openOffshorePageBtn, false); }
void BattlePage::OpenHangUpInteract() { ShowLock(hangUpBonusPageBtn, false); }
void BattlePage::OpenChapterBonusInteract() { ShowLock(chapterBonusPageBtn, false); }

}  // namespace Vesmark
