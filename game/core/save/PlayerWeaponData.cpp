/*
 * Turns a weapon's definition, random rolls and upgrade levels into its stats. The upgradable
 * getters first ask SumLines for the flat and percent totals of one upgrade type, then combine
 * them with the base. Stats that should grow are multiplied by the percent factor; the fire
 * interval and shoot offset shrink, so they subtract and divide. The last three getters add only a
 * roll.
 */
#include "game/core/save/PlayerWeaponData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vesmark {

int TruncateToInt(float value) {
  // Tested first because a NaN fails both limit comparisons below and would reach the cast.
  if (std::isnan(value)) return 0;
  // 2^31 is exact in float; every float below it truncates to a representable int.
  constexpr float kLimit = 2147483648.0f;
  if (value >= kLimit) return std::numeric_limits<int>::max();
  if (value <= -kLimit) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

PlayerWeaponData::LineSums PlayerWeaponData::SumLines(UpgradeType type, int levelOffset) const {
  LineSums sums;
  if (!weaponData) return sums;
  const auto& lines = weaponData->upgradeWeaponItemList;
  // A load rebuilds the record's lines from the definition, so the two lists match; a record
  // made by hand may be longer, and its extra lines have nothing to give.
  const std::size_t count = std::min(upgradeItemLvList.size(), lines.size());
  for (std::size_t i = 0; i < count; ++i) {
    // Skipping keeps i in step, as the same index must address the record's level and the
    // definition's effect.
    if (upgradeItemLvList[i].upgradeType != type) continue;
    const auto level = static_cast<float>(upgradeItemLvList[i].upgradeItemLv - levelOffset);
    // A line at level 3 with offset 0, value 2 and percent 5 adds 6 and 15; several lines of one
    // type add up.
    sums.value += level * lines[i].upgradeEffectValue;
    sums.percent += level * lines[i].upgradeEffectPercent;
  }
  return sums;
}

int PlayerWeaponData::GetBulletDamage() const {
  if (!weaponData) return 0;
  const LineSums s = SumLines(UpgradeType::威力);
  // The percent also scales the roll and the flat sum: base 40, roll 2, value 6 and 25 % give 60.
  return TruncateToInt((1 + s.percent / 100) * (weaponData->bulletDamage + bulletDamageRandom + s.value));
}

float PlayerWeaponData::GetFireInterval() const {
  if (!weaponData) return 0;
  const LineSums s = SumLines(UpgradeType::射速, 1);
  // With offset 1 a level 1 line changes nothing. At level 3 with 50 % per level, 0.5 s becomes
  // 0.25 s. The floor stops large flat values from making the interval negative.
  return std::max(0.0f, (weaponData->fireInterval - s.value) / (1 + s.percent / 100));
}

float PlayerWeaponData::GetShootOffset() const {
  if (!weaponData) return 0;
  const LineSums s = SumLines(UpgradeType::精度);
  return std::max(0.0f, (weaponData->shootOffset + shotOffsetRandom - s.value) / (1 + s.percent / 100));
}

int PlayerWeaponData::GetMagazineCapacity() const {
  if (!weaponData) return 0;
  const LineSums s = SumLines(UpgradeType::弹匣容量);
  return TruncateToInt((1 + s.percent / 100) *
                       (static_cast<float>(weaponData->magazineCapacity + magazineCapacityRandom) + s.value));
}

float PlayerWeaponData::GetDamageRange() const {
  if (!weaponData) return 0;
  const LineSums s = SumLines(UpgradeType::伤害范围);
  return (1 + s.percent / 100) * (weaponData->hurtRadius + s.value);
}

int PlayerWeaponData::GetBulletPerShot() const {
  if (!weaponData) return 0;
  const LineSums s = SumLines(UpgradeType::弹丸数量);
  return TruncateToInt((1 + s.percent / 100) *
                       (static_cast<float>(weaponData->bulletPerShot + bulletPerShotRandom) + s.value));
}

float PlayerWeaponData::GetReloadTime() const { return weaponData ? weaponData->reloadTime + reloadTimeRandom : 0; }

float PlayerWeaponData::GetCrossHairSize() const {
  return weaponData ? weaponData->crosshairSize + crossHairSizeRandom : 0;
}

float PlayerWeaponData::GetCrossHairExpandAmount() const {
  return weaponData ? weaponData->crosshairExpandSpeed + crossHairExpandAmountRandom : 0;
}

}  // namespace Vesmark
