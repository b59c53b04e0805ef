#pragma once
// The content validator: checks that the configuration assets hold together — ids match their
// positions, references between catalogues point at something, lists indexed by an enumeration
// have an entry per member, rates that form a distribution add up to 100, the campaign, challenge
// and endless modes are complete — and that the templates, scenes, sprites and sounds they name
// exist. It also loads every scene and template document as the game's loaders would, into an
// engine that never runs a frame, and holds the global configuration to the fields a designer
// must set. It runs at start-up, in the tests, and as `vesmark --check-content [DIR]`.
//
// Some problems mean the game cannot start: content it cannot read (the configuration folder, a
// configuration document or the "SYS Data Manager" template missing, empty, broken or past the
// content limits; a scene or template the loader refuses) and a field the designer must set that
// is left out or unreadable. Running on the defaults of a new asset instead would reset every
// returning player (a new asset's versionId is ""), so the start is refused on them; the other
// problems are logged and the game plays on.
//
// Each reference kind is looked up in its folder of the content: templates/<name>.json,
// scenes/<name>.json, sound assets audio/data/<name>.json, and a file of that name with any
// extension in sprites/, materials/ and profiles/; the sprites of every image in the scenes and
// templates are looked up too. A folder that does not exist yet is not checked (the summary
// counts those references as unchecked), but a missing sprites/ is one problem: the menus ship
// their pictures. The battle's own content — level
// scenes, vehicle, projectile, effect and enemy templates, battle sounds and materials — comes
// with the battle; until kBattleContentShipped is true a missing piece of it is counted as "not
// yet present" instead of failing.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/config/ConfigAssets.h"
#include "game/core/config/ContentProblem.h"

namespace Ember {
class Engine;
}

namespace Vesmark {

// The one switch the battle flips once its scenes and templates are in content/.
inline constexpr bool kBattleContentShipped = false;

struct ContentCheckOptions {
  bool battleContentShipped = kBattleContentShipped;
};

struct ContentCheckReport {
  // Every problem found; those the game cannot start with come first (startProblemCount of them).
  std::vector<ContentProblem> problems;
  std::size_t startProblemCount = 0;

  // What was checked.
  int documents = 0;
  int scenes = 0;
  int templates = 0;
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
  bool CanStart() const { return startProblemCount == 0; }
  std::span<const ContentProblem> StartProblems() const { return {problems.data(), startProblemCount}; }
  std::span<const ContentProblem> OtherProblems() const {
    return {problems.data() + startProblemCount, problems.size() - startProblemCount};
  }
  void AddStartProblem(ContentProblem problem);
  // Whether a problem already names the file (relative to the content folder).
  bool Names(std::string_view file) const;
  // One line: what was checked and how the references stand.
  std::string Summary() const;
};

class ContentValidator {
 public:
  explicit ContentValidator(ContentCheckOptions options = {}) : options_(options) {}

  // The content folder the engine reads: the "SYS Data Manager" template, the four assets its
  // DataManager names and everything they refer to, and every scene and template document. The
  // documents are built into `engine` and destroyed again: give it an engine of its own.
  ContentCheckReport CheckContent(Ember::Engine& engine) const;

  // Documents already parsed (the tests patch them); references resolve under `contentDir`. A
  // document that is none is one problem.
  ContentCheckReport CheckDocuments(const ConfigDocuments& documents, const std::filesystem::path& contentDir) const;

  // Assets already read; adds to `report`.
  void CheckAssets(const ConfigAssets& assets, const ConfigAssetNames& names, const std::filesystem::path& contentDir,
                   ContentCheckReport& report) const;

  // The start-up check, in an engine of its own: each problem the game cannot start with is
  // logged as one error line ("cannot start: config/GlobalData.json: the file is missing"), each
  // other problem as one warning line. Returns whether the game may start.
  static bool CheckAtStart(Ember::Engine& engine);

 private:
  void Check(const ConfigDocuments& documents, const std::filesystem::path& contentDir,
             ContentCheckReport& report) const;

  ContentCheckOptions options_;
};

}  // namespace Vesmark
