/*
 * Walks the loaded scenes depth first and builds one JSON entry for each live object. Dump starts
 * at every scene's roots and DumpObject recurses from there, running the registered hooks on each
 * entry, so a hook has to be added before the dump it should affect. Inactive objects stay in the
 * output with their flags.
 */
#include "app/SceneTreeDump.h"

#include <cassert>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"

namespace Vesmark::App {

void SceneTreeDumper::AddObjectHook(ObjectHook hook) {
  assert(hook && "an object hook must be callable");
  hooks_.push_back(std::move(hook));
}

nlohmann::ordered_json SceneTreeDumper::DumpObject(const Ember::GameObject& object) const {
  // ordered_json keeps insertion order, so the order of the assignments below is the key order in
  // the output.
  nlohmann::ordered_json entry = nlohmann::ordered_json::object();
  entry["name"] = object.Name();
  entry["active"] = object.ActiveSelf();
  entry["activeInHierarchy"] = object.ActiveInHierarchy();
  auto components = nlohmann::ordered_json::array();
  for (const auto& c : object.Components())
    if (c->IsAlive()) components.push_back(c->TypeName());
  entry["components"] = std::move(components);
  for (const auto& hook : hooks_) hook(object, entry);
  auto children = nlohmann::ordered_json::array();
  for (int i = 0; i < object.ChildCount(); ++i) {
    const Ember::GameObject* child = object.Child(i);
    // A dead child is dropped together with everything below it, because the recursion never
    // enters it.
    if (child && child->IsAlive()) children.push_back(DumpObject(*child));
  }
  entry["children"] = std::move(children);
  return entry;
}

nlohmann::ordered_json SceneTreeDumper::Dump(Ember::Engine& engine) const {
  auto scenes = nlohmann::ordered_json::array();
  for (const Ember::Scene* scene : engine.LoadedScenes()) {
    auto objects = nlohmann::ordered_json::array();
    for (const Ember::GameObject* root : scene->RootObjects())
      if (root && root->IsAlive()) objects.push_back(DumpObject(*root));
    scenes.push_back({{"scene", scene->Name()}, {"objects", std::move(objects)}});
  }
  return scenes;
}

}  // namespace Vesmark::App
