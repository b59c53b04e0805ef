#pragma once
// Surface looks as named content assets, content/materials/<name>.json:
//   {"color": [0.8, 0.2, 0.2], "alpha": 0.5, "transparent": true, "emission": "#FF8800"}
// Every key is optional: color defaults to white, alpha to the colour's own alpha (1), transparent
// to whether that alpha is below 1, emission to black. The file is read through the engine's
// content root (Resources), like every other document.
//
// Content errors never stop a load: a missing or unreadable file logs one line naming the file,
// who asked for it (the object and field) and the name, and the default material stands in; a
// bad value logs one line naming the file, the key and the value, and that key keeps its
// default. A name is the file's stem: one that would leave the materials folder ("..", a path
// separator) is refused the same way. Each name is resolved once per engine, so a broken
// material logs once however many renderers use it.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/runtime/Engine.h"

namespace Ember {

struct Material {
  std::string name;
  Color color = Color::White();  // alpha included
  bool transparent = false;
  Color emission = Color::Black();
  bool isDefault = false;  // the fallback, for a name that did not resolve (or no name)
};

class MaterialLibrary : public EngineModule {
 public:
  explicit MaterialLibrary(Engine& engine);

  // The material of that name, loaded on first use; the default one for an empty name or a name
  // that cannot be read. The reference stays valid for the engine's life. `requester` names who
  // asked, for the log line ("\"Tank/Body\" MeshRenderer field \"material\"").
  const Material& Get(std::string_view name, std::string_view requester = {});
  const Material& Default() const { return *default_; }
  static constexpr const char* kFolder = "materials";

 private:
  std::unique_ptr<Material> Load(std::string_view name, std::string_view requester);

  Engine& engine_;
  std::unique_ptr<Material> default_;
  std::map<std::string, std::unique_ptr<Material>, std::less<>> cache_;
};

}  // namespace Ember
