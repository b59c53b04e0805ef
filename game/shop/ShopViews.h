#pragma once
// What the shop's and the daily rewards' rules ask of the screens and of the tutorial: the shop
// page, the battle tab's reward popups and red dots, the UI root's currency fly-in, and the
// guide's hooks. The pages and the fly-in come later and the tutorial sits above this module, so
// the managers find each by name, as the armament does (ArmamentViews.h): the UI root object
// "UIGame" carries the tips, the item fly-in (IArmamentTips) and the currency fly-in, and
// somewhere below it the two pages; the hub's child "NoviceGuideManager" carries the guide.
// Whatever is not there is skipped, so every rule changes the state and saves without a screen.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/config/DailyShopItem.h"
#include "game/core/config/DollarShopItem.h"
#include "game/core/config/LogBonus.h"
#include "game/core/save/PlayerRecords.h"

namespace Vesmark {

// One card of the lucky draw's result popup (ShopManager::GiftItem).
struct GiftItem {
  ShopItemType giftType = ShopItemType::武器;  // 武器, 装备 or 碎片
  std::string giftName;
  std::string giftIcon;        // sprite
  std::string armTypeTagIcon;  // the slot-type tag sprite; none for fragments
  int giftCount = 0;
  std::string giftInfo;  // the detail popup's body
  Ember::Color slotColor = Ember::Color::Clear();

  bool operator==(const GiftItem&) const = default;
};

class IShopPageView {
 public:
  virtual ~IShopPageView() = default;
  virtual void UpdateLuckyDraw() = 0;  // the pool card
  virtual void OpenDrawConfirmPage(const std::string& poolName, int drawCount, int price) = 0;
  virtual void OpenLuckyDrawDetailPage(const std::string& title, const std::string& text) = 0;
  // The result popup. However it is closed, closing it calls ShopManager::CheckDrawPoolUpgrade.
  virtual void OpenGetItemPopup(const std::vector<GiftItem>& cards) = 0;
  virtual void StartDrawPoolUpgrade() = 0;
  virtual void UpdateShopPage(const std::vector<DailyShopItem>& daily, const std::vector<DollarShopItem>& coins) = 0;
  virtual void UpdateDailyShop(const std::vector<DailyShopItem>& daily) = 0;
  virtual void UpdateDollarShop(const std::vector<DollarShopItem>& coins) = 0;
  virtual void UpdateDailyRefreshTime(int seconds) = 0;
};

// The UI root's reward fly-in of a currency, which credits the amount as its icons arrive.
class ICurrencyFlyIn {
 public:
  virtual ~ICurrencyFlyIn() = default;
  // Whether the icons are flying (and will credit `count` as they arrive); false credits nothing.
  virtual bool GetCurrencyAnim(CurrencyType type, int count) = 0;
};

// The battle tab's four reward popups and its red dots.
class IDailyRewardPages {
 public:
  virtual ~IDailyRewardPages() = default;
  virtual bool IsDailyAttendancePageShown() const = 0;
  virtual void OpenDailyAttendancePage(int dayIndex, const LogData& week, const std::vector<LogDayBonus>& days) = 0;
  virtual void UpdateDailyAttendancePage(int dayIndex, const LogData& week, const std::vector<LogDayBonus>& days) = 0;
  virtual bool IsOffshorePageShown() const = 0;
  virtual void OpenOffshorePage(int balance, int maxBalance) = 0;
  virtual void UpdateOffshorePage(int balance, int maxBalance) = 0;
  virtual void OpenHangUpBonusPage(int pot, int cap, const std::string& text) = 0;
  virtual void OpenChapterBonusPage(bool taken, bool claimable, const std::string& title,
                                    const std::vector<LogBonus>& rewards) = 0;
  virtual void UpdateRedDots() = 0;
};

// The tutorial's hooks that the daily rewards call right after the action a guide may wait for.
class IDailyRewardGuide {
 public:
  virtual ~IDailyRewardGuide() = default;
  virtual void OpenDailySignPageOver() = 0;
  virtual void FirstDaySignInOver() = 0;
  virtual void OpenOffshorePageOver() = 0;
  virtual void OpenHangUpPageOver() = 0;
  virtual void OpenChapterBonusPageOver() = 0;
};

}  // namespace Vesmark
