#pragma once
// What a scenario file says about the run it needs, so that `vesmark --headless --scenario FILE`
// plays it as intended: the start scene, the content folder, how the local services answer, the
// clock, the seed, and the preferences and save to find in the data folder at the start. Options
// typed on the command line win over the file's; the file's win over defaults.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Clock.h"

namespace Vesmark::App {

struct ScenarioRunOptions {
  std::optional<std::string> scene;
  // Relative paths are the scenario file's folder's once the file is loaded.
  std::optional<std::filesystem::path> contentDir;
  std::optional<std::string> ads;    // an AdBehaviour text, checked
  std::optional<std::string> login;  // a LoginBehaviour text, checked
  std::optional<Ember::DateTime> clock;
  std::optional<std::uint64_t> seed;
  // Written to the data folder before the start: the preferences file and the save file.
  std::optional<nlohmann::json> preferences;
  std::optional<nlohmann::json> save;

  bool PreparesData() const { return preferences.has_value() || save.has_value(); }
};

// Reads the "options" object of a scenario file. Empty when it is fine, else the problem (one
// line naming the key).
std::string ParseScenarioOptions(const nlohmann::json& options, ScenarioRunOptions& out);

// Fills what the command line left to defaults.
void ApplyScenarioOptions(const ScenarioRunOptions& file, CommandLineOptions& options);

// Writes the scenario's preferences and save into `dataDir` (which exists). A placed save also
// removes the save's backup, so the run starts from exactly that save. Empty, or why it failed.
std::string PlaceScenarioData(const ScenarioRunOptions& file, const std::filesystem::path& dataDir);

}  // namespace Vesmark::App
