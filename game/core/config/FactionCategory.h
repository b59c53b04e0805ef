#pragma once
// The factions' looks for the battle HUD's unit markers: materials of texts and bar fills and the
// HP-bar sizes of soldiers and vehicles, normal and elite.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/config/ConfigEnums.h"

namespace Vesmark {

class ConfigReader;

enum class Faction : int { Support = 0, Hostile = 1 };
VESMARK_ENUM_INFO(Faction, "Support", "Hostile")

struct FactionData {
  Faction faction = Faction::Support;
  std::string uiTextMat;  // material names
  std::string uiMat;
  // Width and height in canvas units.
  Ember::Vec2 normalHumanHpBarSize{90, 22};
  Ember::Vec2 eliteHumanHpBarSize{100, 22};
  Ember::Vec2 normalVehicleHpBarSize{110, 30};
  Ember::Vec2 eliteVehicleHpBarSize{150, 30};
};

struct FactionCategory {
  std::vector<FactionData> factionDatas;

  // The first entry of that faction, or none.
  const FactionData* operator[](Faction faction) const;
};

void ReadConfig(ConfigReader& r, const nlohmann::json& j, FactionData& out);
void ReadConfig(ConfigReader& r, const nlohmann::json& j, FactionCategory& out);

}  // namespace Vesmark
