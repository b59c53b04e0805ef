// Checks of the campaign: chapters and levels, the chapter challenges, the endless mode and the
// reward items of both.
#include <fmt/format.h>

#include "game/core/content-checks/ContentChecks.h"

namespace Vesmark::ContentChecks {

namespace {

// Reports each difficulty entry that would cut an enemy attribute by its whole value or more. The
// percentage counts from a base of 100, so -99 leaves 1 percent and passes, while -100 leaves 0
// and is reported. An empty list passes.
void CheckDifficulties(Context& c, const std::string& path, const std::vector<LevelDifficulty>& list) {
  for (std::size_t k = 0; k < list.size(); ++k)
    if (list[k].increasePercent <= -100)
      c.Global(fmt::format("{}[{}].increasePercent", path, k), Show(list[k].increasePercent),
               "would take the enemies' attribute to nothing (must be above -100)");
}

// A reward item: a currency, a fragment (fixed or random) or a weapon or equipment by id.
void CheckBonusItems(Context& c, const std::string& path, const std::vector<BonusItem>& items) {
  if (items.empty()) c.Global(path, Entries(0), "a reward needs at least one item");
  for (std::size_t k = 0; k < items.size(); ++k) {
    const BonusItem& item = items[k];
    std::string at = fmt::format("{}[{}]", path, k);
    if (item.itemCount <= 0) c.Global(at + ".itemCount", Show(item.itemCount), "must be above 0");
    // Only weapons and equipment have their itemId looked up here; the kinds that reach default
    // have just their count checked.
    switch (item.itemType) {
      case ShopItemType::武器:
        if (!c.global.FindWeapon(item.itemId))
          c.Global(at + ".itemId", Show(item.itemId),
                   fmt::format("names no weapon (ids 1 to {})", c.global.allWeaponList.size()));
        break;
      case ShopItemType::装备:
        if (!c.global.FindEquip(item.itemId))
          c.Global(at + ".itemId", Show(item.itemId),
                   fmt::format("names no equipment (ids 1 to {})", c.global.allEquipList.size()));
        break;
      case ShopItemType::随机军备资源:
        c.Global(at + ".itemType", Show(item.itemType), "rewards cannot grant random armament");
        break;
      default:
        break;
    }
  }
}

// The level's supply range: base rarities the chance table covers. Returns whether it is usable.
bool CheckSupplyRange(Context& c, const std::string& path, const LevelData& level) {
  // Both ends belong to the range. Once low is known not to exceed high, the two upper limits need
  // testing against high alone, which is why the order test comes first.
  int low = ToInt(level.minLevelSupplyRarity);
  int high = ToInt(level.maxLevelSupplyRarity);
  if (low > high) {
    c.Global(path + ".maxLevelSupplyRarity", Show(level.maxLevelSupplyRarity),
             fmt::format("is below minLevelSupplyRarity {}", Show(level.minLevelSupplyRarity)));
    return false;
  }
  if (high > ToInt(ItemRarity::神话)) {
    c.Global(path + ".maxLevelSupplyRarity", Show(level.maxLevelSupplyRarity),
             "supplies use the base rarities 普通 to 神话");
    return false;
  }
  // The rarity's number serves as a position in drawLvSupplyList, so high must be below the size:
  // with 4 entries a high of 3 passes this test and a high of 4 is reported.
  if (high >= static_cast<int>(c.global.drawLvSupplyList.size())) {
    c.Global(path + ".maxLevelSupplyRarity", Show(level.maxLevelSupplyRarity),
             fmt::format("drawLvSupplyList has no chance for it ({})", Entries(c.global.drawLvSupplyList.size())));
    return false;
  }
  return true;
}

// Every type must have a buff at every rarity some level offers; otherwise the draw falls back to
// any buff at all. Reported once per missing buff, naming the first level that needs it.
void CheckSupplyCoverage(Context& c, const std::vector<std::pair<std::string, const LevelData*>>& levels) {
  for (int rarity = 0; rarity <= ToInt(ItemRarity::神话); ++rarity) {
    // The first level whose range takes in this rarity is enough, as it only supplies the name for
    // the report. A level ranging from 1 to 3 counts for rarities 1, 2 and 3.
    const std::string* firstLevel = nullptr;
    for (const auto& [path, level] : levels)
      if (ToInt(level->minLevelSupplyRarity) <= rarity && rarity <= ToInt(level->maxLevelSupplyRarity)) {
        // Points at the string inside levels, which outlives the loop. The binding has to remain a
        // reference: with a copy per turn the pointer would dangle after the break.
        firstLevel = &path;
        break;
      }
    if (!firstLevel) continue;
    // Type numbers are cast back to the enumeration, so this relies on LevelSupplyType running
    // from 0 without gaps.
    for (int type = 0; type < EnumCount<LevelSupplyType>(); ++type) {
      bool found = false;
      for (const auto& supply : c.global.allLevelSupplyList)
        found = found || (ToInt(supply.levelSupplyType) == type && ToInt(supply.supplyRarity) == rarity);
      if (!found)
        c.Global("allLevelSupplyList", Entries(c.global.allLevelSupplyList.size()),
                 fmt::format("has no {} buff of rarity {}, which {} offers", Show(static_cast<LevelSupplyType>(type)),
                             Show(static_cast<ItemRarity>(rarity)), *firstLevel));
    }
  }
}

// Goes through the campaign chapter by chapter, counting levels into the report and gathering
// those with a usable supply range. Coverage is judged after the loop, over all chapters together,
// because a missing buff is to be reported once and not once per chapter. A finding does not end
// the pass: a nameless chapter still has its levels checked.
void CheckChapters(Context& c) {
  const auto& chapters = c.global.FightAreaList;
  c.report.chapters = static_cast<int>(chapters.size());
  if (chapters.empty()) c.Global("FightAreaList", Entries(0), "the campaign has no chapter");
  // Each pair owns a copy of the path but only borrows the level, so the configuration's level
  // lists must not change before CheckSupplyCoverage has run.
  std::vector<std::pair<std::string, const LevelData*>> supplyLevels;
  for (std::size_t a = 0; a < chapters.size(); ++a) {
    const FightAreaData& area = chapters[a];
    std::string areaPath = fmt::format("FightAreaList[{}]", a);
    if (area.fightAreaName.empty()) c.Global(areaPath + ".fightAreaName", "\"\"", "a chapter needs a name");
    if (area.levelDataList.empty()) c.Global(areaPath + ".levelDataList", Entries(0), "a chapter needs levels");
    c.Reference(c.globalFile, areaPath + ".fightAreaProfile", area.fightAreaProfile, RefKind::Sprite, RefScope::Shared,
                RefNeed::Optional);
    for (std::size_t l = 0; l < area.levelDataList.size(); ++l) {
      const LevelData& level = area.levelDataList[l];
      std::string path = fmt::format("{}.levelDataList[{}]", areaPath, l);
      // The chapter count is assigned but this one is added to, so a second run on the same report
      // would count the levels twice.
      ++c.report.levels;
      if (level.levelName.empty()) c.Global(path + ".levelName", "\"\"", "a level needs a name");
      if (level.passGoldCoin < 0) c.Global(path + ".passGoldCoin", Show(level.passGoldCoin), "must not be negative");
      if (level.passDevelopPoint < 0)
        c.Global(path + ".passDevelopPoint", Show(level.passDevelopPoint), "must not be negative");
      c.Reference(c.globalFile, path + ".levelSceneName", level.levelSceneName, RefKind::Scene, RefScope::Battle,
                  RefNeed::Required);
      // A level with a faulty range is left out, so that a wrong bound is not reported again as
      // missing buffs. A range reaching past the chance table, for example, would otherwise also
      // demand buffs for those rarities.
      if (CheckSupplyRange(c, path, level)) supplyLevels.emplace_back(path, &level);
      CheckDifficulties(c, path + ".levelDifficultyList", level.levelDifficultyList);
    }
  }
  CheckSupplyCoverage(c, supplyLevels);
  // One completion bonus per chapter.
  c.ExactCount(c.globalFile, "chapterBonusList", c.global.chapterBonusList, chapters.size(), "one per chapter");
}

void CheckChallenges(Context& c) {
  const auto& areas = c.global.ChallengeAreaList;
  c.report.challengeAreas = static_cast<int>(areas.size());
  // A challenge area opens with its chapter, and the endless mode once every area is passed, so
  // there cannot be more areas than chapters.
  if (areas.empty()) c.Global("ChallengeAreaList", Entries(0), "the endless mode opens only after the challenges");
  // Fewer areas than chapters are allowed: 5 areas pass with 5 or 8 chapters, while 6 areas with 5
  // chapters are reported.
  if (areas.size() > c.global.FightAreaList.size())
    c.Global("ChallengeAreaList", Entries(areas.size()),
             fmt::format("more challenge areas than chapters ({})", c.global.FightAreaList.size()));
  for (std::size_t a = 0; a < areas.size(); ++a) {
    std::string areaPath = fmt::format("ChallengeAreaList[{}].levelDataList", a);
    // The saved progress keeps three pass flags and three claim flags per area.
    c.ExactCount(c.globalFile, areaPath, areas[a].levelDataList, 3, "three levels per challenge area");
    // Runs over the levels present and not up to 3, so a list of the wrong length is still checked
    // entry by entry without reading past its end.
    for (std::size_t l = 0; l < areas[a].levelDataList.size(); ++l) {
      const ChallengeLevelData& level = areas[a].levelDataList[l];
      std::string path = fmt::format("{}[{}]", areaPath, l);
      ++c.report.challengeLevels;
      if (level.challengeLevelName.empty()) c.Global(path + ".challengeLevelName", "\"\"", "needs a name");
      if (level.levelIdName.empty()) c.Global(path + ".levelIdName", "\"\"", "needs its short label");
      c.Reference(c.globalFile, path + ".levelSceneName", level.levelSceneName, RefKind::Scene, RefScope::Battle,
                  RefNeed::Required);
      c.Reference(c.globalFile, path + ".challengeLevelProfile", level.challengeLevelProfile, RefKind::Sprite,
                  RefScope::Shared, RefNeed::Optional);
      CheckDifficulties(c, path + ".levelDifficultyList", level.levelDifficultyList);
      CheckBonusItems(c, path + ".bonusItem.bonusItems", level.bonusItem.bonusItems);
    }
  }
}

// Both ends are allowed: 0 and 100 pass, while -1 and 101 are reported.
void CheckRate(Context& c, const std::string& path, float rate) {
  if (rate < 0 || rate > 100) c.Global(path, Show(rate), "must be a percentage (0 to 100)");
}

// Checks the endless mode from its scene and first wave to the growth caps, spawn pools and kill
// rewards. Besides the ranges of single fields it compares fields that only make sense together,
// such as the first wave's size with the cap on wave size, so changing one may bring up a report
// on another.
void CheckEndless(Context& c) {
  const GlobalData& g = c.global;
  const EndlessLevelData& e = g.endlessLevelData;
  const EndlessWaveData& w = e.initWaveData;
  c.Reference(c.globalFile, "endlessSceneName", g.endlessSceneName, RefKind::Scene, RefScope::Battle,
              RefNeed::Required);
  if (e.levelName.empty()) c.Global("endlessLevelData.levelName", "\"\"", "needs a name");
  c.Reference(c.globalFile, "endlessLevelData.levelProfile", e.levelProfile, RefKind::Sprite, RefScope::Shared,
              RefNeed::Optional);
  if (w.waveEnemyNum < 1)
    c.Global("endlessLevelData.initWaveData.waveEnemyNum", Show(w.waveEnemyNum), "a wave needs soldiers");
  // Each rate is first checked alone, then top against elite. With top at 10 and elite at 30,
  // rolls up to 10 give a top soldier and those above 10 up to 30 an elite one, an elite share of
  // 20.
  CheckRate(c, "endlessLevelData.initWaveData.spawnNorEnemyRate", w.spawnNorEnemyRate);
  CheckRate(c, "endlessLevelData.initWaveData.spawnEliteEnemyRate", w.spawnEliteEnemyRate);
  CheckRate(c, "endlessLevelData.initWaveData.spawnTopEnemyRate", w.spawnTopEnemyRate);
  // A roll at or below the top rate takes a top soldier, else at or below the elite rate an
  // elite one: the elite share is the difference.
  if (w.spawnTopEnemyRate > w.spawnEliteEnemyRate)
    c.Global("endlessLevelData.initWaveData.spawnTopEnemyRate", Show(w.spawnTopEnemyRate),
             fmt::format("is above spawnEliteEnemyRate {}, which leaves no elite share", Show(w.spawnEliteEnemyRate)));
  CheckDifficulties(c, "endlessLevelData.initWaveData.levelDifficultyList", w.levelDifficultyList);
  CheckRate(c, "endlessLevelData.maxSpawnEliteRate", static_cast<float>(e.maxSpawnEliteRate));
  CheckRate(c, "endlessLevelData.maxSpawnTopRate", static_cast<float>(e.maxSpawnTopRate));
  if (e.maxSpawnTopRate > e.maxSpawnEliteRate)
    c.Global("endlessLevelData.maxSpawnTopRate", Show(e.maxSpawnTopRate),
             fmt::format("is above maxSpawnEliteRate {}", Show(e.maxSpawnEliteRate)));
  // A cap equal to the first wave passes: with 10 soldiers in that wave, 10 is accepted and 9 is
  // reported.
  if (e.maxWaveSpawnCount < w.waveEnemyNum)
    c.Global("endlessLevelData.maxWaveSpawnCount", Show(e.maxWaveSpawnCount),
             fmt::format("is below the first wave's {} soldiers", w.waveEnemyNum));
  // The negated comparison also reports a NaN, which a plain test for 0 or less would let through.
  if (!(e.addDiffTimeInterval > 0))
    c.Global("endlessLevelData.addDiffTimeInterval", Show(e.addDiffTimeInterval), "must be above 0 seconds");
  if (e.addDiffKills < 1) c.Global("endlessLevelData.addDiffKills", Show(e.addDiffKills), "must be at least 1 kill");
  if (e.passGoldMul < 0) c.Global("endlessLevelData.passGoldMul", Show(e.passGoldMul), "must not be negative");
  if (e.passDevelopPointMul < 0)
    c.Global("endlessLevelData.passDevelopPointMul", Show(e.passDevelopPointMul), "must not be negative");

  // Spawn pools: soldiers of each grade the rates can reach.
  const std::pair<const char*, const std::vector<std::string>*> pools[] = {{"normalEnemyList", &g.normalEnemyList},
                                                                           {"eliteEnemyList", &g.eliteEnemyList},
                                                                           {"topEnemyList", &g.topEnemyList}};
  // The name in each pair doubles as the report path, so it has to follow the field's name. All
  // three pools must be filled, even when a grade's starting rate is 0.
  for (const auto& [name, pool] : pools) {
    if (pool->empty()) c.Global(name, Entries(0), "the endless spawner needs soldiers of every grade");
    for (std::size_t k = 0; k < pool->size(); ++k)
      c.Reference(c.globalFile, fmt::format("{}[{}]", name, k), (*pool)[k], RefKind::Template, RefScope::Battle,
                  RefNeed::Required);
  }

  // Kill bonuses: the fixed ones in rising order, then the loop every lastKillCount kills.
  const auto& fixed = g.endlessBonusList;
  if (fixed.empty()) c.Global("endlessBonusList", Entries(0), "the endless mode needs kill rewards");
  // Starting from 0 means the first reward needs a killCount of at least 1.
  int previous = 0;
  for (std::size_t k = 0; k < fixed.size(); ++k) {
    if (fixed[k].killCount <= previous)
      c.Global(fmt::format("endlessBonusList[{}].killCount", k), Show(fixed[k].killCount),
               fmt::format("must rise above the previous {}", previous));
    // Keeps the highest count so far, not the last one. For 10, 5, 8 both 5 and 8 are reported
    // against 10; taking over the 5 would let the 8 pass.
    previous = std::max(previous, fixed[k].killCount);
    CheckBonusItems(c, fmt::format("endlessBonusList[{}].bonusItems", k), fixed[k].bonusItems);
  }
  if (g.loopEndlessBonus.empty())
    c.Global("loopEndlessBonus", Entries(0), "the rewards after the fixed ones are missing");
  // The kill step matters only when there are looping rewards, so an empty list gives the report
  // above and no second one.
  if (!g.loopEndlessBonus.empty() && g.lastKillCount < 1)
    c.Global("lastKillCount", Show(g.lastKillCount), "the looping rewards need a kill step of at least 1");
  for (std::size_t k = 0; k < g.loopEndlessBonus.size(); ++k)
    CheckBonusItems(c, fmt::format("loopEndlessBonus[{}].bonusItems", k), g.loopEndlessBonus[k].bonusItems);
}

}  // namespace

// Runs the three parts one after another on the same context. None uses a result of another, so
// their order only settles the order of the findings.
void CheckCampaign(Context& c) {
  CheckChapters(c);
  CheckChallenges(c);
  CheckEndless(c);
}

}  // namespace Vesmark::ContentChecks
