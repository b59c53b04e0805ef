/*
 * Turns a scenario's options object into a ScenarioRunOptions, then carries it into the run in two
 * ways. ParseScenarioOptions checks each value before storing it, so the other two functions use
 * the struct without checking again. ApplyScenarioOptions merges the settings that also exist as
 * command line options, while PlaceScenarioData writes the two that become files in the data
 * folder. Problems come back as text, and an empty string means success.
 */
#include "app/ScenarioOptions.h"

#include <fmt/format.h>

#include <system_error>

#include "app/Report.h"
#include "engine/content/FieldCodec.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/PlayerPreferences.h"
#include "game/core/save/SaveManager.h"

namespace Vesmark::App {

namespace {

// Used in messages only; the comparisons in ParseScenarioOptions decide what is accepted, so a new
// key has to be added in both places.
constexpr const char* kKnownKeys = "scene, contentDir, ads, login, clock, seed, preferences, save";

// Writes `out` only when the value is a non-empty string; `key` serves the message alone.
std::string NonEmptyText(const nlohmann::json& v, const char* key, std::string& out) {
  if (!v.is_string() || v.get_ref<const std::string&>().empty())
    return fmt::format("options.{} must be a non-empty text, got {}", key, Ember::DescribeJson(v));
  out = v.get<std::string>();
  return {};
}

}  // namespace

// Stops at the first problem and leaves in `out` whatever was stored before it, so `out` is of use
// only when the result is empty. Keys come in alphabetical order: with valid "ads" and a "seed" of
// -1, `ads` is already set when the seed is refused.
std::string ParseScenarioOptions(const nlohmann::json& options, ScenarioRunOptions& out) {
  if (!options.is_object())
    return fmt::format("options must be an object ({}), got {}", kKnownKeys, options.type_name());
  for (const auto& [key, value] : options.items()) {
    std::string text;
    std::string why;
    if (key == "scene") {
      if (auto problem = NonEmptyText(value, "scene", text); !problem.empty()) return problem;
      out.scene = text;
    } else if (key == "contentDir") {
      if (auto problem = NonEmptyText(value, "contentDir", text); !problem.empty()) return problem;
      out.contentDir = std::filesystem::path(text);
    } else if (key == "ads") {
      if (auto problem = NonEmptyText(value, "ads", text); !problem.empty()) return problem;
      // Parsed only to refuse a bad text at load; the text itself is what is kept, and `why`
      // carries the parser's reason into the message.
      if (!Ember::AdBehaviour::Parse(text, &why)) return fmt::format("options.ads \"{}\": {}", text, why);
      out.ads = text;
    } else if (key == "login") {
      if (auto problem = NonEmptyText(value, "login", text); !problem.empty()) return problem;
      if (!Ember::LoginBehaviour::Parse(text, &why)) return fmt::format("options.login \"{}\": {}", text, why);
      out.login = text;
    } else if (key == "clock") {
      // A value that is not a string becomes an empty optional too, so both mistakes share one
      // message.
      auto clock = value.is_string() ? ParseClock(value.get_ref<const std::string&>()) : std::nullopt;
      if (!clock)
        return fmt::format("options.clock must be a local date and time such as \"2026-01-05T09:00\", got {}",
                           Ember::DescribeJson(value));
      out.clock = clock;
    } else if (key == "seed") {
      // Signed integers pass once known to be non-negative, and unsigned ones may use the full
      // 64-bit range, so the read below loses nothing.
      if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<long long>() >= 0))
        return fmt::format("options.seed must be a whole number >= 0, got {}", Ember::DescribeJson(value));
      out.seed = value.get<std::uint64_t>();
    } else if (key == "preferences" || key == "save") {
      // Only the outer shape is checked here; the contents are stored as they are.
      if (!value.is_object()) return fmt::format("options.{} must be a JSON object, got {}", key, value.type_name());
      (key == "save" ? out.save : out.preferences) = value;
    } else {
      return fmt::format("unknown option \"{}\" (known: {})", key, kKnownKeys);
    }
  }
  return {};
}

// Each field is decided by itself: a file seed of 7 is used when `--seed` was not typed, and is
// ignored when it was. Preferences and save have no part here, since PlaceScenarioData handles
// them.
void ApplyScenarioOptions(const ScenarioRunOptions& file, CommandLineOptions& options) {
  if (file.scene && !options.Given("--scene")) options.scene = file.scene;
  if (file.contentDir && !options.Given("--content-dir")) options.contentDir = *file.contentDir;
  if (file.ads && !options.Given("--ads")) options.ads = file.ads;
  if (file.login && !options.Given("--login")) options.login = file.login;
  if (file.clock && !options.Given("--clock")) options.clock = file.clock;
  if (file.seed && !options.Given("--seed")) options.seed = *file.seed;
}

// Preferences go first, then the save. The first failure returns at once, and files already
// written or removed stay that way.
std::string PlaceScenarioData(const ScenarioRunOptions& file, const std::filesystem::path& dataDir) {
  if (file.preferences) {
    if (auto error = WriteTextFile(dataDir / Ember::PlayerPreferences::kFileName, FormatJson(*file.preferences));
        !error.empty())
      return error;
  }
  if (file.save) {
    const std::string name = Vesmark::SaveManager::kFileName;
    std::error_code ec;
    // Done before the new save is written, so an old backup is never left beside it. A backup that
    // does not exist is no error: `ec` is set only when the removal itself fails.
    std::filesystem::remove(dataDir / (name + ".bak"), ec);
    if (ec)
      return fmt::format("cannot remove the old backup {}: {}", (dataDir / (name + ".bak")).string(), ec.message());
    if (auto error = WriteTextFile(dataDir / name, FormatJson(*file.save)); !error.empty()) return error;
  }
  return {};
}

}  // namespace Vesmark::App
