// The readers of the configuration records. Each field's key is its member's name, so one macro
// names both and a key can never drift from its field.
#include "game/core/config/BonusItem.h"
#include "game/core/config/ChallengeAreaData.h"
#include "game/core/config/ConfigReader.h"
#include "game/core/config/DailyShopItem.h"
#include "game/core/config/DifferentRarityArmamentPrice.h"
#include "game/core/config/DollarShopItem.h"
#include "game/core/config/DrawPool.h"
#include "game/core/config/EndlessLevelData.h"
#include "game/core/config/EquipData.h"
#include "game/core/config/FactionCategory.h"
#include "game/core/config/FightAreaData.h"
#include "game/core/config/FragmentData.h"
#include "game/core/config/LevelSupplyData.h"
#include "game/core/config/LogBonus.h"
#include "game/core/config/QualityData.h"
#include "game/core/config/UpgradeLimits.h"
#include "game/core/config/VehicleData.h"
#include "game/core/config/WeaponData.h"

// Fills configuration structs from JSON, with one ReadConfig overload per record type, picked by
// the type of out. F(x) expands to r.Field(j, "x", out.x), so every body depends on parameters
// named exactly r, j and out. The lookup and the storing happen in the ConfigReader; the readers
// return nothing and keep no state of their own. A member without an F line is never filled here
// and stays as the caller built it. Renaming a member also renames the key that the content must
// use.
#define F(name) r.Field(j, #name, out.name)

