#pragma once
// What the app needs from the start-up: the component types of the start and opening scenes, the
// save file opened in the data folder, and the report section that shows the log-in's effect.
#include <filesystem>
#include <nlohmann/json.hpp>

namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

// GameManager, the developer console, and the audio and haptics services the
// log-in applies its settings to (registering a type twice is harmless).
void RegisterStartupComponents(Ember::ComponentRegistry& registry);

// Opens the game's save file in `dataFolder` on the real file system, for the whole run.
void OpenGameSaveFile(const std::filesystem::path& dataFolder);

// The report's "startup" section: whether the log-in ran and took the new player's path, the
// three stamps ("yyyy-MM-dd HH:mm:ss"), the week and day, and gold.
nlohmann::json StartupReport();

}  // namespace Vesmark
