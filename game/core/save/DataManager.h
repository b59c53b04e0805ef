#pragma once
// The access point to the configuration: a component on the object made from the resource
// "SYS Data Manager", kept across scene loads, whose fields name the four assets. Every other
// part of the game reaches configuration through the static accessors below. The assets are
// read once, when the object wakes, and serve the whole run.
//
// The fifth accessor, PlayerData(), serves the live saved state; the save module keeps that one
// object for the whole run (game/core/save/), so it is the same whether or not this service has
// been made yet.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "game/core/ConfigAssets.h"
#include "game/foundation/ResourceService.h"

namespace Vesmark {

struct PlayerData;

class DataManager : public Ember::Component {
  EMBER_COMPONENT(DataManager)
 public:
  static void Fields(Ember::FieldList<DataManager>& f) {
    f.Add("prefabCategory", &DataManager::prefabCategory);
    f.Add("factionCategory", &DataManager::factionCategory);
    f.Add("globalData", &DataManager::globalData);
    f.Add("qualityData", &DataManager::qualityData);
  }

  // Asset names: content/config/<name>.json.
  std::string prefabCategory;
  std::string factionCategory;
  std::string globalData;
  std::string qualityData;

  // The live service, made from its resource on first use; none when it cannot be made.
  static DataManager* Instance() { return instance.Instance(); }

  // The assets of Instance(). Without a service (no resource, no engine) they are the defaults
  // of new assets, with one error line, so a caller never holds a dangling reference.
  static Vesmark::PrefabCategory& PrefabCategory();
  static Vesmark::FactionCategory& FactionCategory();
  static Vesmark::GlobalData& GlobalData();
  static Vesmark::QualityData& QualityData();
  static Vesmark::PlayerData& PlayerData();

  const ConfigAssets& Assets() const { return assets_; }
  ConfigAssets& Assets() { return assets_; }

  void Awake() override;

  static inline ResourceService<DataManager> instance{"Data Manager", ServiceLifetime::KeptAcrossLoads};

 private:
  static ConfigAssets& Served();

  ConfigAssets assets_;
};

}  // namespace Vesmark
