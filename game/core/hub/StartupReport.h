#pragma once
// The report section that shows the log-in's effect, for the app's run report.
#include <nlohmann/json.hpp>

namespace Vesmark {

// The report's "startup" section: whether the log-in ran and took the new player's path, the
// three stamps ("yyyy-MM-dd HH:mm:ss"), the week and day, and gold.
nlohmann::json StartupReport();

}  // namespace Vesmark
