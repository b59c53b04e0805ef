#pragma once
// The content validator: checks that the configuration assets hold together — ids match their
// positions, references between catalogues point at something, lists indexed by an enumeration
// have an entry per member, rates that form a distribution add up to 100, the campaign, challenge
// and endless modes are complete — and that the templates, scenes, sprites and sounds they name
// exist. It runs at start-up (each problem logged), in the tests, and as
// `vesmark --check-content [DIR]`.
//
// Each reference kind is looked up in its folder of the content: templates/<name>.json,
// scenes/<name>.json, sound assets audio/data/<name>.json, and a file of that name with any
// extension in sprites/, materials/ and profiles/. A folder that does not exist yet is not
// checked (the summary counts those references as unchecked). The battle's own content — level
// scenes, vehicle, projectile, effect and enemy templates, battle sounds and materials — comes
// with the battle; until kBattleContentShipped is true a missing piece of it is counted as "not
// yet present" instead of failing.
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/config/ConfigAssets.h"
#include "game/core/config/ContentProblem.h"

namespace Ember {
class Resources;
}

namespace Vesmark {

// The one switch the battle flips once its scenes and templates are in content/.
inline constexpr bool kBattleContentShipped = false;

struct ContentCheckOptions {
  bool battleContentShipped = kBattleContentShipped;
};

struct ContentCheckReport {
  std::vector<ContentProblem> problems;

  // What was checked.
  int documents = 0;
  int weapons = 0;
  int equipment = 0;
  int vehicles = 0;
  int fragments = 0;
  int supplies = 0;
  int chapters = 0;
  int levels = 0;
  int challengeAreas = 0;
  int challengeLevels = 0;
  int drawPools = 0;
  int signInWeeks = 0;
  int referencesResolved = 0;
  int referencesNotYetPresent = 0;  // battle content still to come
  int referencesUnchecked = 0;      // their folder does not exist yet

  bool Passed() const { return problems.empty(); }
  // One line: what was checked and how the references stand.
  std::string Summary() const;
};

class ContentValidator {
 public:
  explicit ContentValidator(ContentCheckOptions options = {}) : options_(options) {}

  // The content folder the resources read: the "SYS Data Manager" template, the four assets
  // its DataManager names, and everything they refer to.
  ContentCheckReport CheckContent(Ember::Resources& resources) const;

  // Documents already parsed (the tests patch them); references resolve under `contentDir`. A
  // document that is none is one problem.
  ContentCheckReport CheckDocuments(const ConfigDocuments& documents, const std::filesystem::path& contentDir) const;

  // Assets already read; adds to `report`.
  void CheckAssets(const ConfigAssets& assets, const ConfigAssetNames& names, const std::filesystem::path& contentDir,
                   ContentCheckReport& report) const;

  // The start-up check: every problem logged as one warning line; returns their number.
  static int CheckAndLog(Ember::Resources& resources);

 private:
  void Check(const ConfigDocuments& documents, const std::filesystem::path& contentDir,
             ContentCheckReport& report) const;

  ContentCheckOptions options_;
};

}  // namespace Vesmark
