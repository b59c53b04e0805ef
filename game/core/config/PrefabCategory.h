#pragma once
// The catalogue asset: shared object templates, materials, icons, sounds, the lists indexed by an
// enumeration, and the table of display texts. Templates, materials, sprites and sounds are held
// by name and resolved by whoever uses them.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/config/PrefabCategoryTexts.h"

namespace Vesmark {

class ConfigReader;

struct PrefabCategory {
  // Object templates.
  std::string consolePrefab;  // the developer console
  std::string enemyHelmetGO;  // pieces knocked off enemies
  std::string enemyArmorGO;
  std::string bloodRedFxPrefab;
  std::string bloodGreenFxPrefab;
  std::string burnFxPrefab;
  std::string unlockUIPrefab;  // the unlock animation
  // Materials.
  std::string poisonMT;  // gas-poisoned enemies
  std::string matDead;   // dead units and weapons

  // Sprites.
  std::string goldCoinIcon;
  std::string developPointIcon;
  std::string lookAdIcon;  // the video-purchase icon
  std::string randomWeaponFragIcon;
  std::string randomEquipFragIcon;
  // Sprite lists, each indexed as noted.
  std::vector<std::string> ChallengeLvSpriteList;     // by LevelGrade
  std::vector<std::string> endlessLvSpriteList;       // by BonusGrade (chest pictures)
  std::vector<std::string> weaponTypeIconList;        // by WeaponSlotType
  std::vector<std::string> equipTypeIconList;         // by EquipSlotType
  std::vector<std::string> weaponUpgradeIconList;     // by UpgradeType
  std::vector<std::string> rarityIconList;            // by ItemRarity
  std::vector<std::string> armamentSlotIconList;      // by the six armament slot kinds
  std::vector<std::string> developSlotBgList;         // by tech-tree direction (weapon, equipment, attribute)
  std::vector<std::string> developAttributeIconList;  // by UpgradeAttributeType
  std::vector<std::string> btnIconList;               // claim buttons: 0 claimable, 1 claimed or not yet
  std::vector<Ember::Color> btnColorList;             // their label colours, same order
  std::vector<std::string> levelSupplyProfileList;    // by LevelSupplyType

  // Text lists.
  std::vector<std::string> buffDescriptionList;    // by LevelSupplyType; "x" marks the percent
  std::vector<std::string> challengeTypeInfoList;  // by LevelDifficultyType
  std::vector<std::string> loadTipList;            // tips of the load page

  // Sound assets.
  std::string playerHitUIAudioData;
  std::string enemyDieUIAudioData;
  std::string switchWeaponAudioData;

  // Display texts.
#define VESMARK_DECLARE_TEXT(key, text) std::string key = text;
  VESMARK_PREFAB_CATEGORY_TEXTS(VESMARK_DECLARE_TEXT)
#undef VESMARK_DECLARE_TEXT

  struct TextField {
    std::string_view key;
    std::string PrefabCategory::*member;
    std::string_view defaultText;
  };
  // Every display text with its key and default, in declaration order.
  static const std::vector<TextField>& TextFields();
};

#define VESMARK_COUNT_TEXT(key, text) +1
inline constexpr int kPrefabCategoryTextCount = 0 VESMARK_PREFAB_CATEGORY_TEXTS(VESMARK_COUNT_TEXT);
#undef VESMARK_COUNT_TEXT
static_assert(kPrefabCategoryTextCount == 139, "the catalogue has 139 display texts");

void ReadConfig(ConfigReader& r, const nlohmann::json& j, PrefabCategory& out);

}  // namespace Vesmark
