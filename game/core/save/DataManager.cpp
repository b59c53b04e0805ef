/*
 * Routes the static accessor to LivePlayerData, without needing a service instance.
 */
#include "game/core/save/DataManager.h"

#include "game/core/save/PlayerData.h"

namespace Vesmark {

Vesmark::PlayerData& DataManager::PlayerData() { return LivePlayerData(); }

}  // namespace Vesmark
