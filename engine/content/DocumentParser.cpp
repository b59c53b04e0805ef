// Turns document text into specs, checking everything that can be checked without building:
// keys, value types, layers, component types and field names.
#include <initializer_list>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Document.h"
#include "engine/content/FieldCodec.h"
#include "engine/content/JsonLimits.h"
#include "engine/object/GameObject.h"

namespace Ember {
namespace {

// Documents are parsed keeping key order, so the first error reported is the first one written.
using Json = nlohmann::ordered_json;

// Relies on DescribeJson's default length, so a huge value in an error line is cut to 60
// characters.
std::string Describe(const Json& value) { return DescribeJson(value); }

// Handles one document per instance: file_ starts each error it throws, and nodeCount_ keeps
// growing through the recursion of ParseObject without being reset, so a second scene parsed on
// the same instance would include the first one's count.
class Parser {
 public:
  Parser(std::string file, const ComponentRegistry& registry) : file_(std::move(file)), registry_(registry) {}

  // The parser marks only real syntax or number errors as invalid, and only those get the "invalid
  // JSON: " prefix. A text that is too large or too deeply nested is reported by its own message
  // alone. The depth limit also bounds the recursion of ParseObject.
  Json ParseText(std::string_view text) {
    JsonParse<Json> parsed = ParseOrderedJson(text, kContentJsonLimits);
    if (!parsed.value)
      throw ContentError(fmt::format("{}: {}{}", file_, parsed.invalid ? "invalid JSON: " : "", parsed.error));
    return std::move(*parsed.value);
  }

  // Reads one object and, for a plain one, its children depth first. Until the name is known,
  // errors point at the object by position: the third child of "Room" is "Room/[2]", the first
  // object of a scene is "[0]". After that spec.path is used.
  ObjectSpec ParseObject(const Json& j, const std::string& parentPath, std::size_t index) {
    std::string where = fmt::format("{}[{}]", parentPath.empty() ? "" : parentPath + "/", index);
    if (!j.is_object()) FailAt(where, fmt::format("expected an object, got {}", Describe(j)));
    ObjectSpec spec;
    // Counts objects as written: a template instance adds one, whatever its template holds, and
    // override entries add nothing.
    ++nodeCount_;
    // The presence of "template" alone picks the form. An instance may carry overrides but no
    // components or children, and its name is optional; a plain object needs a name and may not
    // carry overrides.
    bool instance = j.contains("template");
    if (instance) {
      spec.templateName = ReadName(j["template"], where, "template");
      if (j.contains("name")) spec.name = ReadName(j["name"], where, "name");
      // An unnamed instance keeps spec.name empty and borrows the template name for its path only:
      // template "Crate" under "Room" gives "Room/Crate".
      spec.path = Join(parentPath, spec.name.empty() ? spec.templateName : spec.name);
      CheckKeys(j, spec.path,
                {"template", "name", "active", "layer", "tag", "position", "rotation", "scale", "overrides"});
    } else {
      // The contains test has to come first, because operator[] on a const JSON object must not be
      // given a key that is absent.
      if (!j.contains("name")) FailAt(where, "missing key \"name\"");
      spec.name = ReadName(j["name"], where, "name");
      spec.path = Join(parentPath, spec.name);
      CheckKeys(j, spec.path,
                {"name", "active", "layer", "tag", "position", "rotation", "scale", "components", "children"});
    }
    // Needs spec.path to be set already, since its errors quote it.
    ReadObjectKeys(j, spec);
    if (instance) {
      if (j.contains("overrides")) {
        const Json& list = Array(j["overrides"], spec.path, "overrides");
        for (const Json& o : list) spec.overrides.push_back(ParseOverride(o, spec.path));
      }
      return spec;
    }
    if (j.contains("components")) {
      const Json& list = Array(j["components"], spec.path, "components");
      for (const Json& c : list) spec.components.push_back(ParseComponent(c, spec.path));
    }
    if (j.contains("children")) {
      const Json& list = Array(j["children"], spec.path, "children");
      // The index is passed down only to locate a child whose name cannot be read. Children keep
      // the order they were written in.
      for (std::size_t i = 0; i < list.size(); ++i) spec.children.push_back(ParseObject(list[i], spec.path, i));
    }
    return spec;
  }

