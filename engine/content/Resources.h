#pragma once
// Content by name: object templates (content/templates/<name>.json) instantiated into the
// running scene, and JSON documents read through the same content root. Parsed templates are
// cached; a template that fails to load logs why once per attempt and gives none.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/runtime/Engine.h"

namespace Ember {

class ComponentRegistry;
class GameObject;
struct TemplateDocument;  // defined by the document loader

// Whether `name` can name an asset file inside its folder ("MT Dead", "Flag"): not empty, no
// folder separators, not "." or "..". Names that fail would reach outside the folder.
bool IsPlainAssetName(std::string_view name);

// A module of the engine (Engine::GetResources), reading the engine's content folder.
class Resources : public EngineModule {
 public:
  explicit Resources(Engine& engine);
  ~Resources() override;
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  const std::filesystem::path& ContentDir() const { return contentDir_; }

  bool HasTemplate(std::string_view name) const;
  // A live copy of the template: under `parent` (local pose from the template) or as a root of
  // the active scene. Its creation hooks have run when this returns. None when it cannot load.
  GameObject* Instantiate(std::string_view templateName, GameObject* parent = nullptr);
  // At a world pose, optionally under a parent.
  GameObject* Instantiate(std::string_view templateName, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  // As above but unborn (no hooks yet): the caller places it, then calls Engine::Birth. The pool
  // uses this to activate an object before its taker initialises it.
  GameObject* InstantiateUnborn(std::string_view templateName, GameObject* parent = nullptr);

  // Whether the template loads: parsed, built whole with the templates it includes (unborn, in
  // a scene that is never active, so no hook runs), its references bound, then destroyed again.
  // Empty when it loads, else the loader's error line. Meant for an engine of its own, as the
  // content check uses one.
  std::string CheckTemplate(std::string_view name);

  // A JSON document at a path relative to the content root ("config/GlobalData.json"), parsed
  // once and cached. None (and one log line naming the file) when missing, malformed or past the
  // content limits (JsonLimits.h).
  std::shared_ptr<const nlohmann::json> LoadJson(std::string_view relativePath);

  std::filesystem::path TemplatePath(std::string_view name) const;
  std::filesystem::path ScenePath(std::string_view name) const;

 private:
  friend class SceneManager;  // builds scenes with the same templates and component types

  std::shared_ptr<const TemplateDocument> LoadTemplate(std::string_view name);
  // As LoadTemplate, but throws ContentError with the reason instead of logging it.
  std::shared_ptr<const TemplateDocument> FetchTemplate(std::string_view name);
  const ComponentRegistry& Registry() const;
  GameObject* Build(std::string_view templateName, GameObject* parent, const Vec3* position, const Quat* rotation,
                    bool birth);

  Engine& engine_;
  std::filesystem::path contentDir_;
  struct Cache;
  std::unique_ptr<Cache> cache_;
};

}  // namespace Ember
