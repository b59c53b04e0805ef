/*
 * Builds a read-only snapshot of the log-in as JSON, from the hub's flags and the saved player
 * data.
 */
#include "game/core/hub/StartupReport.h"

#include "game/core/hub/GameClock.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/SaveManager.h"

namespace Vesmark {

nlohmann::json StartupReport() {
  const GameManager* hub = GameManager::Instance();
  // Player data is read only after this test. nlohmann turns a list of string-first pairs into an
  // object, so both returns are keyed.
  if (!hub || !hub->isLog) return {{"loggedIn", false}};
  const PlayerData& data = DataManager::PlayerData();
  auto stamp = [](const TIME& t) { return GameClock::ToDateTime(t).ToString(); };
  return {
      {"loggedIn", true},
      {"firstRun", hub->firstRunAtLogIn},
      {"firstLogInTime", stamp(data.firstLogInTime)},
      {"lastLogInTime", stamp(data.lastLogInTime)},
      {"logInTime", stamp(data.logInTime)},
      {"week", data.curWeekID},
      {"day", data.curDayID},
      {"gold", data.goldCoin},
  };
}

}  // namespace Vesmark