  // The top level is strict: an object whose single key is "objects", holding an array. An empty
  // array is accepted and gives a document without objects.
  std::shared_ptr<SceneDocument> ParseScene(const Json& j, std::string name) {
    if (!j.is_object() || !j.contains("objects"))
      throw ContentError(fmt::format("{}: expected a scene {{\"objects\": [...]}}, got {}", file_, Describe(j)));
    for (const auto& [key, value] : j.items())
      if (key != "objects") throw ContentError(fmt::format("{}: unknown key \"{}\"", file_, key));
    const Json& objects = j["objects"];
    if (!objects.is_array())
      throw ContentError(fmt::format("{}: key \"objects\": expected an array, got {}", file_, Describe(objects)));
    auto doc = std::make_shared<SceneDocument>();
    doc->file = file_;
    doc->name = std::move(name);
    for (std::size_t i = 0; i < objects.size(); ++i) doc->objects.push_back(ParseObject(objects[i], "", i));
    // Has to follow the loop, as the count is complete only once each top-level object and its
    // descendants have been parsed.
    doc->nodeCount = nodeCount_;
    return doc;
  }

  // The whole document is one object, parsed with no parent, so its path is just its own name and
  // an error before the name is read shows "[0]". The root goes through ParseObject like any other
  // object and may itself be an instance of a template.
  std::shared_ptr<TemplateDocument> ParseTemplate(const Json& j, std::string name) {
    auto doc = std::make_shared<TemplateDocument>();
    doc->file = file_;
    doc->name = std::move(name);
    doc->root = ParseObject(j, "", 0);
    return doc;
  }

 private:
  // Being [[noreturn]], it lets callers go on to use the value they just checked without an else
  // branch.
  [[noreturn]] void FailAt(std::string_view path, std::string_view message) const {
    throw ContentError(fmt::format("{}: object \"{}\": {}", file_, path, message));
  }
  [[noreturn]] void FailKey(std::string_view path, std::string_view key, std::string_view message) const {
    throw ContentError(fmt::format("{}: object \"{}\" key \"{}\": {}", file_, path, key, message));
  }

  static std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
  }

  // Walks the keys in written order, so the first unknown one is reported. Callers run it before
  // reading optional values, which makes a misspelt key show up instead of being taken as absent.
  void CheckKeys(const Json& j, std::string_view path, std::initializer_list<std::string_view> allowed) const {
    for (const auto& [key, value] : j.items()) {
      bool known = false;
      for (auto a : allowed) known = known || a == key;
      if (!known) FailAt(path, fmt::format("unknown key \"{}\"", key));
    }
  }

  // A "/" is refused because Join uses it to separate the names in a path. The string test must
  // stay first: get_ref throws the library's own type error on a value of another type.
  std::string ReadName(const Json& j, std::string_view path, std::string_view key) const {
    if (!j.is_string() || j.get_ref<const std::string&>().empty() ||
        j.get_ref<const std::string&>().find('/') != std::string::npos)
      FailKey(path, key, fmt::format("expected a non-empty name without \"/\", got {}", Describe(j)));
    return j.get<std::string>();
  }

  // Hands back the same reference it was given, so the result lives only as long as the parsed
  // JSON.
  const Json& Array(const Json& j, std::string_view path, std::string_view key) const {
    if (!j.is_array()) FailKey(path, key, fmt::format("expected an array, got {}", Describe(j)));
    return j;
  }

  // Reads a single value through its codec. The reader has no sink, so an object reference would
  // be refused here. The copy into nlohmann::json is needed because codecs do not take the ordered
  // type. A context such as "component Door" is put between the object path and the key in the
  // error.
  template <typename T>
  T Read(const Json& j, std::string_view path, std::string_view key, std::string_view context = {}) const {
    T value{};
    FieldReader reader;
    if (!FieldCodec<T>::Read(nlohmann::json(j), value, reader)) {
      if (context.empty()) FailKey(path, key, reader.Error());
      throw ContentError(fmt::format("{}: object \"{}\" {} key \"{}\": {}", file_, path, context, key, reader.Error()));
    }
    return value;
  }

