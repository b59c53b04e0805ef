/*
 * Builds a small object tree in a scene and checks the JSON that a dumper makes of it, for all
 * loaded scenes at once and for a single object. The fixture prepares the same tree for each test,
 * with one object that a test can destroy. ordered_json keeps keys in the order they were added,
 * so the comparisons cover key order as well as values.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/SceneTreeDump.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark::App {
namespace {

// Carries no data. Two such types are enough to show that component names are listed in the order
// they were added.
class Marker : public Ember::Component {
  EMBER_COMPONENT(Marker)
};

class Beacon : public Ember::Component {
  EMBER_COMPONENT(Beacon)
};

class SceneTreeDump : public Ember::Testing::EngineFixture {
 protected:
  SceneTreeDump() {
    engine.ReplaceActiveScene(std::make_unique<Ember::Scene>("Arena"));
    Ember::GameObject* track = engine.CreateObject("Track");
    track->AddComponent<Marker>();
    track->AddComponent<Beacon>();
    Ember::GameObject* hidden = engine.CreateObject("Hidden", track);
    engine.CreateObject("Leaf", hidden);
    // Leaf stays active itself but not in the hierarchy, so the dump has to tell the two flags
    // apart.
    hidden->SetActive(false);
    gone_ = engine.CreateObject("Gone", track);
    engine.CreateObject("Ground");
  }

  Ember::GameObject* gone_ = nullptr;
};

TEST_F(SceneTreeDump, WritesEveryLoadedSceneWithItsObjects) {
  // Destroys the object at once, without a frame having to run, so the dump must no longer contain
  // it.
  engine.DestroyImmediate(gone_);
  nlohmann::ordered_json dump = SceneTreeDumper{}.Dump(engine);
  ASSERT_TRUE(dump.is_array());
  ASSERT_EQ(dump.size(), engine.LoadedScenes().size());
  // The active scene comes last, after the one the engine keeps loaded.
  const auto& arena = dump.back();
  EXPECT_EQ(arena, nlohmann::ordered_json::parse(R"({"scene": "Arena", "objects": [
    {"name": "Track", "active": true, "activeInHierarchy": true, "components": ["Marker", "Beacon"], "children": [
      {"name": "Hidden", "active": false, "activeInHierarchy": false, "components": [], "children": [
        {"name": "Leaf", "active": true, "activeInHierarchy": false, "components": [], "children": []}]}]},
    {"name": "Ground", "active": true, "activeInHierarchy": true, "components": [], "children": []}]})"));
  // The kept scene comes first, as the engine lists it.
  EXPECT_EQ(dump.front()["scene"], engine.LoadedScenes().front()->Name());
}

TEST_F(SceneTreeDump, HooksAddKeysBeforeTheChildren) {
  SceneTreeDumper dumper;
  // The hook gets each entry once name, flags and components are in it but before the children, so
  // its key lands between the two.
  dumper.AddObjectHook([](const Ember::GameObject& object, nlohmann::ordered_json& entry) {
    if (object.Name() == "Ground") entry["text"] = "label";
  });
  nlohmann::ordered_json ground = dumper.DumpObject(*engine.Find("Ground"));
  std::vector<std::string> keys;
  for (const auto& [key, value] : ground.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "active", "activeInHierarchy", "components", "text", "children"}));
  EXPECT_EQ(ground["text"], "label");
  // The hook adds its key only to the object it picks, and other entries stay without it.
  EXPECT_FALSE(dumper.DumpObject(*engine.Find("Track")).contains("text"));
}

}  // namespace
}  // namespace Vesmark::App
