#pragma once
// The graphics-quality asset: one post-processing profile per quality level, in level order, and
// the level in use.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

class ConfigReader;

struct QualityData {
  enum class QualityLevelType : int { Low = 0, Medium = 1, High = 2, Ultra = 3 };

  struct QualityInfo {
    QualityLevelType level = QualityLevelType::Low;
    std::string profile;  // post-processing profile, by name
  };

  std::vector<QualityInfo> qualityInfos;
  QualityLevelType qualityLevel = QualityLevelType::Low;

  QualityLevelType QualityLevel() const { return qualityLevel; }
  // Stores the level, sets the engine's quality level to the same index and, when the scene has
  // a camera registry with a volume, gives the volume the level's profile.
  void SetQualityLevel(QualityLevelType level);
  // The entry whose level is named `quality` ("Low" ... "Ultra"); no match changes nothing.
  void SetQuality(const std::string& quality);
  // Applies the stored level again.
  void SetQuality();
};

VESMARK_ENUM_INFO(QualityData::QualityLevelType, "Low", "Medium", "High", "Ultra")

void ReadConfig(ConfigReader& r, const nlohmann::json& j, QualityData::QualityInfo& out);
void ReadConfig(ConfigReader& r, const nlohmann::json& j, QualityData& out);

}  // namespace Vesmark
