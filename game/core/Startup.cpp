#include "game/core/Startup.h"

#include "engine/console/DeveloperConsole.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/store/FileSystem.h"
#include "game/core/DataManager.h"
#include "game/core/GameClock.h"
#include "game/core/GameManager.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/SaveManager.h"
#include "game/foundation/audio/AudioManagerComponents.h"
#include "game/foundation/device/DeviceComponents.h"

namespace Vesmark {

void RegisterStartupComponents(Ember::ComponentRegistry& registry) {
  registry.Register<GameManager>();
  Ember::RegisterConsoleComponents(registry);
  // The log-in applies the sound and haptics settings to the services made from their templates.
  RegisterAudioManagerComponents(registry);
  RegisterDeviceComponents(registry);
}

void OpenGameSaveFile(const std::filesystem::path& dataFolder) {
  // The save keeps the file system by reference until it is closed: one for the whole process.
  static Ember::RealFileSystem fileSystem;
  SaveManager::Open(fileSystem, dataFolder);
}

nlohmann::json StartupReport() {
  const GameManager* hub = GameManager::Instance();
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
