#pragma once
// The daily rewards on the hub's child "SundryManager" (GameManager::sundryManager): the weekly
// sign-in calendar, the offshore account that fills with won campaign levels and pays out for a
// rewarded video, idle income banked per minute into a pot capped by the chapters passed, and one
// bonus per chapter.
//
// Guarantees: each minute of idle income is paid once (the log-in banks the minutes since the
// saved last log-in; the pot adds only the minutes since this log-in, and a claim restarts that
// count, so a claimed pot is empty); a week's random sign-in table is rolled once, when the week
// begins; a day or a chapter bonus is granted once, and only today's day can be signed; an index
// read from the save is checked before it is used. Claims save; deposits and the log-in's
// banking leave that to their callers. Popups, tips and the guide are reached through
// ShopViews.h and skipped while they do not exist.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "game/core/config/LogBonus.h"
#include "game/core/hub/HubManagers.h"
#include "game/core/save/PlayerRecords.h"

namespace Vesmark {

class SundryManager : public Ember::Component, public ISundryManager {
  EMBER_COMPONENT(SundryManager)

 public:
  std::vector<LogData> logDataStateList;  // entry k is week k + 1
  int curOffshoreCoin = 0;
  std::vector<bool> chapterBonusGetStateList;
  int curHangUpCoin = 0;  // banked idle income

  // ---- the hub's calls ----
  void InitManager() override;
  void LoadData() override;
  void CopySundrySection(PlayerData& data) const override;
  void AddHangUpIncome(int minutes) override { AccumulateHangUpCoin(minutes); }
  void StartNewSignInWeek() override;
  void AddOffshoreCoin(int coin) override;

  void UpdateWeekLogBonus();
  void EnterBattlePage();

  // ---- queries ----
  bool GetTodayIsSignIn() const;
  bool GetOffshoreIsFull() const;
  int GetCurChapterBonusIndex() const;
  bool GetIsGotCurChapterBonus() const;
  bool GetCanGetCurChapterBonus(int chapter) const;
  int GetHangUpCoinCount() const;
  int GetMaxHangUpCoin() const;
  // The seven days of the table that serves this week; none without a table.
  std::vector<LogDayBonus> GetWeekDays() const;
  std::string GetHangUpInfoText() const;

  // ---- the four popups and their claims ----
  void OpenDailyPageUI();
  void OpenOffshorePageUI();
  void OpenHangUpPageUI();
  void OpenChapterPageUI();
  void OnClickGetLogBonus(int dayIndex);
  void OnClickGetOffshoreCoin();
  void OnClickGetHangUpBonus();
  void OnClickGetCurChapterBonus();

  void AccumulateHangUpCoin(int minutes);
  // Grants a reward list; does not save.
  void GetBonus(const std::vector<LogBonus>& bonuses);

  // ---- the reward card's texts and pictures, by reward type ----
  static std::string GetShopItemName(BonusType type, int id, EquipSlotType equipType);
  static std::string GetShopItemInfo(BonusType type, int id, EquipSlotType equipType);
  static Ember::Color GetItemCardColor(BonusType type, int id, EquipSlotType equipType);
  static std::string GetItemCardProfile(BonusType type, int id, EquipSlotType equipType);
  static std::string GetArmTypeTagProfile(BonusType type, int id, EquipSlotType equipType);

 private:
  LogData* CurrentWeek();
  const LogData* CurrentWeek() const;
  void RefreshRedDots();
  void InfoTip(const std::string& text);

  // Set by InitManager and LoadData: a week that begins before the state is loaded is kept by
  // LoadData's own bookkeeping.
  bool loaded_ = false;
};

}  // namespace Vesmark
