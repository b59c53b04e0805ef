// Checks of the presentation assets: the catalogue's templates, icons, lists and texts, the
// factions' looks and the quality levels.
#include <fmt/format.h>

#include "game/core/content-checks/ContentChecks.h"

namespace Vesmark::ContentChecks {

namespace {

// Checks the lists that are read by position, driven by two tables: each row gives the field name
// for the report, the list, the length it must have and the reason for that length. One loop
// serves a whole table, so a further list of this kind needs only another row.
void CheckCatalogueLists(Context& c) {
  const PrefabCategory& p = c.catalogue;
  const std::string& file = c.catalogueFile;
  // Lists read at an enumeration's value (or at a fixed set of positions) need every entry.
  struct Indexed {
    const char* field;
    const std::vector<std::string>* list;
    std::size_t count;
    const char* per;
  };
  // Where the length comes from EnumCount, a new enumeration member leaves the list one entry
  // short and so gets it reported; the plain numbers 6, 3 and 2 have to be kept up by hand.
  const Indexed sprites[] = {
      {"ChallengeLvSpriteList", &p.ChallengeLvSpriteList, EnumCount<LevelGrade>(), "one per LevelGrade"},
      {"endlessLvSpriteList", &p.endlessLvSpriteList, EnumCount<BonusGrade>(), "one per BonusGrade"},
      {"weaponTypeIconList", &p.weaponTypeIconList, EnumCount<WeaponSlotType>(), "one per WeaponSlotType"},
      {"equipTypeIconList", &p.equipTypeIconList, EnumCount<EquipSlotType>(), "one per EquipSlotType"},
      {"weaponUpgradeIconList", &p.weaponUpgradeIconList, EnumCount<UpgradeType>(), "one per UpgradeType"},
      {"rarityIconList", &p.rarityIconList, EnumCount<ItemRarity>(), "one per ItemRarity"},
      {"armamentSlotIconList", &p.armamentSlotIconList, 6, "one per armament slot kind"},
      {"developSlotBgList", &p.developSlotBgList, 3, "one per tech-tree direction"},
      {"developAttributeIconList", &p.developAttributeIconList, EnumCount<UpgradeAttributeType>(),
       "one per UpgradeAttributeType"},
      {"btnIconList", &p.btnIconList, 2, "claimable, then claimed or not yet claimable"},
      {"levelSupplyProfileList", &p.levelSupplyProfileList, EnumCount<LevelSupplyType>(), "one per LevelSupplyType"},
  };
  for (const auto& s : sprites) {
    c.ExactCount(file, s.field, *s.list, s.count, s.per);
    // The result of ExactCount is not used, so a list of the wrong length still has its present
    // entries checked. With 5 entries where 6 are due, the count is examined and so are the 5
    // names.
    for (std::size_t i = 0; i < s.list->size(); ++i)
      c.Reference(file, fmt::format("{}[{}]", s.field, i), (*s.list)[i], RefKind::Sprite, RefScope::Shared,
                  RefNeed::Required);
  }
  // Stands outside the table because only its length is checked, with no sprite names to look up.
  c.ExactCount(file, "btnColorList", p.btnColorList, 2, "the label colours of btnIconList");
  const Indexed texts[] = {
      {"buffDescriptionList", &p.buffDescriptionList, EnumCount<LevelSupplyType>(), "one per LevelSupplyType"},
      {"challengeTypeInfoList", &p.challengeTypeInfoList, EnumCount<LevelDifficultyType>(),
       "one per LevelDifficultyType"},
  };
  for (const auto& t : texts) {
    c.ExactCount(file, t.field, *t.list, t.count, t.per);
    for (std::size_t i = 0; i < t.list->size(); ++i)
      if ((*t.list)[i].empty())
        c.Problem(file, fmt::format("{}[{}]", t.field, i), "\"\"", "an empty text shows nothing");
  }
  if (p.loadTipList.empty()) c.Problem(file, "loadTipList", Entries(0), "the load page shows one of these tips");
}

// Single assets go through a table with their kind and scope, and texts through
// PrefabCategory::TextFields. The assets named here are passed as optional, unlike the sprites in
// the lists above, which are required.
void CheckCatalogueReferences(Context& c) {
  const PrefabCategory& p = c.catalogue;
  const std::string& file = c.catalogueFile;
  struct Named {
    const char* field;
    const std::string* name;
    RefKind kind;
    RefScope scope;
  };
  const Named named[] = {
      {"consolePrefab", &p.consolePrefab, RefKind::Template, RefScope::Shared},
      {"unlockUIPrefab", &p.unlockUIPrefab, RefKind::Template, RefScope::Shared},
      {"enemyHelmetGO", &p.enemyHelmetGO, RefKind::Template, RefScope::Battle},
      {"enemyArmorGO", &p.enemyArmorGO, RefKind::Template, RefScope::Battle},
      {"bloodRedFxPrefab", &p.bloodRedFxPrefab, RefKind::Template, RefScope::Battle},
      {"bloodGreenFxPrefab", &p.bloodGreenFxPrefab, RefKind::Template, RefScope::Battle},
      {"burnFxPrefab", &p.burnFxPrefab, RefKind::Template, RefScope::Battle},
      {"poisonMT", &p.poisonMT, RefKind::Material, RefScope::Battle},
      {"matDead", &p.matDead, RefKind::Material, RefScope::Battle},
      {"goldCoinIcon", &p.goldCoinIcon, RefKind::Sprite, RefScope::Shared},
      {"developPointIcon", &p.developPointIcon, RefKind::Sprite, RefScope::Shared},
      {"lookAdIcon", &p.lookAdIcon, RefKind::Sprite, RefScope::Shared},
      {"randomWeaponFragIcon", &p.randomWeaponFragIcon, RefKind::Sprite, RefScope::Shared},
      {"randomEquipFragIcon", &p.randomEquipFragIcon, RefKind::Sprite, RefScope::Shared},
      {"playerHitUIAudioData", &p.playerHitUIAudioData, RefKind::Sound, RefScope::Battle},
      {"enemyDieUIAudioData", &p.enemyDieUIAudioData, RefKind::Sound, RefScope::Battle},
      {"switchWeaponAudioData", &p.switchWeaponAudioData, RefKind::Sound, RefScope::Battle},
  };
  for (const auto& n : named) c.Reference(file, n.field, *n.name, n.kind, n.scope, RefNeed::Optional);
  // text.member is a pointer to member, so p.*text.member reads that field of this catalogue. A
  // field added to TextFields is therefore checked without a change here.
  for (const auto& text : PrefabCategory::TextFields())
    if ((p.*text.member).empty()) c.Problem(file, std::string(text.key), "\"\"", "an empty text shows nothing");
}

void CheckFactions(Context& c) {
  const auto& factions = c.assets.factionCategory.factionDatas;
  // The HP bars of both sides look their faction up; the first entry of a faction wins.
  if (c.ExactCount(c.factionFile, "factionDatas", factions, EnumCount<Faction>(), "one per Faction")) {
    // Runs only when the length is right, since comparing positions with Faction values says
    // little about a list with gaps or extras.
    for (std::size_t i = 0; i < factions.size(); ++i) {
      const FactionData& f = factions[i];
      std::string path = fmt::format("factionDatas[{}]", i);
      // With the length right and each entry at its own number, no faction can be missing or
      // doubled: two entries both holding 0 fail at position 1.
      if (ToInt(f.faction) != static_cast<int>(i))
        c.Problem(c.factionFile, path + ".faction", Show(f.faction), "must follow the order of Faction");
      // One side at or below 0 is enough for a report, which shows both numbers: [0, 5] is
      // reported although its height would pass.
      for (const auto& [name, size] : {std::pair{"normalHumanHpBarSize", f.normalHumanHpBarSize},
                                       std::pair{"eliteHumanHpBarSize", f.eliteHumanHpBarSize},
                                       std::pair{"normalVehicleHpBarSize", f.normalVehicleHpBarSize},
                                       std::pair{"eliteVehicleHpBarSize", f.eliteVehicleHpBarSize}})
        if (!(size.x > 0 && size.y > 0))
          c.Problem(c.factionFile, fmt::format("{}.{}", path, name),
                    fmt::format("[{}, {}]", Show(size.x), Show(size.y)), "a bar needs a width and a height");
      c.Reference(c.factionFile, path + ".uiTextMat", f.uiTextMat, RefKind::Material, RefScope::Battle,
                  RefNeed::Optional);
      c.Reference(c.factionFile, path + ".uiMat", f.uiMat, RefKind::Material, RefScope::Battle, RefNeed::Optional);
    }
  }
}

// Order matters because QualityData::SetQualityLevel uses the level's number as the position. With
// the Low and Medium entries swapped, SetQuality("Low") finds the Low entry at position 1 but then
// applies the profile at position 0, which is Medium's.
void CheckQuality(Context& c) {
  const QualityData& q = c.assets.qualityData;
  using Level = QualityData::QualityLevelType;
  if (c.ExactCount(c.qualityFile, "qualityInfos", q.qualityInfos, EnumCount<Level>(), "one per QualityLevelType")) {
    for (std::size_t i = 0; i < q.qualityInfos.size(); ++i) {
      std::string path = fmt::format("qualityInfos[{}]", i);
      if (ToInt(q.qualityInfos[i].level) != static_cast<int>(i))
        c.Problem(c.qualityFile, path + ".level", Show(q.qualityInfos[i].level), "must follow the order of the levels");
      c.Reference(c.qualityFile, path + ".profile", q.qualityInfos[i].profile, RefKind::Profile, RefScope::Shared,
                  RefNeed::Optional);
    }
  }
}

}  // namespace

// The first two parts read c.catalogue and the last two c.assets; none depends on another's
// findings, so their order only settles the order of the reports.
void CheckCatalogue(Context& c) {
  CheckCatalogueLists(c);
  CheckCatalogueReferences(c);
  CheckFactions(c);
  CheckQuality(c);
}

}  // namespace Vesmark::ContentChecks
