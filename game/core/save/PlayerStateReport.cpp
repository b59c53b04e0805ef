#include "game/core/save/PlayerStateReport.h"

#include <fmt/format.h>

#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

namespace {

std::string Stamp(const TIME& t) {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace

nlohmann::json PlayerStateReport(const PlayerData& d) {
  nlohmann::json lists = {
      {"logDataStateList", d.logDataStateList.size()},
      {"chapterBonusGetStateList", d.chapterBonusGetStateList.size()},
      {"playerVehicleList", d.playerVehicleList.size()},
      {"playerWeaponList", d.playerWeaponList.size()},
      {"playerEquipList", d.playerEquipList.size()},
      {"playerFragmentList", d.playerFragmentList.size()},
      {"challengeLevelAreaList", d.challengeLevelAreaList.size()},
      {"giftBagList", d.giftBagList.size()},
      {"dailyShopItemList", d.dailyShopItemList.size()},
      {"dollarShopItemList", d.dollarShopItemList.size()},
  };
  return {
      {"versionId", d.versionId},
      {"isFirstEnterGame", d.isFirstEnterGame},
      {"firstLogInTime", Stamp(d.firstLogInTime)},
      {"lastLogInTime", Stamp(d.lastLogInTime)},
      {"logInTime", Stamp(d.logInTime)},
      {"curWeekID", d.curWeekID},
      {"curDayID", d.curDayID},
      {"goldCoin", d.goldCoin},
      {"developPoint", d.developPoint},
      {"curWeekBonusIndex", d.curWeekBonusIndex},
      {"curOffshoreCoin", d.curOffshoreCoin},
      {"curHangUpCoin", d.curHangUpCoin},
      {"currentAreaID", d.currentAreaID},
      {"currentLevelID", d.currentLevelID},
      {"passAreaCount", d.passAreaCount},
      {"passLevelCount", d.passLevelCount},
      {"currentVehicleIndex", d.currentVehicleIndex},
      {"endlessKillNum", d.endlessKillNum},
      {"gotEndlessBonusNum", d.gotEndlessBonusNum},
      {"curDrawPoolID", d.curDrawPoolID},
      {"curTotalDrawCount", d.curTotalDrawCount},
      {"curSmallDrawCount", d.curSmallDrawCount},
      {"curBigDrawCount", d.curBigDrawCount},
      {"enableSound", d.enableSound},
      {"enableHaptic", d.enableHaptic},
      {"enabledGreenScreen", d.enabledGreenScreen},
      {"qualityLevel", std::string(EnumName(d.qualityLevel))},
      {"noviceGuideState", ToInt(d.noviceGuideState)},
      {"newVehicleGuide", d.newVehicleGuide},
      {"fixVehicleGuide", d.fixVehicleGuide},
      {"unlockOffshore", d.unlockOffshore},
      {"lists", lists},
  };
}

}  // namespace Vesmark
