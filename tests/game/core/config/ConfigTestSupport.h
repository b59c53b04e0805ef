#pragma once
// The shipped configuration as documents the tests can patch, and a reader that collects the
// problems it finds.
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/config/ConfigAssets.h"
#include "game/core/config/ConfigReader.h"

namespace Vesmark::Testing {

inline std::filesystem::path ShippedContentDir() { return VESMARK_CONTENT_DIR; }

inline nlohmann::json ReadJsonFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

inline ConfigAssetNames ShippedAssetNames() {
  return {"PrefabCategory", "FactionCategory", "GlobalData", "QualityData"};
}

// The shipped documents, parsed fresh, so a test may change them freely.
struct ShippedDocuments {
  nlohmann::json prefabCategory = ReadJsonFile(ShippedContentDir() / "config/PrefabCategory.json");
  nlohmann::json factionCategory = ReadJsonFile(ShippedContentDir() / "config/FactionCategory.json");
  nlohmann::json globalData = ReadJsonFile(ShippedContentDir() / "config/GlobalData.json");
  nlohmann::json qualityData = ReadJsonFile(ShippedContentDir() / "config/QualityData.json");

  ConfigDocuments Documents() const {
    ConfigDocuments documents;
    documents.names = ShippedAssetNames();
    documents.prefabCategory = std::make_shared<const nlohmann::json>(prefabCategory);
    documents.factionCategory = std::make_shared<const nlohmann::json>(factionCategory);
    documents.globalData = std::make_shared<const nlohmann::json>(globalData);
    documents.qualityData = std::make_shared<const nlohmann::json>(qualityData);
    return documents;
  }
};

// Reads one record from `document` as if it were the file `file`, collecting its problems.
template <typename T>
T ReadRecord(const nlohmann::json& document, std::vector<ContentProblem>& problems,
             const std::string& file = "config/Test.json") {
  T record;
  ConfigReader reader(file, [&problems](ContentProblem p) { problems.push_back(std::move(p)); });
  reader.ReadDocument(document, record);
  return record;
}

}  // namespace Vesmark::Testing
