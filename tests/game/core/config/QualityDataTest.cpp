/*
 * Checks that choosing a quality level reaches both the engine's QualitySettings and the profile
 * of the scene's post-process volume. The volume is reached through a CameraManager, so a test
 * calls SceneWithVolume() first if it expects a profile to change. Without one, the level still
 * changes.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Engine.h"
#include "game/core/config/QualityData.h"
#include "game/foundation/device/CameraManager.h"
#include "game/foundation/device/PostProcessVolume.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark {
namespace {

using Level = QualityData::QualityLevelType;

class QualityDataTest : public Ember::Testing::EngineFixture {
 protected:
  QualityData quality;

  QualityDataTest() {
    // The entries are added from Low to Ultra because the numeric value of the level is the index
    // into qualityInfos.
    for (auto [level, profile] : {std::pair{Level::Low, "PP Low"},
                                  {Level::Medium, "PP Medium"},
                                  {Level::High, "PP High"},
                                  {Level::Ultra, "PP Ultra"}})
      quality.qualityInfos.push_back({level, profile});
    quality.qualityLevel = Level::Medium;
  }
  PostProcessVolume* SceneWithVolume() {
    Ember::GameObject* cameras = engine.CreateObject("Cameras");
    auto* volume = cameras->AddComponent<PostProcessVolume>();
    cameras->AddComponent<CameraManager>()->postProcessVolume = volume;
    return volume;
  }
  int EngineLevel() { return engine.GetModule<Ember::QualitySettings>().Level(); }
};

TEST_F(QualityDataTest, ALevelByNameSetsTheEngineLevelAndTheVolumesProfile) {
  PostProcessVolume* volume = SceneWithVolume();
  quality.SetQuality("High");
  EXPECT_EQ(quality.QualityLevel(), Level::High);
  EXPECT_EQ(EngineLevel(), 2);
  EXPECT_EQ(volume->profile, "PP High");

  // An unknown name is ignored: neither the stored level nor the profile moves.
  quality.SetQuality("Best");  // no such level
  EXPECT_EQ(quality.QualityLevel(), Level::High);
  EXPECT_EQ(volume->profile, "PP High");

  // The profile is altered behind the settings' back, so only a real second application of the
  // unchanged level can restore it.
  volume->profile = "changed elsewhere";
  quality.SetQuality();
  EXPECT_EQ(volume->profile, "PP High") << "the stored level is applied again";
}

TEST_F(QualityDataTest, WithoutACameraRegistryOnlyTheLevelChanges) {
  quality.SetQualityLevel(Level::Low);
  EXPECT_EQ(quality.QualityLevel(), Level::Low);
  EXPECT_EQ(EngineLevel(), 0);
}

TEST_F(QualityDataTest, ALevelWithoutAnEntryKeepsTheProfileAndSaysSo) {
  PostProcessVolume* volume = SceneWithVolume();
  volume->profile = "PP Authored";
  // Only the entries 0 and 1 remain, so Ultra, which is 3, has no profile. The engine level is
  // still set, and the volume keeps the profile it had.
  quality.qualityInfos.resize(2);
  Ember::LogCapture log;
  quality.SetQualityLevel(Level::Ultra);
  EXPECT_EQ(EngineLevel(), 3);
  EXPECT_EQ(volume->profile, "PP Authored");
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, "qualityInfos has no entry 3"));
}

}  // namespace
}  // namespace Vesmark
