#pragma once
// The four configuration assets that DataManager serves, how they are named and how they are
// read. An asset named "GlobalData" is the document content/config/GlobalData.json.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/config/ConfigReader.h"
#include "game/core/config/FactionCategory.h"
#include "game/core/config/GlobalData.h"
#include "game/core/config/PrefabCategory.h"
#include "game/core/config/QualityData.h"

namespace Ember {
class Resources;
}

namespace Vesmark {

// The names of the four assets, as the DataManager component's fields hold them.
struct ConfigAssetNames {
  std::string prefabCategory;
  std::string factionCategory;
  std::string globalData;
  std::string qualityData;
};

struct ConfigAssets {
  PrefabCategory prefabCategory;
  FactionCategory factionCategory;
  GlobalData globalData;
  QualityData qualityData;
};

// The parsed documents of the four assets; a document is none when its file is missing or is
// not JSON.
struct ConfigDocuments {
  ConfigAssetNames names;
  std::shared_ptr<const nlohmann::json> prefabCategory;
  std::shared_ptr<const nlohmann::json> factionCategory;
  std::shared_ptr<const nlohmann::json> globalData;
  std::shared_ptr<const nlohmann::json> qualityData;
};

// "config/<name>.json", relative to the content folder.
std::string ConfigAssetPath(std::string_view assetName);

// The resource that makes the data service, and the component on it that names the assets.
inline constexpr std::string_view kDataManagerResource = "SYS Data Manager";
std::string DataManagerTemplatePath();  // "templates/SYS Data Manager.json"

// Reads each named document through the engine's content path. A missing or broken file is
// one problem; without a sink problems are logged.
ConfigDocuments LoadConfigDocuments(Ember::Resources& resources, const ConfigAssetNames& names,
                                    const ConfigReader::ProblemSink& sink = {});

// Each document read into its asset; an absent document leaves the asset as a new one.
ConfigAssets ReadConfigAssets(const ConfigDocuments& documents, const ConfigReader::ProblemSink& sink = {});

// The asset names written on the DataManager component of the "SYS Data Manager" template;
// none (with a problem) when the template or the component is missing.
std::optional<ConfigAssetNames> ReadDataManagerTemplate(Ember::Resources& resources,
                                                        const ConfigReader::ProblemSink& sink = {});

void ReadConfig(ConfigReader& r, const nlohmann::json& j, ConfigAssetNames& out);

}  // namespace Vesmark
