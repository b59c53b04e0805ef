#pragma once
// The global configuration asset: every tuning value and catalogue of the game. Fields keep their
// declaration order and the defaults a new asset carries; content/config/GlobalData.json sets the
// shipped values. Read-only at run time, except that the equipment manager pins `maxRarityLv`
// and the debug controls switch `bloodType` and `playerImmortal`.
//
// Identifier rule: a weapon, equipment, vehicle or fragment id is its position in the catalogue
// plus one, and lookups read the list at id - 1; fragments are also read at their type's value.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "game/core/config/BonusItem.h"
#include "game/core/config/ChallengeAreaData.h"
#include "game/core/config/ConfigEnums.h"
#include "game/core/config/DailyShopItem.h"
#include "game/core/config/DifferentRarityArmamentPrice.h"
#include "game/core/config/DollarShopItem.h"
#include "game/core/config/DrawPool.h"
#include "game/core/config/EndlessLevelData.h"
#include "game/core/config/EquipData.h"
#include "game/core/config/FightAreaData.h"
#include "game/core/config/FragmentData.h"
#include "game/core/config/LevelSupplyData.h"
#include "game/core/config/LogBonus.h"
#include "game/core/config/UpgradeLimits.h"
#include "game/core/config/VehicleData.h"
#include "game/core/config/WeaponData.h"

namespace Vesmark {

class ConfigReader;

struct GlobalData {
  std::string versionId;   // save-format version; a save of another version is reset
  int initMoney = 999999;  // gold of a new player
  std::vector<DollarShopItem> initDollarShopItemList;
  std::string lowDrawPoolProfile;   // lucky-draw prize pictures (sprites)
  std::string highDrawPoolProfile;  // shown when the pool tops out at 传说 or 神话
  std::vector<DrawPool> drawPoolList;
  float dailyShopRefreshInterval = 30;  // minutes
  std::vector<DailyShopItem> initDailyShopItemList;
  int singleArmamentFragPrice = 1000;
  std::vector<DifferentRarityArmamentPrice> armamentPriceList;
  std::vector<DrawItem> randomArmamentRateList;  // rarity chances of daily-shop armament
  // Analytics place ids of the five gold-spending places.
  int oneDrawPointID = 20001;
  int tenDrawPointID = 20002;
  int dailyItemPointID = 20003;
  int goldItemPointID = 20004;
  int fixVehiclePointID = 20005;
  std::vector<LogWeekBonus> logWeekBonusList;
  LogBonusType logBonusType = LogBonusType::顺序循环;
  int maxOffshoreCoin = 1000;
  std::vector<LogDayBonus> chapterBonusList;  // one per chapter
  int maxHangUpCoin = 1000;
  float eachMinuteCoinCount = 2;
  float increasePercentage = 20;                             // idle-income cap growth per chapter passed
  std::vector<MaxVehicleUpgradeItem> maxVehicleUpValueList;  // by UpgradeAttributeType
  std::vector<MaxWeaponUpgradeItem> maxUpgradeValueList;     // by UpgradeType
  int maxRarityLv = 5;
  int maxWeaponLv = 6;
  int maxWeaponDevelopLv = 4;
  int maxEquipDevelopLv = 4;
  int maxAttributeDevelopLv = 5;
  std::vector<int> itemResolveFragList{1, 2, 3, 4, 5};  // by base rarity 0 to 4
  float crossHairRotateMul = 1;
  std::vector<FightAreaData> FightAreaList;  // the chapters, in order
  std::vector<DrawItem> drawLvSupplyList;    // supply-buff chances, by rarity value
  std::vector<ChallengeAreaData> ChallengeAreaList;
  std::string endlessSceneName = "C Level Endless";
  EndlessLevelData endlessLevelData;
  std::vector<std::string> normalEnemyList;  // endless spawn pools (object templates)
  std::vector<std::string> eliteEnemyList;
  std::vector<std::string> topEnemyList;
  std::vector<EndlessBonusItemList> endlessBonusList;
  int lastKillCount = 0;  // kill step of the looping endless bonuses
  std::vector<EndlessBonusItemList> loopEndlessBonus;
  std::vector<WeaponData> allWeaponList;
  float autoSwitchWeaponTime = 2;
  std::vector<int> weaponUpFragList{3, 5, 7, 9, 12};  // index level - 1
  Ember::Vec2 smallVerticalRotateLimit{-60, 60};      // degrees
  Ember::Vec2 mediumVerticalRotateLimit{-60, 40};
  Ember::Vec2 largeVerticalRotateLimit{-60, 20};
  std::vector<EquipData> allEquipList;
  std::vector<int> equipRarityUpFragList{3, 5, 7, 10};  // index level - 1
  // Content names the vehicles of the next five fields by id; they hold copies of the catalogue's
  // definitions once read.
  VehicleData initialVehicle;
  std::vector<VehicleData> allVehicleList;  // in development order
  std::vector<VehicleData> armorVehicleList;
  std::vector<VehicleData> fightArmorVehicleList;
  std::vector<VehicleData> tankVehicleList;
  std::vector<VehicleData> rocketVehicleList;
  std::vector<FragmentData> allFragmentList;
  std::vector<LevelSupplyData> allLevelSupplyList;
  Ember::LayerMask playerAimLayerMask;
  Ember::LayerMask bulletLayerMask;
  Ember::LayerMask enemyInAirLayer;
  BloodType bloodType = BloodType::Default;
  AimModeType aimMode = AimModeType::TapPos;
  float aimSensitivity = 1;
  std::vector<Ember::Color> itemRarityColorArray;  // by rarity value
  Ember::Color goldCoinColor = Ember::Color::Clear();
  Ember::Color hpTextColor = Ember::Color::Clear();
  Ember::Color defTextColor = Ember::Color::Clear();
  Ember::Color spTextColor = Ember::Color::Clear();
  Ember::Curve falloffCurve;  // explosion damage over distance / radius
  float loadMaskDuration = 0.5f;
  bool debugMode = false;
  bool playerImmortal = false;
  bool isCloseGuide = false;

  // The first catalogue weapon whose weaponId is `id`; none (and a log line) when no weapon has
  // it.
  const WeaponData* GetWeaponByID(int id) const;

  // Lookups by the identifier rule (the entry at id - 1) for callers that check the result
  // themselves: none, silently, for an id outside 1 .. catalogue length. Unlike GetWeaponByID
  // they never search the id fields and never log.
  const WeaponData* FindWeapon(int id) const;
  const EquipData* FindEquip(int id) const;
  const VehicleData* FindVehicle(int id) const;
  const FragmentData* FindFragment(int id) const;
  const FragmentData* FragmentOfType(FragmentType type) const;

  // The debug operations of the settings page's debug controls change the player's state, which
  // lives in modules above the configuration, so each lives with what it changes
  // (game/core/save/DebugOperations.h holds GetLotGoldCoin).

  // Authoring aid for the sign-in calendar: appends one week of seven days, each holding one
  // bonus with every field zero, for a designer to fill in.
  void InitNewWeekLogBonus();
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, GlobalData& out);

}  // namespace Vesmark
