/*
 * Fills the global configuration from JSON and answers lookups in its catalogues. ReadConfig
 * passes the fields one by one to ConfigReader, and the lookups then work on the filled lists. The
 * order of reading matters for vehicles, because the fields that name them by id are resolved with
 * FindVehicle during the same pass.
 */
#include "game/core/config/GlobalData.h"

#include "engine/core/Log.h"
#include "game/core/config/ConfigReader.h"

// The field's own name becomes the JSON key, so renaming a field also changes the key that content
// has to use. Expects r, j and out in the surrounding scope.
#define F(name) r.Field(j, #name, out.name)

namespace Vesmark {

namespace {

// Turns a 1-based id into an index: in a list of 3, id 3 reads index 2, while 0 and 4 give null.
// The pointer leads into the list itself, so it must not be kept across a change that reallocates
// the list.
template <typename T>
const T* AtID(const std::vector<T>& list, int id) {
  if (id < 1 || id > static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(id - 1)];
}

}  // namespace

const WeaponData* GlobalData::GetWeaponByID(int id) const {
  // Compares the stored weaponId, not the position, so this agrees with FindWeapon only while each
  // weapon's id matches its place in the list.
  for (const auto& weapon : allWeaponList)
    if (weapon.weaponId == id) return &weapon;
  Ember::Log::Warningf("GlobalData: no weapon has the id {} (the catalogue holds {})", id, allWeaponList.size());
  return nullptr;
}

const WeaponData* GlobalData::FindWeapon(int id) const { return AtID(allWeaponList, id); }
const EquipData* GlobalData::FindEquip(int id) const { return AtID(allEquipList, id); }
const VehicleData* GlobalData::FindVehicle(int id) const { return AtID(allVehicleList, id); }
const FragmentData* GlobalData::FindFragment(int id) const { return AtID(allFragmentList, id); }
const FragmentData* GlobalData::FragmentOfType(FragmentType type) const {
  // The type's value is already a 0-based index; adding one makes it the id AtID expects, so value
  // 0 reads the first entry.
  return AtID(allFragmentList, ToInt(type) + 1);
}

void GlobalData::InitNewWeekLogBonus() {
  constexpr int kDaysInWeek = 7;
  LogWeekBonus week;
  week.logDayBonusList.resize(kDaysInWeek);
  // After the resize each day has an empty reward list. The loop takes days by reference, since a
  // push into a copy would be lost.
  for (LogDayBonus& day : week.logDayBonusList) day.logBonusList.push_back(LogBonus{});
  logWeekBonusList.push_back(std::move(week));
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, GlobalData& out) {
  F(versionId);
  F(initMoney);
  F(initDollarShopItemList);
  F(lowDrawPoolProfile);
  F(highDrawPoolProfile);
  F(drawPoolList);
  F(dailyShopRefreshInterval);
  F(initDailyShopItemList);
  F(singleArmamentFragPrice);
  F(armamentPriceList);
  F(randomArmamentRateList);
  F(oneDrawPointID);
  F(tenDrawPointID);
  F(dailyItemPointID);
  F(goldItemPointID);
  F(fixVehiclePointID);
  F(logWeekBonusList);
  F(logBonusType);
  F(maxOffshoreCoin);
  F(chapterBonusList);
  F(maxHangUpCoin);
  F(eachMinuteCoinCount);
  F(increasePercentage);
  F(maxVehicleUpValueList);
  F(maxUpgradeValueList);
  F(maxRarityLv);
  F(maxWeaponLv);
  F(maxWeaponDevelopLv);
  F(maxEquipDevelopLv);
  F(maxAttributeDevelopLv);
  F(itemResolveFragList);
  F(crossHairRotateMul);
  F(FightAreaList);
  F(drawLvSupplyList);
  F(ChallengeAreaList);
  F(endlessSceneName);
  F(endlessLevelData);
  F(normalEnemyList);
  F(eliteEnemyList);
  F(topEnemyList);
  F(endlessBonusList);
  F(lastKillCount);
  F(loopEndlessBonus);
  F(allWeaponList);
  F(autoSwitchWeaponTime);
  F(weaponUpFragList);
  F(smallVerticalRotateLimit);
  F(mediumVerticalRotateLimit);
  F(largeVerticalRotateLimit);
  F(allEquipList);
  F(equipRarityUpFragList);
  // Has to precede the vehicle fields below: FindVehicle reads this list, and while it is empty no
  // id resolves.
  F(allVehicleList);
  // The vehicle of a new player and the type tabs are written as vehicle ids, so each vehicle is
  // defined once; they take copies of the catalogue's definitions.
  auto findVehicle = [&out](int id) { return out.FindVehicle(id); };
  int initialVehicleId = out.initialVehicle.vehicleId;
  r.Field(j, "initialVehicle", initialVehicleId);
  // Without the key, initialVehicle keeps its present value. The check also protects the const
  // operator[] below, which requires the key to exist. An id outside the catalogue, such as 9
  // among 8 vehicles, is reported and leaves the field unchanged.
  if (j.contains("initialVehicle")) {
    if (const VehicleData* vehicle = out.FindVehicle(initialVehicleId))
      out.initialVehicle = *vehicle;
    else
      r.Problem("initialVehicle", j["initialVehicle"], "names no vehicle");
  }
  r.IdList(j, "armorVehicleList", out.armorVehicleList, findVehicle, "vehicle");
  r.IdList(j, "fightArmorVehicleList", out.fightArmorVehicleList, findVehicle, "vehicle");
  r.IdList(j, "tankVehicleList", out.tankVehicleList, findVehicle, "vehicle");
  r.IdList(j, "rocketVehicleList", out.rocketVehicleList, findVehicle, "vehicle");
  F(allFragmentList);
  F(allLevelSupplyList);
  F(playerAimLayerMask);
  F(bulletLayerMask);
  F(enemyInAirLayer);
  F(bloodType);
  F(aimMode);
  F(aimSensitivity);
  F(itemRarityColorArray);
  F(goldCoinColor);
  F(hpTextColor);
  F(defTextColor);
  F(spTextColor);
  F(falloffCurve);
  F(loadMaskDuration);
  F(debugMode);
  F(playerImmortal);
  F(isCloseGuide);
}

}  // namespace Vesmark
