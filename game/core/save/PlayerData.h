#pragma once
// The live saved state of the player: everything the managers load at log-in and copy back
// before each save. One instance serves the run (LivePlayerData); Save and Load go through the
// game's save file (SaveManager).
//
// Load repairs what the configuration may have changed since the save: weapon upgrade lines
// follow the current definitions, daily-shop offers and coin-shop entries follow the current
// templates, and warehouse lists end at the first id below 1. Ids outside their catalogues are
// dropped (a vehicle, a warehouse item) or emptied (a mounted weapon or equipment, which keeps
// its slot), each with a line naming the list, the position and the id.
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Result.h"
#include "game/core/config/DailyShopItem.h"
#include "game/core/config/DollarShopItem.h"
#include "game/core/config/GlobalData.h"
#include "game/core/config/QualityData.h"
#include "game/core/save/GiftBag.h"
#include "game/core/save/NoviceGuideState.h"
#include "game/core/save/PlayerRecords.h"
#include "game/core/save/PlayerVehicleData.h"
#include "game/core/save/PlayerWeaponData.h"
#include "game/core/save/SaveManager.h"
#include "game/core/save/TIME.h"

namespace Vesmark {

struct PlayerData {
  std::string versionId;
  bool isFirstEnterGame = true;
  TIME firstLogInTime;
  TIME lastLogInTime;
  TIME logInTime;
  int curWeekID = 0;  // 1-based once the player has logged in
  int curDayID = 0;
  int goldCoin = 0;
  int developPoint = 0;
  std::vector<LogData> logDataStateList;
  int curWeekBonusIndex = 0;
  int curOffshoreCoin = 0;
  std::vector<bool> chapterBonusGetStateList;
  int curHangUpCoin = 0;
  int currentAreaID = 0;  // 1-based: chapter index + 1
  int currentLevelID = 0;
  int passAreaCount = 0;
  int passLevelCount = 0;
  int currentVehicleIndex = 0;  // into playerVehicleList
  std::vector<PlayerVehicleData> playerVehicleList;
  std::vector<PlayerWeaponData> playerWeaponList;
  std::vector<PlayerEquipData> playerEquipList;
  std::vector<PlayerFragmentData> playerFragmentList;
  std::vector<ChallengeLevelArea> challengeLevelAreaList;
  int endlessKillNum = 0;
  int gotEndlessBonusNum = 0;
  std::vector<GiftBag> giftBagList;
  std::vector<DailyShopItem> dailyShopItemList;
  std::vector<DollarShopItem> dollarShopItemList;
  int curDrawPoolID = 0;  // 1-based
  int curTotalDrawCount = 0;
  int curSmallDrawCount = 0;
  int curBigDrawCount = 0;
  bool enableSound = false;
  bool enableHaptic = false;
  bool enabledGreenScreen = false;
  QualityData::QualityLevelType qualityLevel = QualityData::QualityLevelType::Medium;
  NoviceGuideState noviceGuideState = NoviceGuideState::第一次战斗;
  bool newVehicleGuide = false;
  bool fixVehicleGuide = false;
  bool unlockOffshore = false;

  // A new player's state; keeps developPoint, curWeekBonusIndex and currentVehicleIndex.
  void Reset();
  void Reset(const GlobalData& config);

  // Writes the state and both currencies in one replacement of the save file; fails, saying
  // why, when it did not reach the disk.
  Ember::Result<void> Save() const;
  // Replaces the state by the saved one, or resets it when the file has no record. The saved
  // numbers are first repaired into their ranges (SaveRanges.h), the stamps against `now` (the
  // system's clock when not given).
  void Load();
  void Load(const GlobalData& config);
  void Load(const GlobalData& config, const Ember::DateTime& now);
  // Deletes the save file (the state in memory stays).
  Ember::Result<void> DeleteGameData();

  // The plain record that Save writes (the currencies are not in it).
  SaveManager::SaveData ToSaveData() const;
  // Replaces the state by `record` under the load-repair rules; the currencies are not touched.
  void FromSaveData(const SaveManager::SaveData& record, const GlobalData& config);
};

// The state of this run. The configuration service holds it for the whole run; it stays here
// until that service serves it.
PlayerData& LivePlayerData();

}  // namespace Vesmark