namespace Vesmark {

// Uses the same three keys as UpgradeAttributeItem below, but it is a separate overload because
// the target type differs. A key added to one is not picked up by the other.
void ReadConfig(ConfigReader& r, const nlohmann::json& j, UpgradeWeaponItem& out) {
  F(upgradeItemType);
  F(upgradeEffectPercent);
  F(upgradeEffectValue);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, WeaponData& out) {
  F(weaponId);
  F(weaponPointId);
  F(weaponName);
  F(imageSprite);
  F(weaponRarity);
  F(weaponSlotType);
  F(weaponType);
  F(description);
  F(magazineCapacity);
  F(magazineCapacityRandom);
  F(spreadExpectation);
  F(shootOffset);
  F(shootOffsetRandom);
  F(shootInitOffsetMul);
  F(maxShootOffsetMul);
  F(extraHorSpread);
  F(extraVerSpread);
  F(horSpreadRate);
  F(verSpreadRate);
  F(reloadTime);
  F(reloadTimeRandom);
  F(fireInterval);
  F(fireIntervalRandom);
  F(bulletPerShot);
  F(bulletPerShotRandom);
  F(shootMode);
  F(crosshairSize);
  F(crosshairSizeRandom);
  F(crosshairExpandSpeed);
  F(crosshairExpandSpeedRandom);
  F(crosshairShrinkLerp);
  F(isOpenCrossHairShake);
  F(bulletPrefab);
  F(muzzleFlarePrefab);
  F(firingPrefab);
  F(audioFireStart);
  F(audioFireLoop);
  F(audioFire);
  F(audioFireEnd);
  F(bulletEmptyAudio);
  F(reloadAudio);
  F(reloadOverAudio);
  F(bulletDamage);
  F(bulletDamageRandom);
  F(bulletSpeed);
  F(breakRadius);
  F(breakChance);
  F(breakMul);
  F(hurtRadius);
  F(bulletSizeType);
  F(isBombBullet);
  F(bombForceRange);
  F(particleScaleMul);
  F(particleCountMul);
  F(particleSpeedMul);
  F(penetrateThreshold);
  // The last key holds a list, not a single value; UpgradeWeaponItem has its own overload above
  // for the three keys of one upgrade entry.
  F(upgradeWeaponItemList);
}

// Loads the fields of every kind of equipment whatever equipType says. A fire control piece with
// hpValue 50 keeps the 50, though GetDescription lists hit points for armour only.
void ReadConfig(ConfigReader& r, const nlohmann::json& j, EquipData& out) {
  F(equipId);
  F(equipName);
  F(imageSprite);
  F(equipType);
  F(equipRarity);
  F(description);
  F(upgradeEquipId);
  F(hpValue);
  F(defValue);
  F(hpMul);
  F(defMul);
  F(immuneBombCount);
  F(loadSpMul);
  F(shootSpMul);
  F(bulletCapacityMul);
  F(autoShootAccuracyMul);
  // These nine support counts are loaded although no battle code uses them, so that numbers
  // written in the content survive in the record.
  F(supportRifleCount);
  F(supportArmorRifleCount);
  F(supportRocketCount);
  F(supportShieldCount);
  F(supportTruckCount);
  F(supportArmorTruckCount);
  F(supportArmorCarCount);
  F(supportWheeledArmorCount);
  F(supportTankCount);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, UpgradeAttributeItem& out) {
  F(upgradeItemType);
  F(upgradeEffectPercent);
  F(upgradeEffectValue);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, VehicleData& out) {
  F(vehicleId);
  F(vehicleName);
  F(vehiclePrefab);
  F(imageSprite);
  F(fixPrice);
  F(description);
  F(vehicleType);
  F(vehicleHp);
  F(vehicleDefense);
  F(vehicleSpeed);
  F(defaultWeaponDataIdList);
  F(weaponSlotList);
  F(canUpgradeWeaponSlotId);
  F(equipSlotList);
  F(upgradeAttributeItemList);
  F(unlockDevelopPoint);
  F(vehicleWeaponUpCostList);
  F(vehicleEquipUpCostList);
  F(vehicleAttributeUpCostList);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, FragmentData& out) {
  F(fragmentId);
  F(fragmentName);
  F(fragmentSprite);
  F(description);
  F(fragmentType);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, LevelSupplyData& out) {
  F(levelSupplyName);
  F(levelSupplyId);
  F(levelSupplyType);
  F(supplyRarity);
  F(modifyPercent);
}

// One enemy attribute raise. Campaign levels and endless waves both hold lists of these, so a key
// changed here changes in both kinds of content.
void ReadConfig(ConfigReader& r, const nlohmann::json& j, LevelDifficulty& out) {
  F(difficultyType);
  F(increasePercent);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, LevelData& out) {
  F(levelSceneName);
  F(levelName);
  F(mainLvPointId);
  F(passGoldCoin);
  F(passDevelopPoint);
  // The two rarity bounds are read independently and not compared here, so keeping the minimum at
  // or below the maximum is up to the content.
  F(minLevelSupplyRarity);
  F(maxLevelSupplyRarity);
  F(levelDifficultyList);
}

// A chapter nests two levels deep: levelDataList holds LevelData records, and each of those holds
// a levelDifficultyList. The order of levelDataList matters, as levels are addressed by position:
// the first is level 0.
void ReadConfig(ConfigReader& r, const nlohmann::json& j, FightAreaData& out) {
  F(fightAreaName);
  F(fightAreaGrade);
  F(fightAreaProfile);
  F(levelDataList);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, BonusItem& out) {
  F(itemType);
  F(itemCount);
  F(itemId);
  F(fragmentType);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, ChallengeBonusItemList& out) {
  F(bonusGrade);
  F(bonusItems);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, EndlessBonusItemList& out) {
  F(killCount);
  F(bonusGrade);
  F(bonusItems);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, ChallengeLevelData& out) {
  F(challengeLevelName);
  F(levelSceneName);
  F(challengeLevelProfile);
  F(challengeLvPointId);
  F(levelIdName);
  F(levelGrade);
  F(levelDifficultyList);
  // The key is singular here, unlike bonusItems in the two bonus list records above. Keys come
  // from the exact member spelling, so the two are not interchangeable in content.
  F(bonusItem);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, ChallengeAreaData& out) { F(levelDataList); }

void ReadConfig(ConfigReader& r, const nlohmann::json& j, EndlessWaveData& out) {
  F(waveEnemyNum);
  F(spawnNorEnemyRate);
  F(spawnEliteEnemyRate);
  F(spawnTopEnemyRate);
  F(levelDifficultyList);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, EndlessLevelData& out) {
  F(levelName);
  F(levelProfile);
  F(levelPointId);
  // A single nested object rather than a list: the first wave, with the keys of the
  // EndlessWaveData overload above. The growth fields that follow sit beside it at the outer
  // level.
  F(initWaveData);
  F(passGoldMul);
  F(passDevelopPointMul);
  F(maxWaveSpawnCount);
  F(maxSpawnEliteRate);
  F(maxSpawnTopRate);
  // From here come two parallel groups of growth settings, one stepped by elapsed seconds and one
  // by kills. With addDiffTimeInterval 30 and timeAddSpawnCount 2, the time group stands for 2
  // more spawns every 30 seconds.
  F(addDiffTimeInterval);
  F(timeAddDiffPer);
  F(timeAddEliteRate);
  F(timeAddTopRate);
  F(timeAddSpawnCount);
  F(addDiffKills);
  F(killsAddDiffPer);
  F(killsAddEliteRate);
  F(killsAddTopRate);
  F(killsAddSpawnCount);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, DrawItem& out) {
  F(itemRarity);
  F(drawRate);
}

// The pool's own id is read from the content, not derived from its place in the list, so
// drawPoolID has to be written to match the 1-based position: 1 for the first pool.
void ReadConfig(ConfigReader& r, const nlohmann::json& j, DrawPool& out) {
  F(drawPoolID);
  F(drawPoolName);
  F(bgColor);
  F(textColor);
  F(buyCount1);
  F(buyCount2);
  F(drawCost);
  F(multiDrawCostDiscount);
  F(randomFragCount);
  F(smallDrawTimes);
  F(bigDrawTimes);
  F(smallDrawRarity);
  F(bigDrawRarity);
  F(upgradeDrawCount);
  F(drawItemList);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, DollarShopItem& out) {
  F(buyMode);
  F(giveType);
  F(giveCount);
  F(everyDayAdCount);
  F(price);
  // This counter is live state, yet it is read like the template fields, so content can set it.
  // The daily shop reader below leaves its own counter, restCount, out.
  F(restAdCount);
}

// Stops after the template fields. Adding an F line for restCount, currentPrice or another
// refreshed member would let content write state that belongs to the shop.
void ReadConfig(ConfigReader& r, const nlohmann::json& j, DailyShopItem& out) {
  F(itemType);
  F(buyMode);
  F(everyRefreshCount);
  F(itemCount);
  F(minDiscount);
  F(maxDiscount);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, DifferentRarityArmamentPrice& out) {
  F(rarity);
  F(weaponPrice);
  F(equipmentPrice);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, LogBonus& out) {
  F(bonusType);
  F(count);
  F(weaponId);
  F(equipType);
  F(equipId);
  F(fragmentType);
}

// The list sits under its own key, so a day is written as an object holding logBonusList, not as a
// bare list; the week record below works the same way.
void ReadConfig(ConfigReader& r, const nlohmann::json& j, LogDayBonus& out) { F(logBonusList); }

void ReadConfig(ConfigReader& r, const nlohmann::json& j, LogWeekBonus& out) { F(logDayBonusList); }

void ReadConfig(ConfigReader& r, const nlohmann::json& j, MaxVehicleUpgradeItem& out) {
  // The key is upgradeType here but upgradeItemType in the weapon limit below, and the limit keys
  // differ too: maxValue against maxUpgradeItemValue.
  F(upgradeType);
  F(maxValue);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, MaxWeaponUpgradeItem& out) {
  F(upgradeItemType);
  F(maxUpgradeItemValue);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, FactionData& out) {
  F(faction);
  F(uiTextMat);
  F(uiMat);
  // These four sizes start at non-zero defaults in FactionData, such as 90 by 22 for a normal
  // soldier, so a size that is not filled in still gives a visible bar.
  F(normalHumanHpBarSize);
  F(eliteHumanHpBarSize);
  F(normalVehicleHpBarSize);
  F(eliteVehicleHpBarSize);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, FactionCategory& out) { F(factionDatas); }

// QualityInfo is nested inside QualityData, hence the qualified name; the overload below reads the
// list of these entries together with qualityLevel.
void ReadConfig(ConfigReader& r, const nlohmann::json& j, QualityData::QualityInfo& out) {
  F(level);
  F(profile);
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, QualityData& out) {
  F(qualityInfos);
  F(qualityLevel);
}

}  // namespace Vesmark
