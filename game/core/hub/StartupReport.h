#pragma once
// What the app needs from the start-up: the start scene's component types and the report section
// that shows the log-in's effect.
#include <nlohmann/json.hpp>

namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

// GameManager. The log-in applies its settings to the audio and haptics services, whose
// components their own modules register.
void RegisterStartupComponents(Ember::ComponentRegistry& registry);

// The report's "startup" section: whether the log-in ran and took the new player's path, the
// three stamps ("yyyy-MM-dd HH:mm:ss"), the week and day, and gold.
nlohmann::json StartupReport();

}  // namespace Vesmark
