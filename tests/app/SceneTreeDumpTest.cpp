#include <gtest/gtest.h>

#include <memory>

#include "app/SceneTreeDump.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"

namespace Vesmark::App {
namespace {

class Marker : public Ember::Component {
  EMBER_COMPONENT(Marker)
};

class Beacon : public Ember::Component {
  EMBER_COMPONENT(Beacon)
};

class SceneTreeDump : public testing::Test {
 protected:
  SceneTreeDump() {
    engine_.ReplaceActiveScene(std::make_unique<Ember::Scene>("Arena"));
    Ember::GameObject* track = engine_.CreateObject("Track");
    track->AddComponent<Marker>();
    track->AddComponent<Beacon>();
    Ember::GameObject* hidden = engine_.CreateObject("Hidden", track);
    engine_.CreateObject("Leaf", hidden);
    hidden->SetActive(false);
    gone_ = engine_.CreateObject("Gone", track);
    engine_.CreateObject("Ground");
  }

  Ember::Engine engine_;
  Ember::GameObject* gone_ = nullptr;
};

TEST_F(SceneTreeDump, WritesEveryLoadedSceneWithItsObjects) {
  engine_.DestroyImmediate(gone_);
  nlohmann::ordered_json dump = SceneTreeDumper{}.Dump(engine_);
  ASSERT_TRUE(dump.is_array());
  ASSERT_EQ(dump.size(), engine_.LoadedScenes().size());
  const auto& arena = dump.back();
  EXPECT_EQ(arena, nlohmann::ordered_json::parse(R"({"scene": "Arena", "objects": [
    {"name": "Track", "active": true, "activeInHierarchy": true, "components": ["Marker", "Beacon"], "children": [
      {"name": "Hidden", "active": false, "activeInHierarchy": false, "components": [], "children": [
        {"name": "Leaf", "active": true, "activeInHierarchy": false, "components": [], "children": []}]}]},
    {"name": "Ground", "active": true, "activeInHierarchy": true, "components": [], "children": []}]})"));
  // The kept scene comes first, as the engine lists it.
  EXPECT_EQ(dump.front()["scene"], engine_.LoadedScenes().front()->Name());
}

TEST_F(SceneTreeDump, HooksAddKeysBeforeTheChildren) {
  SceneTreeDumper dumper;
  dumper.AddObjectHook([](const Ember::GameObject& object, nlohmann::ordered_json& entry) {
    if (object.Name() == "Ground") entry["text"] = "label";
  });
  nlohmann::ordered_json ground = dumper.DumpObject(*engine_.Find("Ground"));
  std::vector<std::string> keys;
  for (const auto& [key, value] : ground.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "active", "activeInHierarchy", "components", "text", "children"}));
  EXPECT_EQ(ground["text"], "label");
  EXPECT_FALSE(dumper.DumpObject(*engine_.Find("Track")).contains("text"));
}

}  // namespace
}  // namespace Vesmark::App
