#pragma once
// One owned weapon: which definition it is, the levels of its upgrade lines, its star level and
// the eight random rolls made when the copy was obtained, with the stat getters that turn these
// into the numbers battle and pages use.
//
// The upgrade lines run parallel to the definition's `upgradeWeaponItemList`: line i of the
// record is levelled, line i of the definition says what one level gives. A getter sums only
// the lines of the type it counts, value and percent over the same lines. Whole-number results
// drop the fraction toward zero.
#include <vector>

#include "game/core/config/ConfigEnums.h"
#include "game/core/config/WeaponData.h"
#include "game/core/save/PlayerRecords.h"

namespace Vesmark {

struct PlayerWeaponData {
  int weaponID = 0;                        // 1-based; 0 marks an empty weapon slot of a vehicle
  const WeaponData* weaponData = nullptr;  // allWeaponList[weaponID - 1]; none for an empty slot
  std::vector<WeaponUpgradeItem> upgradeItemLvList;
  // The saved record had no upgrade list at all (a mounted weapon may be saved so): the lines stay
  // empty and the next save writes none again, rather than a list a later load would fill.
  bool savedWithoutUpgradeList = false;
  int weaponStarLv = 0;

  // Rolled once per copy. `fireIntervalRandom` is kept and saved but no formula uses it.
  int magazineCapacityRandom = 0;
  float shotOffsetRandom = 0;
  float reloadTimeRandom = 0;
  float fireIntervalRandom = 0;
  int bulletPerShotRandom = 0;
  float crossHairSizeRandom = 0;
  float crossHairExpandAmountRandom = 0;
  float bulletDamageRandom = 0;

  // Without a definition (an empty slot) every getter gives 0.
  int GetBulletDamage() const;
  float GetFireInterval() const;  // seconds
  float GetShootOffset() const;
  int GetMagazineCapacity() const;
  float GetDamageRange() const;
  int GetBulletPerShot() const;
  float GetReloadTime() const;  // seconds
  float GetCrossHairSize() const;
  float GetCrossHairExpandAmount() const;

  // Sum over the lines of type `type` of level x value and level x percent; `levelOffset` is
  // subtracted from each level first (the fire-rate line counts only the levels above the first).
  struct LineSums {
    float value = 0;
    float percent = 0;
  };
  LineSums SumLines(UpgradeType type, int levelOffset = 0) const;
};

// A computed value as a whole number: the fraction dropped toward zero, clamped to the int range
// (and 0 for a NaN), so absurd content cannot make the conversion undefined.
int TruncateToInt(float value);

}  // namespace Vesmark
