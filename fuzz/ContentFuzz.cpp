// Fuzzes the content reader with any bytes: as a scene and as a template document, parsed, built
// unborn into an engine of its own with the shipped templates at hand and bound, then destroyed
// (no hook runs, as in the content check); and as a configuration document, read into each of the
// four assets, the global one then held to the validator's rules with the shipped other three.
// Refusals are the expected outcome; only a crash, a sanitizer report or a hang is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Document.h"
#include "engine/content/DocumentBuilder.h"
#include "engine/content/JsonLimits.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/core/config/ConfigAssets.h"
#include "game/core/content-checks/ContentValidator.h"

namespace {

using Ember::ContentError;
using Ember::TemplateDocument;

const std::filesystem::path kContent = VESMARK_CONTENT_DIR;
constexpr std::string_view kFuzzName = "Fuzz";

// The shipped templates, parsed once: an input may instantiate any of them, or itself by name.
std::shared_ptr<const TemplateDocument> ShippedTemplate(std::string_view name) {
  static std::map<std::string, std::shared_ptr<const TemplateDocument>, std::less<>> parsed;
  if (auto it = parsed.find(name); it != parsed.end()) return it->second;
  std::filesystem::path file = kContent / "templates" / (std::string(name) + ".json");
  std::error_code ec;
  if (!Ember::IsPlainAssetName(name) || !std::filesystem::is_regular_file(file, ec)) throw ContentError("no template");
  auto doc = Ember::ParseTemplateFile(file, std::string(name), Ember::ComponentRegistry::Global());
  parsed.emplace(std::string(name), doc);
  return doc;
}

template <typename Begin>
void BuildAndDestroy(Ember::Engine& engine, const Ember::TemplateSource& templates, Begin begin) {
  Ember::Scene scratch{"Fuzz"};
  Ember::DocumentBuilder builder(engine, templates);
  try {
    begin(builder, scratch);
    builder.Build();
    builder.ResolveReferences();
  } catch (const ContentError&) {
  }
  builder.DestroyBuilt();
}

void ReadAsDocuments(std::string_view text) {
  const auto& registry = Ember::ComponentRegistry::Global();
  std::shared_ptr<const TemplateDocument> self;
  try {
    self = Ember::ParseTemplateText(text, "fuzz.json", std::string(kFuzzName), registry);
  } catch (const ContentError&) {
  }
  Ember::TemplateSource templates = [&self](std::string_view name) -> std::shared_ptr<const TemplateDocument> {
    if (name != kFuzzName) return ShippedTemplate(name);
    if (!self) throw ContentError("the input is no template");
    return self;
  };
  Ember::Engine engine{Ember::EngineOptions{.contentDir = kContent}};
  if (self)
    BuildAndDestroy(engine, templates,
                    [&](Ember::DocumentBuilder& b, Ember::Scene& s) { b.BeginTemplate(self, nullptr, &s); });
  try {
    std::shared_ptr<const Ember::SceneDocument> scene = Ember::ParseSceneText(text, "fuzz.json", "Fuzz", registry);
    BuildAndDestroy(engine, templates, [&](Ember::DocumentBuilder& b, Ember::Scene& s) { b.BeginScene(scene, s); });
  } catch (const ContentError&) {
  }
}

const Vesmark::ConfigAssets& ShippedAssets() {
  static const Vesmark::ConfigAssets assets = [] {
    Ember::Engine engine{Ember::EngineOptions{.contentDir = kContent}};
    Vesmark::ConfigAssetNames names{"PrefabCategory", "FactionCategory", "GlobalData", "QualityData"};
    return Vesmark::ReadConfigAssets(Vesmark::LoadConfigDocuments(engine.GetResources(), names));
  }();
  return assets;
}

void ReadAsConfiguration(std::string_view text) {
  Ember::JsonParse<nlohmann::json> parsed = Ember::ParseJson(text, Ember::kContentJsonLimits);
  if (!parsed.value) return;
  auto ignore = [](Vesmark::ContentProblem) {};
  Vesmark::ConfigAssets assets = ShippedAssets();
  auto read = [&](auto& asset) {
    asset = {};
    Vesmark::ConfigReader reader("config/Fuzz.json", ignore);
    reader.ReadDocument(*parsed.value, asset);
  };
  Vesmark::PrefabCategory prefab;
  Vesmark::FactionCategory faction;
  Vesmark::QualityData quality;
  read(prefab);
  read(faction);
  read(quality);
  read(assets.globalData);
  // References are looked up in a folder that is not there, so no input costs a file lookup.
  Vesmark::ContentCheckReport report;
  Vesmark::ContentValidator().CheckAssets(assets, {"PrefabCategory", "FactionCategory", "GlobalData", "QualityData"},
                                          "/nonexistent", report);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Ember::Log::PushSilence();
  Ember::RegisterEngineComponents(Ember::ComponentRegistry::Global());
  Vesmark::RegisterGameComponents(Ember::ComponentRegistry::Global());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadAsDocuments(text);
  ReadAsConfiguration(text);
  return 0;
}
