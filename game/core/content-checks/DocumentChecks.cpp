// The checks that read documents the way the game reads them: the fields of the global
// configuration that must be written out, and every scene and template through the engine's own
// loaders.
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "engine/content/JsonLimits.h"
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

// The sprite an Image component or override names, if any ("fields": {"sprite": "ICON Lock"}).
const std::string* ImageSprite(const nlohmann::json& entry, const char* typeKey) {
  auto type = entry.find(typeKey);
  auto fields = entry.find("fields");
  if (type == entry.end() || *type != "Image" || fields == entry.end() || !fields->is_object()) return nullptr;
  auto sprite = fields->find("sprite");
  return sprite != fields->end() && sprite->is_string() ? &sprite->get_ref<const std::string&>() : nullptr;
}

// Every sprite the images of one object (and those inside it) name, the field naming the object
// by its path in the document: `Canvas/Tab Bar/Tab Shop Image.sprite`. The loader has accepted
// the document, so its shape is the documented one.
void CheckImageSprites(const nlohmann::json& object, const std::string& parentPath, const std::string& file,
                       References& references) {
  if (!object.is_object()) return;
  std::string name = object.value("name", object.value("template", std::string()));
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  auto check = [&](const std::string& where, const std::string* sprite) {
    if (sprite)
      references.Check(file, where + " Image.sprite", *sprite, RefKind::Sprite, RefScope::Shared, RefNeed::Optional);
  };
  if (auto components = object.find("components"); components != object.end() && components->is_array())
    for (const auto& component : *components) check(path, ImageSprite(component, "type"));
  if (auto overrides = object.find("overrides"); overrides != object.end() && overrides->is_array())
    for (const auto& o : *overrides) {
      std::string at = o.value("path", std::string());
      check(at.empty() ? path : path + "/" + at, ImageSprite(o, "component"));
    }
  if (auto children = object.find("children"); children != object.end() && children->is_array())
    for (const auto& child : *children) CheckImageSprites(child, path, file, references);
}

void CheckDocumentSprites(const std::filesystem::path& document, const std::string& file, References& references) {
  Ember::TextFileRead read = Ember::ReadTextFile(document, Ember::kContentJsonLimits.maxBytes);
  if (!read.text) return;  // the loader read it a moment ago; nothing new to say
  Ember::JsonParse parsed = Ember::ParseJson(*read.text, Ember::kContentJsonLimits);
  if (!parsed.value) return;
  const nlohmann::json& doc = *parsed.value;
  if (auto objects = doc.find("objects"); objects != doc.end() && objects->is_array()) {
    for (const auto& object : *objects) CheckImageSprites(object, "", file, references);
  } else {
    CheckImageSprites(doc, "", file, references);  // a template: paths start at its root's name
  }
}

}  // namespace

void CheckSceneAndTemplateDocuments(Ember::Engine& engine, const ContentCheckOptions& options,
                                    ContentCheckReport& report) {
  References references(engine.GetResources().ContentDir(), options, report);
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
      else
        CheckDocumentSprites(kind.path(name), file, references);
    }
  }
}

}  // namespace Vesmark::ContentChecks
