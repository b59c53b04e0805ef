#include "game/core/config/ConfigService.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace Vesmark {

void ConfigService::Awake() {
  // Problems are logged one line each; a bad value keeps the default of a new asset.
  ConfigAssetNames names{prefabCategory, factionCategory, globalData, qualityData};
  ConfigDocuments documents = LoadConfigDocuments(GetEngine().GetResources(), names);
  documentsRead_ =
      documents.prefabCategory && documents.factionCategory && documents.globalData && documents.qualityData;
  assets_ = ReadConfigAssets(documents);
}

bool ConfigService::AssetsRead() {
  ConfigService* live = Ember::Engine::Current() ? Instance() : nullptr;
  return live && live->documentsRead_;
}

ConfigAssets& ConfigService::Served() {
  if (ConfigService* live = Ember::Engine::Current() ? Instance() : nullptr) return live->assets_;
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

Vesmark::PrefabCategory& ConfigService::PrefabCategory() { return Served().prefabCategory; }
Vesmark::FactionCategory& ConfigService::FactionCategory() { return Served().factionCategory; }
Vesmark::GlobalData& ConfigService::GlobalData() { return Served().globalData; }
Vesmark::QualityData& ConfigService::QualityData() { return Served().qualityData; }

}  // namespace Vesmark
