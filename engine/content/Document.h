#pragma once
// Content documents: scenes and object templates, written by hand as JSON and read strictly.
//
// Scene     content/scenes/<name>.json     {"objects": [OBJECT, ...]}
// Template  content/templates/<name>.json  OBJECT (the template's root)
//
// OBJECT (every key but "name" optional; defaults shown):
//   {"name": "Gun", "active": true, "layer": 0, "tag": "Untagged",
//    "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Spinner", "enabled": true, "fields": {"speed": 90}}],
//    "children": [OBJECT, ...]}
//   Pose values are local to the parent; rotation is Euler degrees [x, y, z]; layer is 0..31.
//   Names are non-empty and hold no "/". Components are added in the order written.
//
// Template instance (in place of an OBJECT, anywhere, also as a template's own root):
//   {"template": "Turret",
//    "name": ..., "active": ..., "layer": ..., "tag": ..., "position": ..., "rotation": ...,
//    "scale": ...,                                   <- optional, override the template's root
//    "overrides": [{"path": "Head/Barrel",           <- "" is the instance root
//                   "active": false,                 <- optional
//                   "component": "Spinner",          <- optional: the first Spinner there
//                   "enabled": false,                <- optional, needs "component"
//                   "fields": {"speed": 10}}]}       <- optional, needs "component"
//   A template that includes itself, directly or through others, is an error.
//
// References: a field of type Ref<GameObject> or Ref<SomeComponent> is written
// {"ref": "Path/To/Object"} (null or absent: none). Paths are names joined by "/" relative to
// the document: in a scene the first name is a root object of the scene; in a template the path
// is relative to the template root ("" is the root itself). A reference written in a template
// instance's overrides is relative to the document that holds the instance. References are bound
// after every object of the document exists, so they may point forwards; a component reference
// takes the first component of that type on the object.
//
// Strict: an unknown key, unknown component type, unknown field, wrongly typed value, bad layer
// or unresolved reference fails the whole load with one line naming the file, the object path,
// the field and the value:
//   content/scenes/Level 1.json: object "Root/Gun" component Spinner field "speed": expected a number, got "fast"
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Ember {

class ComponentRegistry;
struct ComponentType;
struct FieldInfo;

// A load failure: what() is the one-line message for the log and the failed operation.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FieldValue {
  const FieldInfo* field = nullptr;
  nlohmann::json value;
};

struct ComponentSpec {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<FieldValue> fields;  // in document order
};

struct OverrideSpec {
  std::string path;  // relative to the instance root
  std::optional<bool> active;
  const ComponentType* component = nullptr;
  std::optional<bool> enabled;
  std::vector<FieldValue> fields;
};

// One OBJECT or template instance of a document.
struct ObjectSpec {
  std::string name;          // for an instance: empty unless it renames the template root
  std::string templateName;  // set for a template instance
  std::string path;          // names from the document root, for error lines
  std::optional<bool> active;
  std::optional<int> layer;
  std::optional<std::string> tag;
  std::optional<Vec3> position;
  std::optional<Vec3> rotation;  // Euler degrees
  std::optional<Vec3> scale;
  std::vector<ComponentSpec> components;
  std::vector<ObjectSpec> children;
  std::vector<OverrideSpec> overrides;

  bool IsInstance() const { return !templateName.empty(); }
};

struct TemplateDocument {
  std::string file;  // as shown in error lines
  std::string name;
  ObjectSpec root;
};

struct SceneDocument {
  std::string file;
  std::string name;
  std::vector<ObjectSpec> objects;
  int nodeCount = 0;  // objects and instances written in this file (an instance counts once)
};

// Reading and checking a document: keys, value types, layers, component types, field names and
// field values (each component's values are read once into a scratch instance of its type, so
// component constructors must stay free of side effects). What needs the built objects, nested
// templates, override paths and references, is checked when building. Both throw ContentError.
std::shared_ptr<TemplateDocument> ParseTemplateFile(const std::filesystem::path& file, std::string name,
                                                    const ComponentRegistry& registry);
std::shared_ptr<SceneDocument> ParseSceneFile(const std::filesystem::path& file, std::string name,
                                              const ComponentRegistry& registry);
// The same from text already in memory; `file` only names it in error lines.
std::shared_ptr<TemplateDocument> ParseTemplateText(std::string_view text, std::string file, std::string name,
                                                    const ComponentRegistry& registry);
std::shared_ptr<SceneDocument> ParseSceneText(std::string_view text, std::string file, std::string name,
                                              const ComponentRegistry& registry);

}  // namespace Ember
