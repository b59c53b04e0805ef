/*
 * Loads the catalogue in two steps: the individually named fields through F, then the display
 * texts in a loop over the table that TextFields builds.
 */
#include "game/core/config/PrefabCategory.h"

#include "game/core/config/ConfigReader.h"

#define F(name) r.Field(j, #name, out.name)

namespace Vesmark {

const std::vector<PrefabCategory::TextField>& PrefabCategory::TextFields() {
// Makes one table row per listed text: goldCoinName yields its name as key, a pointer to that
// member and its default wording. A newly listed text is therefore read without a change here.
#define VESMARK_TEXT_FIELD(key, text) TextField{#key, &PrefabCategory::key, text},
  // Built once, on the first call; later calls return the same table.
  static const std::vector<TextField> fields{VESMARK_PREFAB_CATEGORY_TEXTS(VESMARK_TEXT_FIELD)};
#undef VESMARK_TEXT_FIELD
  return fields;
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, PrefabCategory& out) {
  F(consolePrefab);
  F(enemyHelmetGO);
  F(enemyArmorGO);
  F(bloodRedFxPrefab);
  F(bloodGreenFxPrefab);
  F(burnFxPrefab);
  F(unlockUIPrefab);
  F(poisonMT);
  F(matDead);
  F(goldCoinIcon);
  F(developPointIcon);
  F(lookAdIcon);
  F(randomWeaponFragIcon);
  F(randomEquipFragIcon);
  F(ChallengeLvSpriteList);
  F(endlessLvSpriteList);
  F(weaponTypeIconList);
  F(equipTypeIconList);
  F(weaponUpgradeIconList);
  F(rarityIconList);
  F(armamentSlotIconList);
  F(developSlotBgList);
  F(developAttributeIconList);
  F(btnIconList);
  F(btnColorList);
  F(levelSupplyProfileList);
  F(buffDescriptionList);
  F(challengeTypeInfoList);
  F(loadTipList);
  F(playerHitUIAudioData);
  F(enemyDieUIAudioData);
  F(switchWeaponAudioData);
  for (const auto& text : PrefabCategory::TextFields()) r.Field(j, text.key, out.*text.member);
}

}  // namespace Vesmark
