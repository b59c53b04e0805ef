/*
 * Turns the named configuration files into typed records in separate steps.
 * ReadDataManagerTemplate finds the asset names, LoadConfigDocuments parses the files they name,
 * and ReadConfigAssets fills the records from the parsed JSON. A file that can't be loaded travels
 * on as a null document, so the other assets are still read. Problems go to the caller's sink or,
 * without one, to the log.
 */
#include "game/core/config/ConfigAssets.h"

#include <filesystem>
#include <system_error>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace Vesmark {

namespace {

void Report(const ConfigReader::ProblemSink& sink, ContentProblem problem) {
  if (sink)
    sink(std::move(problem));
  else
    Ember::Log::Warning(problem.Line());
}

// The document at `path`, or none with one problem. The engine's loader logs its own line for a
// broken file; while problems are collected that line becomes the problem instead, so a file is
// never reported twice.
std::shared_ptr<const nlohmann::json> LoadDocument(Ember::Resources& resources, const std::string& path,
                                                   const ConfigReader::ProblemSink& sink) {
  std::error_code ec;
  // The error_code overload returns false instead of throwing, so a folder or an unreachable path
  // also ends up as "missing".
  if (!std::filesystem::is_regular_file(resources.ContentDir() / path, ec)) {
    Report(sink, {path, "", "", "the file is missing"});
    return nullptr;
  }
  if (!sink) return resources.LoadJson(path);  // the loader logs what is wrong
  // The capture has to exist before LoadJson runs, or the loader's own line would not be
  // collected.
  Ember::LogCapture capture;
  auto document = resources.LoadJson(path);
  if (!document) {
    std::string why = "cannot be read";
    // With several captured lines the last one wins; with none the general wording stays.
    for (const auto& line : capture.Lines()) {
      // "<absolute path>: invalid JSON: ..." -> "invalid JSON: ..."
      auto at = line.text.find(": ");
      why = at == std::string::npos ? line.text : line.text.substr(at + 2);
    }
    Report(sink, {path, "", "", why});
  }
  return document;
}

// A null document adds no problem here, since loading has already reported it; `out` keeps its
// defaults.
template <typename T>
void ReadAsset(const std::shared_ptr<const nlohmann::json>& document, const std::string& name,
               const ConfigReader::ProblemSink& sink, T& out) {
  if (!document) return;
  ConfigReader reader(ConfigAssetPath(name), sink);
  reader.ReadDocument(*document, out);
}

}  // namespace

std::string ConfigAssetPath(std::string_view assetName) { return fmt::format("config/{}.json", assetName); }

std::string DataManagerTemplatePath() { return fmt::format("templates/{}.json", kDataManagerResource); }

ConfigDocuments LoadConfigDocuments(Ember::Resources& resources, const ConfigAssetNames& names,
                                    const ConfigReader::ProblemSink& sink) {
  ConfigDocuments documents;
  // The names travel with the documents so that ReadConfigAssets can name the right file in its
  // problems.
  documents.names = names;
  auto load = [&](const std::string& name, std::string_view field) -> std::shared_ptr<const nlohmann::json> {
    // An empty name would give the path "config/.json", so the problem points at the template
    // field that should hold the name instead.
    if (name.empty()) {
      Report(sink, {DataManagerTemplatePath(), fmt::format("DataManager.{}", field), "\"\"", "names no asset"});
      return nullptr;
    }
    return LoadDocument(resources, ConfigAssetPath(name), sink);
  };
  documents.prefabCategory = load(names.prefabCategory, "prefabCategory");
  documents.factionCategory = load(names.factionCategory, "factionCategory");
  documents.globalData = load(names.globalData, "globalData");
  documents.qualityData = load(names.qualityData, "qualityData");
  return documents;
}

ConfigAssets ReadConfigAssets(const ConfigDocuments& documents, const ConfigReader::ProblemSink& sink) {
  ConfigAssets assets;
  ReadAsset(documents.prefabCategory, documents.names.prefabCategory, sink, assets.prefabCategory);
  ReadAsset(documents.factionCategory, documents.names.factionCategory, sink, assets.factionCategory);
  ReadAsset(documents.globalData, documents.names.globalData, sink, assets.globalData);
  ReadAsset(documents.qualityData, documents.names.qualityData, sink, assets.qualityData);
  return assets;
}

void ReadConfig(ConfigReader& r, const nlohmann::json& j, ConfigAssetNames& out) {
  r.Field(j, "prefabCategory", out.prefabCategory);
  r.Field(j, "factionCategory", out.factionCategory);
  r.Field(j, "globalData", out.globalData);
  r.Field(j, "qualityData", out.qualityData);
}

std::optional<ConfigAssetNames> ReadDataManagerTemplate(Ember::Resources& resources,
                                                        const ConfigReader::ProblemSink& sink) {
  std::string path = DataManagerTemplatePath();
  auto document = LoadDocument(resources, path, sink);
  if (!document) return std::nullopt;
  // The engine's template loader owns the document's format; here only the DataManager
  // component's fields matter.
  const nlohmann::json* components = nullptr;
  // The shape is checked first because operator[] on a const json requires the key to exist. Any
  // other shape falls through to the "no DataManager component" problem.
  if (document->is_object() && document->contains("components") && (*document)["components"].is_array())
    components = &(*document)["components"];
  if (components) {
    for (std::size_t i = 0; i < components->size(); ++i) {
      const auto& component = (*components)[i];
      // The first component of this type wins; later ones are not looked at.
      if (!component.is_object() || component.value("type", std::string()) != "DataManager") continue;
      ConfigAssetNames names;
      ConfigReader reader(path, sink);
      // The index makes the problem's path exact: a bad globalData in the third component reads
      // "components[2].fields.globalData".
      reader.PushPath(fmt::format("components[{}].fields", i));
      // Without "fields" the names stay empty, and LoadConfigDocuments then reports each of them.
      if (component.contains("fields")) reader.Read(component["fields"], names);
      reader.PopPath();
      return names;
    }
  }
  Report(sink, {path, "components", "", "has no DataManager component"});
  return std::nullopt;
}

}  // namespace Vesmark
