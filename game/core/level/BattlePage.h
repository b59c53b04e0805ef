#pragma once
// The battle tab of the start scene, which only displays: the current chapter's name, number and
// level, a chapter pager whose pages (UIChapterScroll) each hold a level pager, the start button
// (on press, not on click), the settings button, and the four daily-reward buttons with their red
// dots and lock overlays. The campaign manager fills it; its pagers and buttons call the
// managers.
//
// Chapter pages are only ever added, up to the frontier chapter (or the current one where debug
// settings put it beyond), never beyond the last configured chapter; a chapter page holds one
// level picture per selectable level. A pager with a single page never changes the selection.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Ref.h"
#include "game/core/ui-root/UIRootManagers.h"
#include "game/foundation/ui/UIPage.h"

namespace Ember {
class CanvasGroup;
class GameObject;
class Image;
class Label;
}  // namespace Ember

namespace Vesmark {

class DailyTaskPage;
class FlipScrollView;
class SettingPage;
class UIButton;

// One chapter page of the battle tab: a level pager of pictures, all showing the chapter's.
class UIChapterScroll : public Ember::Component {
  EMBER_COMPONENT(UIChapterScroll)
 public:
  static void Fields(Ember::FieldList<UIChapterScroll>& f);

  Ember::Ref<FlipScrollView> levelFlipScroll;
  Ember::Ref<Ember::GameObject> levelProfileContainer;  // the pager's content
  std::string levelProfilePrefab;                       // template of one picture
  std::vector<Ember::Ref<Ember::Image>> levelProfileList;

  // Exactly `levelCount` pictures showing `levelSprite`, the pager at page `levelIndex`.
  void UpdateLevelProfileList(int levelCount, const std::string& levelSprite, int levelIndex);
};

class BattlePage : public UIPage, public ISonPages {
  EMBER_COMPONENT(BattlePage)
 public:
  static void Fields(Ember::FieldList<BattlePage>& f);

  static constexpr int kRedDotCoin = 300;  // offshore balance and idle pot that light their dot
  static constexpr float kUnlockHideDelay = 1.0f;
  static constexpr const char* kLockTipName = "GO_LockTip";

  Ember::Ref<UIButton> startGameBtn;
  Ember::Ref<Ember::Label> areaNameTMP;
  Ember::Ref<Ember::Label> areaIdTMP;
  Ember::Ref<Ember::Label> levelIdTMP;
  Ember::Ref<FlipScrollView> chapterFlipScroll;
  std::string chapterProfilePrefab;  // template of UIChapterScroll
  Ember::Ref<Ember::GameObject> chapterProfileContainer;
  Ember::Ref<UIButton> openSettingBtn;
  Ember::Ref<SettingPage> settingPage;
  Ember::Ref<UIButton> openDailyBonusBtn;
  Ember::Ref<UIPage> dailyAttendancePage;
  Ember::Ref<Ember::GameObject> dailyBonusTipGO;
  Ember::Ref<UIButton> openOffshorePageBtn;
  Ember::Ref<UIPage> offshoreAccountPage;
  Ember::Ref<Ember::GameObject> offshoreTipGO;
  Ember::Ref<UIButton> chapterBonusPageBtn;
  Ember::Ref<UIPage> chapterBonusPage;
  Ember::Ref<Ember::GameObject> chapterBonusTipGO;
  Ember::Ref<UIButton> hangUpBonusPageBtn;
  Ember::Ref<UIPage> hangUpBonusPage;
  Ember::Ref<Ember::GameObject> hangUpBonusTipGO;
  Ember::Ref<DailyTaskPage> dailyTaskPage;

  std::vector<Ember::Ref<UIChapterScroll>> chapterFlipScrollList;
  int curAreaIndex = 0;
  int curLevelIndex = 0;

  // Filled by the campaign manager.
  void UpdateBattlePageUI(const std::string& areaName, int areaIndex, int levelIndex, int areaTotalLevel);
  void UpdateChapterInfoUI(const std::string& areaName, int areaIndex, int levelIndex, int areaTotalLevel);
  void UpdateLevelInfoUI(int levelIndex, int areaTotalLevel);
  void UpdateLevelCount(int areaIndex, int levelIndex);
  void UpdateBattlePageTip();

  // Pager events.
  void Event_SwitchChapter();
  void Event_SwitchLevel();

  void CloseAllSonPage() override;

  // The tutorial's switches.
  void SwitchPageInteract(bool on);
  void SwitchChapterScrollInteract(bool on);
  void SwitchSundryInteract(bool on);
  void OpenSundryBtnInteract(bool sign, bool offshore, bool hangUp, bool chapter);
  void UnlockSignPage();
  void UnlockOffshorePage();
  void UnlockHangUpPage();
  void UnlockChapterBonus();
  void OpenDailyBtnInteract();
  void OpenOffshoreInteract();
  void OpenHangUpInteract();
  void OpenChapterBonusInteract();

  void Start() override;

 private:
  void ShowChapterText(const std::string& areaName, int areaIndex, int levelIndex, int areaTotalLevel);
  void Unlock(const Ember::Ref<UIButton>& button, const char* delayName, void (BattlePage::*hide)());

  bool wired = false;
};

}  // namespace Vesmark
