#pragma once
// The loaded scenes' object tree as JSON, for tests and designers to see what a run built:
// [{"scene": name, "objects": [{"name", "active", "activeInHierarchy", "components", "children"}]}]
// Modules add keys per object through hooks (the UI adds a label's "text").
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

namespace Ember {
class Engine;
class GameObject;
}  // namespace Ember

namespace Vesmark::App {

class SceneTreeDumper {
 public:
  // Called for every object after its built-in keys are set and before "children", so a hook's
  // keys come between them. A hook adds only the keys it knows and leaves the others alone.
  using ObjectHook = std::function<void(const Ember::GameObject& object, nlohmann::ordered_json& entry)>;

  void AddObjectHook(ObjectHook hook);

  // Every loaded scene, in the engine's order (the kept scene first).
  nlohmann::ordered_json Dump(Ember::Engine& engine) const;
  // One object and everything below it; destroyed objects and components are left out.
  nlohmann::ordered_json DumpObject(const Ember::GameObject& object) const;

 private:
  std::vector<ObjectHook> hooks_;
};

}  // namespace Vesmark::App
