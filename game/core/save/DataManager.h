#pragma once
// The access point to the configuration and to the live saved state: the component on the object
// made from the resource "SYS Data Manager". Every other part of the game reaches configuration
// through the static accessors it inherits from ConfigService (game/core/config/), which reads
// the four assets named by its fields.
//
// The fifth accessor, PlayerData(), serves the live saved state; this module keeps that one
// object for the whole run (LivePlayerData), so it is the same whether or not the service has
// been made yet.
#include "engine/content/ComponentRegistry.h"
#include "game/core/config/ConfigService.h"

namespace Vesmark {

struct PlayerData;

class DataManager : public ConfigService {
  EMBER_COMPONENT(DataManager)
 public:
  static void Fields(Ember::FieldList<DataManager>& f) {
    f.Add("prefabCategory", &DataManager::prefabCategory);
    f.Add("factionCategory", &DataManager::factionCategory);
    f.Add("globalData", &DataManager::globalData);
    f.Add("qualityData", &DataManager::qualityData);
  }

  // The live service, made from its resource on first use; none when it cannot be made (or when
  // the resource carries some other configuration service).
  static DataManager* Instance() { return dynamic_cast<DataManager*>(ConfigService::Instance()); }

  static Vesmark::PlayerData& PlayerData();
};

}  // namespace Vesmark
