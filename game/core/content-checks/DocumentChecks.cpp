// The checks that read documents the way the game reads them: the fields of the global
// configuration that must be written out, and every scene and template through the engine's own
// loaders.
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "game/core/content-checks/ContentChecks.h"

namespace Vesmark::ContentChecks {

const std::vector<RequiredField>& RequiredGlobalFields() {
  static const std::vector<RequiredField> fields = {
      {.key = "versionId",
       .why = "saves are matched by it: a new asset's \"\" would start every returning player over"},
      {.key = "initMoney", .why = "a new asset's 999999 gold is a test amount"},
      {.key = "initialVehicle", .why = "the new player's vehicle: a new asset names none"},
      {.key = "playerAimLayerMask", .why = "a new asset's mask holds no layer: the crosshair would aim at nothing"},
      {.key = "bulletLayerMask", .why = "a new asset's mask holds no layer: shots would hit nothing"},
      {.key = "enemyInAirLayer", .why = "a new asset's mask holds no layer: no enemy would count as airborne"},
      {.key = "goldCoinColor", .why = "a new asset's colour is clear: prices would not show"},
      {.key = "hpTextColor", .why = "a new asset's colour is clear: the stat would not show"},
      {.key = "defTextColor", .why = "a new asset's colour is clear: the stat would not show"},
      {.key = "spTextColor", .why = "a new asset's colour is clear: the stat would not show"},
      {.key = "falloffCurve", .why = "a new asset's curve has no keys: explosions would do no damage"},
  };
  return fields;
}

bool IsRequiredGlobalField(std::string_view fieldPath) {
  return std::any_of(RequiredGlobalFields().begin(), RequiredGlobalFields().end(), [&](const RequiredField& f) {
    if (!fieldPath.starts_with(f.key)) return false;
    std::string_view rest = fieldPath.substr(f.key.size());
    return rest.empty() || rest.front() == '.' || rest.front() == '[';
  });
}

void CheckRequiredGlobalFields(const nlohmann::json& document, const std::string& file, ContentCheckReport& report) {
  if (!document.is_object()) return;  // the reader reports the document itself
  for (const RequiredField& f : RequiredGlobalFields())
    if (!document.contains(f.key))
      report.AddStartProblem(
          {file, std::string(f.key), "", fmt::format("left out; the designer must set it ({})", f.why)});
}

namespace {

// The names of the documents in one folder of the content, sorted so the problems come in the
// same order on every machine.
std::vector<std::string> DocumentNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The loaders name files by their full path; the problems name the document once, as their file,
// and the files inside the message (a template it includes) from the content folder.
std::string Relative(std::string error, const std::filesystem::path& document, const std::filesystem::path& content) {
  std::string lead = document.string() + ": ";
  if (error.starts_with(lead)) error.erase(0, lead.size());
  std::string folder = (content / "").string();
  for (std::size_t at = error.find(folder); at != std::string::npos; at = error.find(folder, at))
    error.erase(at, folder.size());
  return error;
}

}  // namespace

void CheckSceneAndTemplateDocuments(Ember::Engine& engine, ContentCheckReport& report) {
  Ember::Resources& resources = engine.GetResources();
  Ember::SceneManager& scenes = engine.Scenes();
  struct Kind {
    const char* folder;
    int ContentCheckReport::*count;
    std::function<std::filesystem::path(const std::string&)> path;
    std::function<std::string(const std::string&)> check;  // the loader's error line, or empty
  };
  const Kind kinds[] = {
      {"scenes", &ContentCheckReport::scenes, [&](const std::string& n) { return resources.ScenePath(n); },
       [&](const std::string& n) { return scenes.CheckScene(n); }},
      {"templates", &ContentCheckReport::templates, [&](const std::string& n) { return resources.TemplatePath(n); },
       [&](const std::string& n) { return resources.CheckTemplate(n); }},
  };
  for (const Kind& kind : kinds) {
    for (const std::string& name : DocumentNames(resources.ContentDir() / kind.folder)) {
      std::string file = fmt::format("{}/{}.json", kind.folder, name);
      if (report.Names(file)) continue;
      ++(report.*kind.count);
      std::string error = kind.check(name);
      if (!error.empty())
        report.AddStartProblem({file, "", "", Relative(error, kind.path(name), resources.ContentDir())});
    }
  }
}

}  // namespace Vesmark::ContentChecks
