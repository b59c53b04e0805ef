/*
 * Turns template names into live objects and content-relative paths into parsed JSON, keeping
 * successful loads in two maps. The three ways to instantiate all go through Build, which takes
 * documents from FetchTemplate and drives a DocumentBuilder in a fixed order: begin, build,
 * resolve references, place, birth. Failures travel inside as ContentError; Build, CheckTemplate
 * and LoadTemplate catch it and turn it into a log line or a returned string. The builder receives
 * FetchTemplate as a callback, so the templates it asks for come from the same cache.
 */
#include "engine/content/Resources.h"

#include <map>
#include <system_error>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Document.h"
#include "engine/content/DocumentBuilder.h"
#include "engine/content/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"

namespace Ember {

struct Resources::Cache {
  // std::less<> lets find and contains take a string_view without first making a string. Nothing
  // here removes an entry, so a file edited after it loaded is not read again by this object.
  std::map<std::string, std::shared_ptr<const TemplateDocument>, std::less<>> templates;
  std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> json;
};

Resources::Resources(Engine& engine)
    : engine_(engine), contentDir_(engine.ContentDir()), cache_(std::make_unique<Cache>()) {}

// Defined here because unique_ptr needs the complete Cache to delete it, and the header only
// declares it.
Resources::~Resources() = default;

Resources& Engine::GetResources() { return GetModule<Resources>(); }

bool IsPlainAssetName(std::string_view name) {
  // The explicit length 3 keeps the NUL in the set. Built from the bare literal, the view would
  // end before it, and a name with a NUL inside would pass.
  constexpr std::string_view kSeparatorsAndNul("/\\\0", 3);
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(kSeparatorsAndNul) == std::string_view::npos;
}

std::filesystem::path Resources::TemplatePath(std::string_view name) const {
  // The suffix is appended to the string, so a dot in a name survives: "a.b" becomes a.b.json,
  // where replace_extension would give a.json.
  return contentDir_ / "templates" / (std::string(name) + ".json");
}

std::filesystem::path Resources::ScenePath(std::string_view name) const {
  return contentDir_ / "scenes" / (std::string(name) + ".json");
}

const ComponentRegistry& Resources::Registry() const { return ComponentRegistry::Global(); }

bool Resources::HasTemplate(std::string_view name) const {
  if (cache_->templates.contains(name)) return true;
  std::error_code ec;
  // True means only that a file is there, not that it parses. With the error_code overload a file
  // system error reads as "no" instead of throwing.
  return std::filesystem::is_regular_file(TemplatePath(name), ec);
}

std::shared_ptr<const TemplateDocument> Resources::FetchTemplate(std::string_view name) {
  if (auto it = cache_->templates.find(name); it != cache_->templates.end()) return it->second;
  std::filesystem::path path = TemplatePath(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw ContentError(fmt::format("{}: no template \"{}\"", path.string(), name));
  // Failures are not cached: a fixed file loads on the next attempt.
  std::shared_ptr<const TemplateDocument> doc = ParseTemplateFile(path, std::string(name), Registry());
  cache_->templates.emplace(std::string(name), doc);
  return doc;
}

std::shared_ptr<const TemplateDocument> Resources::LoadTemplate(std::string_view name) {
  try {
    return FetchTemplate(name);
  } catch (const ContentError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

GameObject* Resources::Build(std::string_view templateName, GameObject* parent, const Vec3* position,
                             const Quat* rotation, bool birth) {
  DocumentBuilder builder(engine_, [this](std::string_view name) { return FetchTemplate(name); });
  try {
    // Exactly one of parent and scene is passed. The fetch sits inside the try, so a missing
    // template takes the same path out as a failed build.
    builder.BeginTemplate(FetchTemplate(templateName), parent, parent ? nullptr : &engine_.ActiveScene());
    builder.Build();
    builder.ResolveReferences();
  } catch (const ContentError& e) {
    builder.DestroyBuilt();
    Log::Error(e.what());
    return nullptr;
  }
  // Relies on a template that built without throwing having at least one root.
  GameObject* root = builder.Roots().front();
  // Placed before birth, so Awake already sees where the object stands.
  if (position) root->GetTransform().SetPosition(*position);
  if (rotation) root->GetTransform().SetRotation(*rotation);
  if (birth) engine_.Birth(*root);
  return root;
}

std::string Resources::CheckTemplate(std::string_view name) {
  // Declared before the builder, so it is destroyed after it, and it still exists when
  // DestroyBuilt runs on either outcome.
  Scene scratch{std::string(name)};
  DocumentBuilder builder(engine_, [this](std::string_view n) { return FetchTemplate(n); });
  std::string error;
  try {
    builder.BeginTemplate(FetchTemplate(name), nullptr, &scratch);
    builder.Build();
    builder.ResolveReferences();
  } catch (const ContentError& e) {
    error = e.what();
  }
  builder.DestroyBuilt();
  return error;
}

GameObject* Resources::Instantiate(std::string_view templateName, GameObject* parent) {
  return Build(templateName, parent, nullptr, nullptr, true);
}

GameObject* Resources::Instantiate(std::string_view templateName, Vec3 position, Quat rotation, GameObject* parent) {
  // The addresses of these by-value parameters stay valid until Build returns, and Build keeps
  // neither.
  return Build(templateName, parent, &position, &rotation, true);
}

GameObject* Resources::InstantiateUnborn(std::string_view templateName, GameObject* parent) {
  return Build(templateName, parent, nullptr, nullptr, false);
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view relativePath) {
  if (auto it = cache_->json.find(relativePath); it != cache_->json.end()) return it->second;
  std::filesystem::path path = contentDir_ / std::filesystem::path(relativePath);
  TextFileRead read = ReadTextFile(path, kContentJsonLimits.maxBytes);
  if (!read.text) {
    Log::Errorf("{}: {}", path.string(), read.error);
    return nullptr;
  }
  JsonParse<nlohmann::json> parsed = ParseJson(*read.text, kContentJsonLimits);
  if (!parsed.value) {
    // `invalid` picks the wording: a broken text reads "<path>: invalid JSON: ...", one past a
    // limit just "<path>: nested deeper than 256 levels".
    Log::Errorf("{}: {}{}", path.string(), parsed.invalid ? "invalid JSON: " : "", parsed.error);
    return nullptr;
  }
  // Const because later callers asking for the same path get this very object, not a copy.
  auto doc = std::make_shared<const nlohmann::json>(std::move(*parsed.value));
  cache_->json.emplace(std::string(relativePath), doc);
  return doc;
}

}  // namespace Ember
