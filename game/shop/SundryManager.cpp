#include "game/shop/SundryManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"
#include "game/armament/EquipmentManager.h"
#include "game/armament/RarityTexts.h"
#include "game/core/hub/GameClock.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerData.h"
#include "game/foundation/base/NumberText.h"
#include "game/shop/ShopRules.h"
#include "game/shop/ShopScreens.h"

namespace Vesmark {

namespace {

constexpr int kDaysPerWeek = 7;
constexpr float kOffshorePopupDelay = 1.0f;
constexpr float kSignInPopupDelay = 0.75f;

const GlobalData& Config() { return DataManager::GlobalData(); }
PlayerData& Data() { return DataManager::PlayerData(); }

IDailyRewardPages* Pages(Ember::Engine& engine) { return ShopScreens::Page<IDailyRewardPages>(engine); }

}  // namespace

// ---- the hub's calls ----------------------------------------------------------------------------

void SundryManager::InitManager() {
  logDataStateList = {LogData{.weekId = 1, .oneWeekLogState = std::vector<bool>(kDaysPerWeek, false)}};
  curOffshoreCoin = 0;
  curHangUpCoin = 0;
  chapterBonusGetStateList.assign(Config().FightAreaList.size(), false);
  loaded_ = true;
}

void SundryManager::LoadData() {
  const PlayerData& data = Data();
  logDataStateList = data.logDataStateList;
  curOffshoreCoin = data.curOffshoreCoin;
  chapterBonusGetStateList = data.chapterBonusGetStateList;
  curHangUpCoin = data.curHangUpCoin;
  loaded_ = true;
  UpdateWeekLogBonus();
}

void SundryManager::CopySundrySection(PlayerData& data) const {
  data.logDataStateList = logDataStateList;
  data.curOffshoreCoin = curOffshoreCoin;
  data.chapterBonusGetStateList = chapterBonusGetStateList;
  data.curHangUpCoin = curHangUpCoin;
}

void SundryManager::StartNewSignInWeek() {
  // At the log-in the hub moves the clock before the managers load; LoadData then starts the week.
  if (loaded_) UpdateWeekLogBonus();
}

// ---- the sign-in calendar -----------------------------------------------------------------------

void SundryManager::UpdateWeekLogBonus() {
  PlayerData& data = Data();
  bool weekBegins = false;
  for (int week = 1; week <= data.curWeekID; ++week) {
    const bool known = std::any_of(logDataStateList.begin(), logDataStateList.end(),
                                   [week](const LogData& w) { return w.weekId == week; });
    if (known) continue;
    logDataStateList.push_back({.weekId = week, .oneWeekLogState = std::vector<bool>(kDaysPerWeek, false)});
    weekBegins = weekBegins || week == data.curWeekID;
  }
  const int tables = static_cast<int>(Config().logWeekBonusList.size());
  switch (Config().logBonusType) {
    case LogBonusType::随机抽取:
      // Once, as the week begins: a restart must not roll today's reward again.
      if (weekBegins && tables > 0) data.curWeekBonusIndex = GetEngine().GetRandom().Range(0, tables);
      break;
    case LogBonusType::顺序循环:
      data.curWeekBonusIndex = ShopRules::SequentialWeekTable(data.curWeekID, tables);
      break;
  }
}

LogData* SundryManager::CurrentWeek() {
  const int week = Data().curWeekID;
  for (LogData& w : logDataStateList)
    if (w.weekId == week) return &w;
  return nullptr;
}

const LogData* SundryManager::CurrentWeek() const { return const_cast<SundryManager*>(this)->CurrentWeek(); }

std::vector<LogDayBonus> SundryManager::GetWeekDays() const {
  const auto& tables = Config().logWeekBonusList;
  if (tables.empty()) return {};
  int index = Data().curWeekBonusIndex;
  if (index < 0 || index >= static_cast<int>(tables.size())) {
    Ember::Log::Warningf("save: curWeekBonusIndex is {} but logWeekBonusList has tables 0 to {}; table 0 is used",
                         index, tables.size() - 1);
    index = 0;
  }
  return tables[static_cast<std::size_t>(index)].logDayBonusList;
}

bool SundryManager::GetTodayIsSignIn() const {
  const LogData* week = CurrentWeek();
  const int day = Data().curDayID - 1;
  return week && day >= 0 && static_cast<std::size_t>(day) < week->oneWeekLogState.size() &&
         week->oneWeekLogState[static_cast<std::size_t>(day)];
}

void SundryManager::OpenDailyPageUI() {
  IDailyRewardPages* pages = Pages(GetEngine());
  const LogData* week = CurrentWeek();
  if (pages && week && !pages->IsDailyAttendancePageShown())
    pages->OpenDailyAttendancePage(Data().curDayID - 1, *week, GetWeekDays());
  if (IDailyRewardGuide* guide = ShopScreens::Guide()) guide->OpenDailySignPageOver();
}

void SundryManager::OnClickGetLogBonus(int dayIndex) {
  LogData* week = CurrentWeek();
  // Today's day only, and once: a missed day cannot be made up, and a second tap pays nothing.
  if (!week || dayIndex != Data().curDayID - 1 || dayIndex < 0 ||
      static_cast<std::size_t>(dayIndex) >= week->oneWeekLogState.size() ||
      week->oneWeekLogState[static_cast<std::size_t>(dayIndex)])
    return;
  week->oneWeekLogState[static_cast<std::size_t>(dayIndex)] = true;
  const std::vector<LogDayBonus> days = GetWeekDays();
  if (static_cast<std::size_t>(dayIndex) < days.size()) GetBonus(days[static_cast<std::size_t>(dayIndex)].logBonusList);
  if (IDailyRewardPages* pages = Pages(GetEngine())) pages->UpdateDailyAttendancePage(dayIndex, *CurrentWeek(), days);
  if (GameManager* hub = GameManager::Instance()) hub->SaveFightData(true, true);
  RefreshRedDots();
  if (Data().curWeekID == 1 && dayIndex == 0)
    if (IDailyRewardGuide* guide = ShopScreens::Guide()) guide->FirstDaySignInOver();
}

// ---- rewards ------------------------------------------------------------------------------------

void SundryManager::GetBonus(const std::vector<LogBonus>& bonuses) {
  const GlobalData& config = Config();
  EquipmentManager* armament = ShopScreens::Armament();
  IArmamentTips* tips = ShopScreens::Tips(GetEngine());
  for (const LogBonus& bonus : bonuses) {
    switch (bonus.bonusType) {
      case BonusType::金币:
        ShopScreens::GiveCurrency(GetEngine(), CurrencyType::金币, bonus.count);
        break;
      case BonusType::武器: {
        const WeaponData* weapon = config.FindWeapon(bonus.weaponId);
        if (!weapon) {
          Ember::Log::Warningf("config/GlobalData.json: a reward names weaponId {}, which no weapon has; it is skipped",
                               bonus.weaponId);
          break;
        }
        for (int i = 0; i < bonus.count; ++i) {
          if (armament) armament->GetNewWeapon(*weapon, true);
          if (tips)
            tips->GetItemAnim(ShopItemType::武器, weapon->imageSprite,
                              GameManager::GetRarityColor(weapon->weaponRarity));
        }
        break;
      }
      case BonusType::装备: {
        const EquipData* equip = config.FindEquip(bonus.equipId);
        if (!equip) {
          Ember::Log::Warningf(
              "config/GlobalData.json: a reward names equipId {}, which no equipment has; it is skipped",
              bonus.equipId);
          break;
        }
        for (int i = 0; i < bonus.count; ++i) {
          if (armament) armament->GetNewEquipment(*equip);
          if (tips)
            tips->GetItemAnim(ShopItemType::装备, equip->imageSprite, GameManager::GetRarityColor(equip->equipRarity));
        }
        break;
      }
      case BonusType::碎片: {
        const FragmentData* fragment = config.FragmentOfType(bonus.fragmentType);
        if (!fragment) {
          Ember::Log::Warningf(
              "config/GlobalData.json: a reward names fragmentType {}, which allFragmentList lacks; it "
              "is skipped",
              ToInt(bonus.fragmentType));
          break;
        }
        if (armament) armament->GetNewFragment(*fragment, bonus.count);
        if (tips)
          tips->GetItemAnim(ShopItemType::碎片, fragment->fragmentSprite,
                            GameManager::GetRarityColor(ItemRarity::普通));
        break;
      }
    }
  }
}

// ---- the offshore account -----------------------------------------------------------------------

void SundryManager::AddOffshoreCoin(int coin) {
  curOffshoreCoin = ShopRules::OffshoreDeposit(curOffshoreCoin, coin, Config().maxOffshoreCoin);
}

bool SundryManager::GetOffshoreIsFull() const { return curOffshoreCoin >= Config().maxOffshoreCoin; }

void SundryManager::OpenOffshorePageUI() {
  IDailyRewardPages* pages = Pages(GetEngine());
  if (pages && !pages->IsOffshorePageShown()) pages->OpenOffshorePage(curOffshoreCoin, Config().maxOffshoreCoin);
  if (IDailyRewardGuide* guide = ShopScreens::Guide()) guide->OpenOffshorePageOver();
}

void SundryManager::OnClickGetOffshoreCoin() {
  if (curOffshoreCoin <= 0) {
    InfoTip(DataManager::PrefabCategory().notAccountGoldTip);
    return;
  }
  ShopScreens::ShowRewardedVideo(*this, BaseSDK::Placement::OffshoreAccount, [this] {
    if (curOffshoreCoin <= 0) return;  // paid out by an earlier reward of the same showing
    ShopScreens::GiveCurrency(GetEngine(), CurrencyType::金币, curOffshoreCoin);
    curOffshoreCoin = 0;
    if (IDailyRewardPages* pages = Pages(GetEngine())) pages->UpdateOffshorePage(0, Config().maxOffshoreCoin);
    if (GameManager* hub = GameManager::Instance()) hub->SaveSundryData(true, true);
    RefreshRedDots();
  });
}

// ---- idle income --------------------------------------------------------------------------------

int SundryManager::GetMaxHangUpCoin() const {
  const GlobalData& config = Config();
  return ShopRules::HangUpCap(config.increasePercentage, Data().passAreaCount, config.maxHangUpCoin);
}

void SundryManager::AccumulateHangUpCoin(int minutes) {
  curHangUpCoin =
      std::min(GetMaxHangUpCoin(), curHangUpCoin + ShopRules::HangUpIncome(Config().eachMinuteCoinCount, minutes));
}

int SundryManager::GetHangUpCoinCount() const {
  const GameManager* hub = GameManager::Instance();
  const INoviceManager* novice = hub ? hub->noviceManager.Get() : nullptr;
  if (novice && novice->Stage() == NoviceGuideState::解锁挂机) return 0;
  // Only the minutes since this log-in: those before it were banked when it happened.
  int minutes = 0;
  if (!hub || hub->CanSaveSundry())
    minutes = GameClock::GetSubMinutes(GameClock::ToDateTime(Data().logInTime), GameClock::Now());
  return std::min(GetMaxHangUpCoin(), curHangUpCoin + ShopRules::HangUpIncome(Config().eachMinuteCoinCount, minutes));
}

std::string SundryManager::GetHangUpInfoText() const {
  const GlobalData& config = Config();
  return fmt::format("每分钟<color=#{0}>+{1}金币</color>，每通过一个章节，每分钟挂机获得的金币与最大容量都会提高{2}%",
                     RarityTexts::GetGoldColor(), NumberText::General(config.eachMinuteCoinCount),
                     NumberText::General(config.increasePercentage));
}

void SundryManager::OpenHangUpPageUI() {
  if (IDailyRewardPages* pages = Pages(GetEngine()))
    pages->OpenHangUpBonusPage(GetHangUpCoinCount(), GetMaxHangUpCoin(), GetHangUpInfoText());
  if (IDailyRewardGuide* guide = ShopScreens::Guide()) guide->OpenHangUpPageOver();
}

void SundryManager::OnClickGetHangUpBonus() {
  curHangUpCoin = GetHangUpCoinCount();
  if (curHangUpCoin <= 0) {
    InfoTip(DataManager::PrefabCategory().notHangUpBonusTip);
  } else {
    ShopScreens::GiveCurrency(GetEngine(), CurrencyType::金币, curHangUpCoin);
    curHangUpCoin = 0;
    if (GameManager* hub = GameManager::Instance()) {
      // The current log-in time becomes now, so the pot counts again from this claim.
      hub->SaveLogTimeData();
      hub->SaveSundryData(true, true);
    }
  }
  RefreshRedDots();
}

// ---- the chapter bonus --------------------------------------------------------------------------

int SundryManager::GetCurChapterBonusIndex() const {
  return ShopRules::ChapterBonusIndex(chapterBonusGetStateList, Data().passAreaCount);
}

bool SundryManager::GetIsGotCurChapterBonus() const {
  const int index = GetCurChapterBonusIndex();
  return static_cast<std::size_t>(index) < chapterBonusGetStateList.size() &&
         chapterBonusGetStateList[static_cast<std::size_t>(index)];
}

bool SundryManager::GetCanGetCurChapterBonus(int chapter) const { return chapter < Data().passAreaCount; }

void SundryManager::OpenChapterPageUI() {
  const int index = GetCurChapterBonusIndex();
  const auto& bonuses = Config().chapterBonusList;
  if (IDailyRewardPages* pages = Pages(GetEngine())) {
    const std::vector<LogBonus> rewards = static_cast<std::size_t>(index) < bonuses.size()
                                              ? bonuses[static_cast<std::size_t>(index)].logBonusList
                                              : std::vector<LogBonus>{};
    pages->OpenChapterBonusPage(GetIsGotCurChapterBonus(), GetCanGetCurChapterBonus(index),
                                fmt::format("章节 {} 奖励", index + 1), rewards);
  }
  if (IDailyRewardGuide* guide = ShopScreens::Guide()) guide->OpenChapterBonusPageOver();
}

void SundryManager::OnClickGetCurChapterBonus() {
  const int index = GetCurChapterBonusIndex();
  const auto& bonuses = Config().chapterBonusList;
  // Claimed once, and only once the chapter is passed.
  if (!GetCanGetCurChapterBonus(index) || GetIsGotCurChapterBonus() ||
      static_cast<std::size_t>(index) >= chapterBonusGetStateList.size())
    return;
  chapterBonusGetStateList[static_cast<std::size_t>(index)] = true;
  if (static_cast<std::size_t>(index) < bonuses.size()) {
    GetBonus(bonuses[static_cast<std::size_t>(index)].logBonusList);
  } else {
    Ember::Log::Warningf("config/GlobalData.json: chapterBonusList has no entry {}; the chapter's bonus is empty",
                         index);
  }
  if (GameManager* hub = GameManager::Instance()) hub->SaveFightData(true, true);
  RefreshRedDots();
}

// ---- the battle tab -----------------------------------------------------------------------------

void SundryManager::EnterBattlePage() {
  const GameManager* hub = GameManager::Instance();
  const INoviceManager* novice = hub ? hub->noviceManager.Get() : nullptr;
  if (GetTodayIsSignIn()) {
    const bool offshoreUnlocked = novice ? novice->UnlockOffshore() : true;
    if (GetOffshoreIsFull() && offshoreUnlocked)
      Invoke("OpenOffshorePageUI", kOffshorePopupDelay, [this] { OpenOffshorePageUI(); });
  } else if (!novice || novice->IsOpenSignPage()) {
    Invoke("OpenDailyPageUI", kSignInPopupDelay, [this] { OpenDailyPageUI(); });
  }
}

void SundryManager::RefreshRedDots() {
  if (IDailyRewardPages* pages = Pages(GetEngine())) pages->UpdateRedDots();
}

void SundryManager::InfoTip(const std::string& text) {
  if (IArmamentTips* tips = ShopScreens::Tips(GetEngine())) tips->PopInfoTip(text);
}

// ---- the reward card ----------------------------------------------------------------------------

std::string SundryManager::GetShopItemName(BonusType type, int id, EquipSlotType) {
  const GlobalData& g = Config();
  switch (type) {
    case BonusType::金币:
      return "金币";
    case BonusType::武器: {
      const WeaponData* w = g.FindWeapon(id);
      return w ? w->weaponName : std::string();
    }
    case BonusType::装备: {
      const EquipData* e = g.FindEquip(id);
      return e ? e->equipName : std::string();
    }
    case BonusType::碎片:
      return EquipmentManager::GetFragmentName(static_cast<FragmentType>(id));
  }
  return {};
}

std::string SundryManager::GetShopItemInfo(BonusType type, int id, EquipSlotType) {
  const GlobalData& g = Config();
  switch (type) {
    case BonusType::金币:
      return "用于购买军备、碎片和升级军备";
    case BonusType::武器: {
      const WeaponData* w = g.FindWeapon(id);
      return w ? w->description : std::string();
    }
    case BonusType::装备: {
      const EquipData* e = g.FindEquip(id);
      return e ? e->GetDescription() : std::string();
    }
    case BonusType::碎片: {
      const FragmentData* f = g.FragmentOfType(static_cast<FragmentType>(id));
      return f ? f->description : std::string();
    }
  }
  return {};
}

Ember::Color SundryManager::GetItemCardColor(BonusType type, int id, EquipSlotType) {
  const GlobalData& g = Config();
  constexpr Ember::Color kOpaqueBlack{0, 0, 0, 1};
  switch (type) {
    case BonusType::金币:
      return g.goldCoinColor;
    case BonusType::武器:
      if (const WeaponData* w = g.FindWeapon(id)) return GameManager::GetRarityColor(w->weaponRarity);
      return kOpaqueBlack;
    case BonusType::装备:
      if (const EquipData* e = g.FindEquip(id)) return GameManager::GetRarityColor(e->equipRarity);
      return kOpaqueBlack;
    case BonusType::碎片:
      return GameManager::GetRarityColor(ItemRarity::普通);
  }
  return kOpaqueBlack;
}

std::string SundryManager::GetItemCardProfile(BonusType type, int id, EquipSlotType) {
  const GlobalData& g = Config();
  switch (type) {
    case BonusType::金币:
      return DataManager::PrefabCategory().goldCoinIcon;
    case BonusType::武器: {
      const WeaponData* w = g.FindWeapon(id);
      return w ? w->imageSprite : std::string();
    }
    case BonusType::装备: {
      const EquipData* e = g.FindEquip(id);
      return e ? e->imageSprite : std::string();
    }
    case BonusType::碎片: {
      const FragmentData* f = g.FragmentOfType(static_cast<FragmentType>(id));
      return f ? f->fragmentSprite : std::string();
    }
  }
  return {};
}

std::string SundryManager::GetArmTypeTagProfile(BonusType type, int id, EquipSlotType equipType) {
  const PrefabCategory& t = DataManager::PrefabCategory();
  switch (type) {
    case BonusType::武器: {
      const WeaponData* w = Config().FindWeapon(id);
      return w ? ShopScreens::Picture(t.weaponTypeIconList, w->weaponSlotType) : std::string();
    }
    case BonusType::装备:
      return ShopScreens::Picture(t.equipTypeIconList, equipType);
    default:
      return {};
  }
}

}  // namespace Vesmark
