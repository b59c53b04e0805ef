#pragma once
// The battle as the run's report shows it (its "battle" section) and as a scenario's `battle`
// expectation reads it: the level being played, the alert, the counts, the vehicle's hit points,
// game over and how the battle came out ("running", "victory", "defeat"). Null outside a battle.
#include <nlohmann/json.hpp>

namespace Vesmark {

class FightManager;

nlohmann::json BattleReport(const FightManager* manager);
// The loaded level's battle manager; none outside a level.
const FightManager* LiveFightManager();

}  // namespace Vesmark
