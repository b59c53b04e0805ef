#pragma once
// The saved player state as a JSON object for the headless run's report ("state"), so a run can
// be checked from outside: every scalar of the saved state, the currencies, and the length of
// each list. Nothing in it depends on wall time beyond the stamps the run itself wrote.
#include <nlohmann/json.hpp>

#include "game/core/save/PlayerData.h"

namespace Vesmark {

nlohmann::json PlayerStateReport(const PlayerData& data);

}  // namespace Vesmark
