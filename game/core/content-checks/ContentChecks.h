#pragma once
// Inside the content validator: the context every group of checks reports to, and the groups.
// Not for use outside ContentValidator.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/config/ConfigAssets.h"
#include "game/core/content-checks/ContentValidator.h"

namespace Ember {
class Engine;
}

namespace Vesmark::ContentChecks {

enum class RefKind { Template, Scene, Sprite, Sound, Material, Profile };

// Whether a reference belongs to the battle's content and whether it may be empty.
enum class RefScope { Battle, Shared };
enum class RefNeed { Required, Optional };

// Value texts for problems: numbers as the game prints them, texts quoted, members by name.
std::string Show(int value);
std::string Show(float value);
std::string Show(const std::string& text);
template <NamedEnum E>
std::string Show(E value) {
  std::string_view name = EnumName(value);
  return name.empty() ? Show(ToInt(value)) : std::string(name);
}
std::string Entries(std::size_t count);  // "3 entries"

// Looks named templates, scenes, sprites, sounds, materials and profiles up in their folders of
// the content, counting each in the report or reporting it missing.
class References {
 public:
  References(std::filesystem::path contentDir, const ContentCheckOptions& options, ContentCheckReport& report)
      : contentDir_(std::move(contentDir)), options_(options), report_(report) {}

  void Check(const std::string& file, const std::string& field, const std::string& name, RefKind kind, RefScope scope,
             RefNeed need);

 private:
  bool FolderExists(RefKind kind);
  bool Resolves(RefKind kind, const std::string& name);

  std::filesystem::path contentDir_;
  ContentCheckOptions options_;
  ContentCheckReport& report_;
  std::map<RefKind, bool> folderExists_;
  std::map<RefKind, std::set<std::string>> stems_;  // names present in the folders matched by stem
};

class Context {
 public:
  Context(const ConfigAssets& assets, const ConfigAssetNames& names, std::filesystem::path contentDir,
          const ContentCheckOptions& options, ContentCheckReport& report);

  const ConfigAssets& assets;
  const GlobalData& global;
  const PrefabCategory& catalogue;
  const std::string globalFile;
  const std::string catalogueFile;
  const std::string factionFile;
  const std::string qualityFile;
  ContentCheckReport& report;

  void Problem(const std::string& file, std::string field, std::string value, std::string message);
  void Global(std::string field, std::string value, std::string message) {
    Problem(globalFile, std::move(field), std::move(value), std::move(message));
  }

  // A named template, scene, sprite, sound, material or profile.
  void Reference(const std::string& file, const std::string& field, const std::string& name, RefKind kind,
                 RefScope scope, RefNeed need) {
    references_.Check(file, field, name, kind, scope, need);
  }

  // A list that holds one entry per member of an enumeration (or `expected` entries).
  template <typename T>
  bool ExactCount(const std::string& file, const std::string& field, const std::vector<T>& list, std::size_t expected,
                  std::string_view per) {
    if (list.size() == expected) return true;
    Problem(file, field, Entries(list.size()), fmt::format("needs exactly {} ({})", expected, per));
    return false;
  }

 private:
  References references_;
};

// A field of the global configuration the designer must set: a new asset's default for it is a
// stand-in that the game would silently play on (a test amount of gold, no version, no layers).
struct RequiredField {
  std::string_view key;
  std::string_view why;  // what the new asset's default would do
};
const std::vector<RequiredField>& RequiredGlobalFields();
// Whether a field path ("initMoney", "falloffCurve.keys[0]") lies in a required field.
bool IsRequiredGlobalField(std::string_view fieldPath);
// Each required field the document leaves out is a problem the game cannot start with.
void CheckRequiredGlobalFields(const nlohmann::json& document, const std::string& file, ContentCheckReport& report);

// Every scene and template document, loaded as the scene manager and the resources would load it
// into `engine` and destroyed again; a document the loader refuses stops the start. Files already
// named by a problem are not reported twice.
// The sprites their images name are looked up too (`options` says whether the battle shipped).
void CheckSceneAndTemplateDocuments(Ember::Engine& engine, const ContentCheckOptions& options,
                                    ContentCheckReport& report);

void CheckItems(Context& c);      // weapons, equipment, vehicles, fragments, supplies, limits
void CheckCampaign(Context& c);   // chapters, challenge areas, the endless mode and its bonuses
void CheckShop(Context& c);       // draw pools, daily and coin shop, prices, sign-in, chapter bonuses
void CheckCatalogue(Context& c);  // the catalogue's lists and texts, factions, quality levels

}  // namespace Vesmark::ContentChecks