  // Reads the keys shared by plain objects and instances. An absent key leaves its spec member
  // untouched. Rotation stays the three numbers as written; it is not turned into a Quat here.
  void ReadObjectKeys(const Json& j, ObjectSpec& spec) const {
    const std::string& path = spec.path;
    if (j.contains("active")) spec.active = Read<bool>(j["active"], path, "active");
    if (j.contains("layer")) {
      const Json& v = j["layer"];
      // Read as a 64-bit number so that a value too large for int fails the range test instead of
      // being narrowed. 3.0 is accepted as 3, while 2.5 and -1 both get the same message, which
      // replaces the reader's own text.
      long long layer = -1;
      FieldReader reader;
      if (!FieldCodec<long long>::Read(nlohmann::json(v), layer, reader) || layer < 0 || layer >= kLayerCount)
        FailKey(path, "layer", fmt::format("expected a layer from 0 to {}, got {}", kLayerCount - 1, Describe(v)));
      spec.layer = static_cast<int>(layer);
    }
    if (j.contains("tag")) {
      spec.tag = Read<std::string>(j["tag"], path, "tag");
      if (spec.tag->empty()) FailKey(path, "tag", "expected a non-empty tag, got \"\"");
    }
    if (j.contains("position")) spec.position = Read<Vec3>(j["position"], path, "position");
    if (j.contains("rotation")) spec.rotation = Read<Vec3>(j["rotation"], path, "rotation");
    if (j.contains("scale")) spec.scale = Read<Vec3>(j["scale"], path, "scale");
  }

  // The specs store the address of the returned type, so the registry's entry has to stay valid
  // for as long as the document is used.
  const ComponentType& FindType(const Json& j, std::string_view path, std::string_view key) const {
    if (!j.is_string()) FailKey(path, key, fmt::format("expected a component type name, got {}", Describe(j)));
    const ComponentType* type = registry_.Find(j.get_ref<const std::string&>());
    if (!type) FailAt(path, fmt::format("unknown component type {}", Describe(j)));
    return *type;
  }

  // Keeps each field as its JSON value paired with its FieldInfo, in written order. The converted
  // C++ value lands in the scratch component and is dropped with it.
  std::vector<FieldValue> ReadFields(const Json& j, const ComponentType& type, std::string_view path,
                                     std::string_view context) const {
    if (!j.is_object())
      throw ContentError(fmt::format("{}: object \"{}\" {} key \"fields\": expected an object, got {}", file_, path,
                                     context, Describe(j)));
    std::vector<FieldValue> out;
    // Values are tried on a scratch component, so a parsed (and cached) document holds only
    // values that apply; references are only checked for form here and bound when built.
    std::unique_ptr<Component> scratch;
    for (const auto& [key, value] : j.items()) {
      const FieldInfo* field = type.FindField(key);
      std::string where = fmt::format("{}: object \"{}\" {} field \"{}\"", file_, path, context, key);
      if (!field)
        throw ContentError(fmt::format("{}: unknown field (fields of {}: {})", where, type.name, type.FieldNames()));
      FieldValue& fv = out.emplace_back(FieldValue{field, nlohmann::json(value)});
      // Created at the first known field and shared by the rest, so an empty "fields" object
      // creates no component.
      if (!scratch) scratch = type.create();
      // The sink accepts a reference and discards its binder. That matters because a binder refers
      // to a field inside the scratch component, which is gone when this function returns.
      FieldReader reader([](std::string, FieldReader::Binder) {});
      if (!field->read(*scratch, fv.value, reader)) throw ContentError(fmt::format("{}: {}", where, reader.Error()));
    }
    return out;
  }

