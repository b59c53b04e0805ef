#pragma once
// What the campaign's pages ask of the managers and pages that land in the modules above (the
// daily rewards, the challenge tab). The battle tab reaches the daily-reward manager on the hub's
// child "SundryManager", the campaign manager the challenge tab on UIGame's challenge page, each
// through the interface its component implements; one that has not landed yet is skipped, and
// the red dots it would light stay off.

namespace Vesmark {

// "SundryManager": the battle tab's four daily-reward buttons and their red dots.
class ISundryBattleTab {
 public:
  virtual ~ISundryBattleTab() = default;
  virtual void OpenDailyPageUI() = 0;
  virtual void OpenOffshorePageUI() = 0;
  virtual void OpenChapterPageUI() = 0;
  virtual void OpenHangUpPageUI() = 0;
  virtual bool GetTodayIsSignIn() const = 0;
  virtual int CurOffshoreCoin() const = 0;
  virtual int CurHangUpCoin() const = 0;
  virtual bool GetIsGotCurChapterBonus() const = 0;
  virtual int GetCurChapterBonusIndex() const = 0;
  virtual bool GetCanGetCurChapterBonus(int bonusIndex) const = 0;
};

// The challenge tab's page: its list and the level detail popup.
class IChallengeDetailPage {
 public:
  virtual ~IChallengeDetailPage() = default;
  virtual void UpdateChallengePageUI() = 0;
  virtual void OpenChallengeLvDetailPage() = 0;
};

}  // namespace Vesmark
