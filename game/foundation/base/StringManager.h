#pragma once
// Physics layers and tags that the battle code uses by name or number. The numbers are the
// layer assignment of our scene content and must stay in step with it. Layer 15 (supporters)
// has a number but no name here; the player's tag is lower case, unlike the others.
#include <string_view>

namespace Vesmark::StringManager {

// Layer names.
inline constexpr std::string_view BulletLayer = "Bullet";
inline constexpr std::string_view BuildingLayer = "Building";
inline constexpr std::string_view EnemyLayer = "Enemy";
inline constexpr std::string_view EnemyVehicleLayer = "Enemy Vehicle";
inline constexpr std::string_view EnemyWeaponLayer = "EnemyWeapon";
inline constexpr std::string_view DebrisLayer = "Debris";
inline constexpr std::string_view EnemyBulletLayer = "Bullet Enemy";
inline constexpr std::string_view EnemyMissileLayer = "Missle Enemy";  // the content spells it so
inline constexpr std::string_view BombLayer = "Bomb";
inline constexpr std::string_view enemyBombLayer = "EnemyBomb";
inline constexpr std::string_view PatrollerLayer = "Patroller";
inline constexpr std::string_view GroundLayer = "Ground";
inline constexpr std::string_view SkyLayer = "Sky";

// Layer numbers.
inline constexpr int bulletLayerIndex = 8;
inline constexpr int buildingLayerIndex = 9;
inline constexpr int enemyLayerIndex = 10;
inline constexpr int enemyVehLayerIndex = 11;
inline constexpr int debrisLayerIndex = 12;
inline constexpr int bulletEnemyLayerIndex = 13;
inline constexpr int missileEnemyLayerIndex = 14;
inline constexpr int supportLayerIndex = 15;
inline constexpr int bombLayerIndex = 16;
inline constexpr int patrollerLayerIndex = 17;
inline constexpr int enemyBombLayerIndex = 18;
inline constexpr int enemyWeaponLayerIndex = 19;
inline constexpr int groundLayerIndex = 28;
inline constexpr int skyLayerIndex = 29;

// Tags.
inline constexpr std::string_view untaggedTagName = "Untagged";
inline constexpr std::string_view playerTagName = "player";
inline constexpr std::string_view supporterTagName = "Support";
inline constexpr std::string_view enemyTagName = "Enemy";
inline constexpr std::string_view bombTagName = "Bomb";
inline constexpr std::string_view armorBodyTagName = "Body Armor";
inline constexpr std::string_view shieldTagName = "Shield";
inline constexpr std::string_view helmetTagName = "Helmet";

}  // namespace Vesmark::StringManager