  // The type is resolved before anything else because later errors name it in their context and
  // the fields are checked against it.
  ComponentSpec ParseComponent(const Json& j, const std::string& path) const {
    if (!j.is_object() || !j.contains("type"))
      FailKey(path, "components", fmt::format("expected {{\"type\": \"TypeName\", ...}}, got {}", Describe(j)));
    ComponentSpec spec;
    spec.type = &FindType(j["type"], path, "type");
    std::string context = "component " + spec.type->name;
    for (const auto& [key, value] : j.items())
      if (key != "type" && key != "enabled" && key != "fields")
        throw ContentError(fmt::format("{}: object \"{}\" {}: unknown key \"{}\"", file_, path, context, key));
    if (j.contains("enabled")) spec.enabled = Read<bool>(j["enabled"], path, "enabled", context);
    if (j.contains("fields")) spec.fields = ReadFields(j["fields"], *spec.type, path, context);
    return spec;
  }

  // An override is tied to an object by its path, stored as written; nothing here looks that
  // object up. The context grows as more is known, from override "Lid" to override "Lid" component
  // Door.
  OverrideSpec ParseOverride(const Json& j, const std::string& path) const {
    if (!j.is_object() || !j.contains("path") || !j["path"].is_string())
      FailKey(path, "overrides", fmt::format("expected {{\"path\": \"Child/Path\", ...}}, got {}", Describe(j)));
    OverrideSpec spec;
    spec.path = j["path"].get<std::string>();
    std::string context = fmt::format("override \"{}\"", spec.path);
    for (const auto& [key, value] : j.items())
      if (key != "path" && key != "active" && key != "component" && key != "enabled" && key != "fields")
        throw ContentError(fmt::format("{}: object \"{}\" {}: unknown key \"{}\"", file_, path, context, key));
    if (j.contains("active")) spec.active = Read<bool>(j["active"], path, "active", context);
    // Without a component an override can change only "active". The else branch must throw,
    // because ReadFields below dereferences spec.component.
    if (j.contains("component")) {
      spec.component = &FindType(j["component"], path, "component");
      context += " component " + spec.component->name;
    } else if (j.contains("enabled") || j.contains("fields")) {
      throw ContentError(
          fmt::format("{}: object \"{}\" {}: \"enabled\" and \"fields\" need a \"component\"", file_, path, context));
    }
    if (j.contains("enabled")) spec.enabled = Read<bool>(j["enabled"], path, "enabled", context);
    if (j.contains("fields")) spec.fields = ReadFields(j["fields"], *spec.component, path, context);
    return spec;
  }

  std::string file_;
  const ComponentRegistry& registry_;
  int nodeCount_ = 0;
};

// Applies the same byte limit as the JSON parser, so an oversized file is refused before its text
// is parsed.
std::string ReadFileText(const std::filesystem::path& file) {
  TextFileRead read = ReadTextFile(file, kContentJsonLimits.maxBytes);
  if (!read.text) throw ContentError(fmt::format("{}: {}", file.string(), read.error));
  return std::move(*read.text);
}

}  // namespace

// Here `file` serves only as the label in errors and in the document; nothing is opened. The
// parsed JSON is a temporary that lives until ParseTemplate returns, and the specs copy what they
// keep.
std::shared_ptr<TemplateDocument> ParseTemplateText(std::string_view text, std::string file, std::string name,
                                                    const ComponentRegistry& registry) {
  Parser parser(std::move(file), registry);
  return parser.ParseTemplate(parser.ParseText(text), std::move(name));
}

std::shared_ptr<SceneDocument> ParseSceneText(std::string_view text, std::string file, std::string name,
                                              const ComponentRegistry& registry) {
  Parser parser(std::move(file), registry);
  return parser.ParseScene(parser.ParseText(text), std::move(name));
}

// The text returned by ReadFileText is a temporary that outlives the call, so the string_view made
// from it stays valid during parsing.
std::shared_ptr<TemplateDocument> ParseTemplateFile(const std::filesystem::path& file, std::string name,
                                                    const ComponentRegistry& registry) {
  return ParseTemplateText(ReadFileText(file), file.string(), std::move(name), registry);
}

std::shared_ptr<SceneDocument> ParseSceneFile(const std::filesystem::path& file, std::string name,
                                              const ComponentRegistry& registry) {
  return ParseSceneText(ReadFileText(file), file.string(), std::move(name), registry);
}

}  // namespace Ember
