// The pool service: made from its template on first use, the same service while its scene lasts,
// gone with that scene, and made afresh in the next one.
#include <gtest/gtest.h>

#include <memory>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"
#include "engine/pool/ObjectPool.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/base/FoundationComponents.h"
#include "game/foundation/base/PoolManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempContent.h"

namespace Vesmark {
namespace {

// The content folder is made before the engine and removed after it.
class PoolManagerTest : protected Ember::Testing::OwnContent, public Ember::Testing::EngineFixture {
 protected:
  // The component types are registered before any service is made, because the templates name them
  // by text. The templates are written here, after the engine exists, which works because they are
  // only needed when a test first uses the service or spawns something.
  PoolManagerTest() : EngineFixture({.contentDir = content.Path()}) {
    Ember::RegisterEngineComponents(Ember::ComponentRegistry::Global());
    RegisterFoundationComponents(Ember::ComponentRegistry::Global());
    content.WriteTemplate("Spark", R"({"name": "Spark"})");
    content.WriteTemplate("SYS Pool Manager", kServiceTemplate);
  }

  // Gives the engine a new, empty scene in place of the active one, which ends whatever belonged
  // to the old scene and was not kept.
  void ReplaceScene(const char* name) { engine.ReplaceActiveScene(std::make_unique<Ember::Scene>(name)); }

  // The object's name matches the template name on purpose: the tests find the service in the
  // scene under it.
  static constexpr const char* kServiceTemplate =
      R"({"name": "SYS Pool Manager", "components": [{"type": "PoolManager"}, {"type": "ObjectPool"}]})";
};

TEST_F(PoolManagerTest, FirstUseMakesTheServiceThatSpawnsAndTakesBackEverything) {
  // Registered only looks and Instance creates, so this has to come before the first Instance call
  // to see that nothing exists yet.
  EXPECT_EQ(PoolManager::Registered(), nullptr);
  PoolManager* pools = PoolManager::Instance();
  ASSERT_NE(pools, nullptr);
  EXPECT_EQ(PoolManager::Instance(), pools);
  EXPECT_EQ(engine.ActiveScene().Find("SYS Pool Manager"), &pools->GetGameObject());
  // The service belongs to its scene, which is why the next test finds it gone after a scene
  // change.
  EXPECT_FALSE(pools->GetGameObject().IsKeptAcrossLoads());
  ASSERT_NE(pools->Pool(), nullptr);
  EXPECT_EQ(pools->Pool(), pools->GetGameObject().GetComponent<Ember::ObjectPool>()) << "the template's own pool";

  Ember::GameObject* spark = pools->Spawn("Spark", {1, 2, 3}, Ember::Quat::Identity());
  ASSERT_NE(spark, nullptr);
  EXPECT_TRUE(pools->Owns(spark));
  pools->Despawn(spark);
  // A despawned object is only switched off, not destroyed, so the pointer can be compared with
  // the next spawn.
  EXPECT_FALSE(spark->ActiveSelf());
  EXPECT_EQ(pools->Spawn("Spark", &pools->GetGameObject()), spark) << "reused, not made again";
  pools->Despawn(spark, 0.1f);
  // The delayed return takes 0.1 s of game time, so frames have to pass before the object counts
  // as idle.
  Frames(10);
  EXPECT_EQ(pools->Pool()->IdleCount("Spark"), 1);
}

TEST_F(PoolManagerTest, AServiceMadeInOneSceneIsGoneWithItAndTheNextUseMakesOneInTheNext) {
  // Held through Ref, which turns empty when its object is destroyed; a raw pointer could not be
  // tested safely after the scene change.
  Ember::Ref<PoolManager> first = PoolManager::Instance();
  ASSERT_TRUE(first);
  Ember::Ref<Ember::GameObject> idle = first->Spawn("Spark", {}, Ember::Quat::Identity());
  Ember::Ref<Ember::GameObject> live = first->Spawn("Spark", {}, Ember::Quat::Identity());
  // Spawned under an object that outlives the scene, as a reward icon under a kept page.
  Ember::GameObject* keptPage = engine.CreateObject("Kept Page");
  engine.KeepAcrossLoads(keptPage);
  Ember::Ref<Ember::GameObject> onPage = first->Spawn("Spark", keptPage);
  // One object is now idle in the pool and one is still in use, so the scene change is tested for
  // both.
  first->Despawn(idle.Get());
  ASSERT_EQ(first->Pool()->IdleCount("Spark"), 1);

  ReplaceScene("Level");
  Frames(1);
  EXPECT_FALSE(first) << "released with its scene";
  EXPECT_FALSE(idle);
  EXPECT_FALSE(live);
  EXPECT_EQ(PoolManager::Registered(), nullptr);

  PoolManager* second = PoolManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(engine.ActiveScene().Name(), "Level");
  EXPECT_EQ(engine.ActiveScene().Find("SYS Pool Manager"), &second->GetGameObject());
  // Zero although the old pool had one idle Spark: the new pool must not hold pointers to objects
  // that went with the old scene.
  EXPECT_EQ(second->Pool()->IdleCount("Spark"), 0) << "a new pool, nothing carried over";

  // What the old service left on the kept page is a stranger to the new one: destroyed, not kept.
  ASSERT_TRUE(onPage);
  EXPECT_FALSE(second->Owns(onPage.Get()));
  // Started just before the call, so the messages counted below come from this Despawn and the
  // frame after it.
  Ember::LogCapture log;
  second->Despawn(onPage.Get());
  Frames(1);
  EXPECT_FALSE(onPage);
  EXPECT_EQ(second->Pool()->IdleCount("Spark"), 0);
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Info, "is not one of its objects"));
  // An object left over from an earlier scene is an expected case, so it is reported as
  // information and not as a warning.
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning), 0);
}

// Does not use the fixture above, because its service template already has a pool. The content
// folder is declared before the engine, so it is destroyed after it.
TEST(PoolManagerTemplate, WithoutAPoolTheServiceAddsOne) {
  Ember::RegisterEngineComponents(Ember::ComponentRegistry::Global());
  RegisterFoundationComponents(Ember::ComponentRegistry::Global());
  Ember::Testing::TempContent content;
  content.WriteTemplate("SYS Pool Manager", R"({"name": "SYS Pool Manager", "components": [{"type": "PoolManager"}]})");
  content.WriteTemplate("Spark", R"({"name": "Spark"})");
  Ember::Engine engine{Ember::EngineOptions{.contentDir = content.Path()}};
  PoolManager* pools = PoolManager::Instance();
  ASSERT_NE(pools, nullptr);
  ASSERT_NE(pools->Pool(), nullptr);
  // Spawning shows that the added pool is ready for use at once and not merely present.
  EXPECT_NE(pools->Spawn("Spark", {}, Ember::Quat::Identity()), nullptr);
}

}  // namespace
}  // namespace Vesmark
