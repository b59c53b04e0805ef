#pragma once
// The definition of one weapon: identity, magazine and spread, timing, crosshair, presentation,
// projectile, and the gain of one level of each of its upgrade lines. Every owned copy rolls its
// own variation once, within the `…Random` ranges, when it is obtained.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

class ConfigReader;

struct UpgradeWeaponItem {
  UpgradeType upgradeItemType = UpgradeType::威力;
  float upgradeEffectPercent = 0;
  float upgradeEffectValue = 0;
};

struct WeaponData {
  // Identity. `weaponId` is the weapon's position in GlobalData::allWeaponList plus one.
  int weaponId = 0;
  int weaponPointId = 0;  // analytics id
  std::string weaponName;
  std::string imageSprite;
  ItemRarity weaponRarity = ItemRarity::普通;
  WeaponSlotType weaponSlotType = WeaponSlotType::轻型;
  WeaponType weaponType = WeaponType::加特林;
  std::string description;

  // Magazine and spread.
  int magazineCapacity = 0;
  int magazineCapacityRandom = 0;
  float spreadExpectation = 0;  // percent chance used by the spread roll
  float shootOffset = 0;
  float shootOffsetRandom = 0;
  float shootInitOffsetMul = 0;  // spread multiplier at the first shot of a burst
  float maxShootOffsetMul = 0;   // and the largest it grows to under continuous fire
  float extraHorSpread = 0;
  float extraVerSpread = 0;
  float horSpreadRate = 1;
  float verSpreadRate = 1;

  // Timing, in seconds.
  float reloadTime = 0;
  float reloadTimeRandom = 0;
  float fireInterval = 0;
  float fireIntervalRandom = 0;
  int bulletPerShot = 1;
  int bulletPerShotRandom = 0;
  ShootMode shootMode = ShootMode::自动射击;

  // Crosshair.
  float crosshairSize = 20;
  float crosshairSizeRandom = 10;
  float crosshairExpandSpeed = 20;  // growth per shot
  float crosshairExpandSpeedRandom = 0;
  float crosshairShrinkLerp = 1;
  bool isOpenCrossHairShake = false;

  // Presentation: object templates and sound assets, by name.
  std::string bulletPrefab;
  std::string muzzleFlarePrefab;
  std::string firingPrefab;
  std::string audioFireStart;
  std::string audioFireLoop;
  std::string audioFire;
  std::string audioFireEnd;
  std::string bulletEmptyAudio;
  std::string reloadAudio;
  std::string reloadOverAudio;

  // Projectile.
  float bulletDamage = 1;
  float bulletDamageRandom = 1;
  float bulletSpeed = 0;
  float breakRadius = 0;  // radius that breaks buildings
  float breakChance = 1;
  float breakMul = 1;
  float hurtRadius = 0;
  BulletSizeType bulletSizeType = BulletSizeType::小型;
  bool isBombBullet = false;  // explodes; its radii then take the vehicle's blast bonus
  Ember::Vec2 bombForceRange{1000, 2000};
  float particleScaleMul = 1;
  float particleCountMul = 1;
  float particleSpeedMul = 1;
  float penetrateThreshold = 0;

  std::vector<UpgradeWeaponItem> upgradeWeaponItemList;
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, UpgradeWeaponItem& out);
void ReadConfig(ConfigReader& r, const nlohmann::json& j, WeaponData& out);

}  // namespace Vesmark
