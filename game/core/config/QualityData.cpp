/*
 * Applies a graphics-quality level to the engine's settings and to the post-process volume of the
 * camera registry. Both SetQuality overloads end in SetQualityLevel, the one place that stores the
 * level. The level's number is also the position read in qualityInfos, so that list must stay in
 * level order.
 */
#include "game/core/config/QualityData.h"

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/device/CameraManager.h"
#include "game/foundation/device/PostProcessVolume.h"

namespace Vesmark {

void QualityData::SetQualityLevel(QualityLevelType level) {
  qualityLevel = level;
  const int index = static_cast<int>(level);
  if (Ember::Engine* engine = Ember::Engine::Current()) engine->GetModule<Ember::QualitySettings>().SetLevel(index);

  // The level is already stored and, with an engine running, passed on, so the returns below skip
  // only the profile.
  CameraManager* cameras = CameraManager::Instance();
  PostProcessVolume* volume = cameras ? cameras->postProcessVolume.Get() : nullptr;
  if (!volume) return;  // no camera registry or no volume in this scene: nothing to give a profile
  if (index < 0 || index >= static_cast<int>(qualityInfos.size())) {
    Ember::Log::Errorf("config/QualityData.json: qualityInfos has no entry {} for the level {}; the profile stays",
                       index, EnumInfo<QualityLevelType>::members[static_cast<std::size_t>(index)]);
    return;
  }
  volume->profile = qualityInfos[static_cast<std::size_t>(index)].profile;
}

void QualityData::SetQuality(const std::string& quality) {
  for (const QualityInfo& info : qualityInfos) {
    if (EnumInfo<QualityLevelType>::members[static_cast<std::size_t>(info.level)] == quality) {
      SetQualityLevel(info.level);
      return;
    }
  }
}

void QualityData::SetQuality() { SetQualityLevel(qualityLevel); }

}  // namespace Vesmark
