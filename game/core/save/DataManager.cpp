#include "game/core/DataManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/core/save/PlayerData.h"

namespace Vesmark {

void DataManager::Awake() {
  // Problems are logged one line each; a bad value keeps the default of a new asset.
  ConfigAssetNames names{prefabCategory, factionCategory, globalData, qualityData};
  assets_ = ReadConfigAssets(LoadConfigDocuments(GetEngine().GetResources(), names));
}

ConfigAssets& DataManager::Served() {
  if (DataManager* live = Ember::Engine::Current() ? Instance() : nullptr) return live->assets_;
  // Kept for the process: references handed out stay valid whatever happens to engines.
  static ConfigAssets fallback;
  static bool told = false;
  if (!told) {
    told = true;
    Ember::Log::Errorf("DataManager: no data service (resource \"{}\"); configuration falls back to defaults",
                       kDataManagerResource);
  }
  return fallback;
}

Vesmark::PrefabCategory& DataManager::PrefabCategory() { return Served().prefabCategory; }
Vesmark::FactionCategory& DataManager::FactionCategory() { return Served().factionCategory; }
Vesmark::GlobalData& DataManager::GlobalData() { return Served().globalData; }
Vesmark::QualityData& DataManager::QualityData() { return Served().qualityData; }
Vesmark::PlayerData& DataManager::PlayerData() { return LivePlayerData(); }

}  // namespace Vesmark
