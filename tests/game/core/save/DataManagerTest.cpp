/*
 * Checks when the one DataManager comes into being and what its static accessors hand out. A test
 * builds an engine over a content folder, and the first request for the service, from the
 * DataManager side or the ConfigService side, makes it from its resource; later requests find that
 * same object. The accessors return references into the service's own assets, so writes through
 * them last and addresses can be compared. With no resource to build from, Instance() gives null
 * and the accessors serve newly made assets instead. Engine setup comes first in all tests, since
 * the service lives in its scenes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"
#include "game/core/config/EquipData.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/SaveComponents.h"
#include "tests/game/core/config/ConfigTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace Vesmark {
namespace {

class DataManagerTest : public Ember::Testing::StateFixture {
 protected:
  // Runs before the test body, so the component types are in the global registry before an engine
  // exists that could build the service from its resource.
  DataManagerTest() {
    Ember::RegisterEngineComponents(Ember::ComponentRegistry::Global());
    RegisterSaveComponents(Ember::ComponentRegistry::Global());
  }
};

TEST_F(DataManagerTest, IsMadeFromItsResourceOnceAndServesTheShippedAssets) {
  Ember::Engine engine({1, Testing::ShippedContentDir()});
  DataManager* first = DataManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetGameObject().Name(), "SYS Data Manager");
  EXPECT_EQ(DataManager::Instance(), first);
  EXPECT_EQ(first->globalData, "GlobalData");

  // What the accessors serve is what the shipped documents say.
  auto documents = Testing::ShippedDocuments();
  EXPECT_EQ(DataManager::GlobalData().initMoney, documents.globalData["initMoney"].get<int>());
  EXPECT_EQ(DataManager::GlobalData().allWeaponList.size(), documents.globalData["allWeaponList"].size());
  EXPECT_EQ(DataManager::PrefabCategory().loadTipList.size(), documents.prefabCategory["loadTipList"].size());
  EXPECT_EQ(DataManager::FactionCategory().factionDatas.size(), 2u);
  EXPECT_EQ(DataManager::QualityData().qualityInfos.size(), 4u);
  // Comparing addresses shows that the accessor hands out the instance's own asset, not a copy.
  EXPECT_EQ(&DataManager::GlobalData(), &first->Assets().globalData);
}

// Configuration code reaches the service through its configuration half; the first use from
// that side must make the one DataManager the rest of the game then finds, not a second service.
TEST_F(DataManagerTest, TheConfigurationSideMakesAndServesTheSameService) {
  Ember::Engine engine({1, Testing::ShippedContentDir()});
  // Registered() reports without making anything: it is null here although the engine is up, so
  // the service found below must come from the GetDescription() call.
  ASSERT_EQ(ConfigService::instance.Registered(), nullptr);
  EquipData equipment;
  equipment.description = "plate";
  EXPECT_EQ(equipment.GetDescription(), "plate");
  ConfigService* made = ConfigService::instance.Registered();
  ASSERT_NE(made, nullptr) << "the description's texts come from the service, made on that first use";
  EXPECT_EQ(made->GetGameObject().Name(), "SYS Data Manager");
  EXPECT_EQ(DataManager::Instance(), made);
  EXPECT_EQ(&DataManager::GlobalData(), &ConfigService::GlobalData());
  int services = 0;
  // Both scenes are searched because the service sits in one of them and a stray second one could
  // sit in the other.
  for (Ember::Scene* scene : {&engine.ActiveScene(), &engine.KeptScene()})
    for (Ember::GameObject* root : scene->RootObjects())
      if (root->GetComponent<ConfigService>()) ++services;
  EXPECT_EQ(services, 1);
}

TEST_F(DataManagerTest, SurvivesSceneLoadsAndKeepsItsAssets) {
  Ember::Engine engine({1, Testing::ShippedContentDir()});
  DataManager* service = DataManager::Instance();
  ASSERT_NE(service, nullptr);
  Vesmark::GlobalData* served = &DataManager::GlobalData();
  // The write goes through the reference, so a scene load that read the assets again would show
  // below as a changed address or a lost flag.
  served->playerImmortal = true;  // the debug switch writes it at run time
  EXPECT_TRUE(service->GetGameObject().IsKeptAcrossLoads());

  ASSERT_TRUE(engine.Scenes().LoadScene("Sample"));
  Ember::Testing::RunFrames(engine, 1);
  ASSERT_TRUE(engine.Scenes().LoadScene("Sample"));
  Ember::Testing::RunFrames(engine, 1);
  EXPECT_EQ(DataManager::Instance(), service);
  EXPECT_EQ(&DataManager::GlobalData(), served);
  EXPECT_TRUE(DataManager::GlobalData().playerImmortal);
  // The live save state is the one the save module writes, before and after the loads.
  EXPECT_EQ(&DataManager::PlayerData(), &LivePlayerData());
}

TEST_F(DataManagerTest, WithoutItsResourceTheAccessorsServeNewAssets) {
  // Declared outside the block, so the folder is still there while the engine that reads from it
  // shuts down.
  Ember::Testing::TempFolder empty;
  {
    // The capture starts before the engine, so anything logged from startup on is seen.
    Ember::LogCapture log;
    Ember::Engine engine({1, empty.Path()});
    EXPECT_EQ(DataManager::Instance(), nullptr);
    // The folder holds no documents, so these values come from the asset types' own defaults.
    EXPECT_EQ(DataManager::GlobalData().initMoney, 999999);
    EXPECT_EQ(DataManager::PrefabCategory().noMoneyTip, "金币不足");
    EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, "SYS Data Manager"));
  }
}

}  // namespace
}  // namespace Vesmark
