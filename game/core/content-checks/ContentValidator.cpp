/*
 * Runs the content checks and gathers what they find in one ContentCheckReport. CheckContent reads
 * the configuration through the engine's resources and CheckDocuments takes documents already
 * parsed; both go through Check, which turns the documents into assets and hands them to
 * CheckAssets and its four groups of checks. The groups write through a shared Context, whose
 * References looks named files up in the content folders. Problems that stop the start stand in
 * front of the others in the same list, so they must be added with AddStartProblem, while the rest
 * are appended. CheckAtStart logs the two parts at different levels and answers whether the game
 * may start.
 */
#include "game/core/content-checks/ContentValidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <system_error>

#include "engine/content/FieldCodec.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/core/content-checks/ContentChecks.h"
#include "game/foundation/base/NumberText.h"

namespace Vesmark {

namespace ContentChecks {

std::string Show(int value) { return NumberText::General(value); }
std::string Show(float value) { return NumberText::General(value); }
std::string Show(const std::string& text) { return Ember::DescribeJson(nlohmann::json(text)); }
// A count of 1 takes the singular; 0 reads "0 entries", which is the value text of an empty list.
std::string Entries(std::size_t count) { return fmt::format("{} {}", count, count == 1 ? "entry" : "entries"); }

namespace {

const char* FolderOf(RefKind kind) {
  switch (kind) {
    case RefKind::Template:
      return "templates";
    case RefKind::Scene:
      return "scenes";
    case RefKind::Sprite:
      return "sprites";
    case RefKind::Sound:
      return "audio/data";  // sound assets (clips with their volume, pitch and mixer group)
    case RefKind::Material:
      return "materials";
    case RefKind::Profile:
      return "profiles";
  }
  // Reached only by a value outside the enumeration; the switch has no default, so a compiler can
  // warn when a new kind lacks a case.
  return "";
}

const char* NameOf(RefKind kind) {
  switch (kind) {
    case RefKind::Template:
      return "template";
    case RefKind::Scene:
      return "scene";
    case RefKind::Sprite:
      return "sprite";
    case RefKind::Sound:
      return "sound";
    case RefKind::Material:
      return "material";
    case RefKind::Profile:
      return "profile";
  }
  return "";
}

}  // namespace

// The context keeps references to the assets and the report, so both must outlive it. The four
// file paths are worked out once here and serve as the file of each problem.
Context::Context(const ConfigAssets& assets_, const ConfigAssetNames& names, std::filesystem::path contentDir,
                 const ContentCheckOptions& options, ContentCheckReport& report_)
    : assets(assets_),
      global(assets_.globalData),
      catalogue(assets_.prefabCategory),
      globalFile(ConfigAssetPath(names.globalData)),
      catalogueFile(ConfigAssetPath(names.prefabCategory)),
      factionFile(ConfigAssetPath(names.factionCategory)),
      qualityFile(ConfigAssetPath(names.qualityData)),
      report(report_),
      references_(std::move(contentDir), options, report_) {}

// Appends behind the start problems, so a problem reported this way is logged as a warning and
// does not stop the start.
void Context::Problem(const std::string& file, std::string field, std::string value, std::string message) {
  report.problems.push_back({file, std::move(field), std::move(value), std::move(message)});
}

// The answer is remembered per kind for the life of this object, so the disk is asked once however
// many names are checked. With the error_code a failed query counts as a missing folder instead of
// throwing.
bool References::FolderExists(RefKind kind) {
  auto it = folderExists_.find(kind);
  if (it != folderExists_.end()) return it->second;
  std::error_code ec;
  bool exists = std::filesystem::is_directory(contentDir_ / FolderOf(kind), ec);
  folderExists_[kind] = exists;
  return exists;
}

bool References::Resolves(RefKind kind, const std::string& name) {
  std::error_code ec;
  std::filesystem::path folder = contentDir_ / FolderOf(kind);
  // These three kinds are always JSON files, so the full file name is known and one file test
  // settles it.
  if (kind == RefKind::Template || kind == RefKind::Scene || kind == RefKind::Sound)
    return std::filesystem::is_regular_file(folder / (name + ".json"), ec);
  // The other kinds may have any extension, so the folder is listed once, on the first lookup, and
  // its names are kept without extension: "ICON Lock.png" answers for "ICON Lock". Subfolders are
  // not searched. If the folder cannot be opened, the set stays empty and no name resolves.
  auto [it, fresh] = stems_.try_emplace(kind);
  if (fresh) {
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
      if (entry.is_regular_file(ec)) it->second.insert(entry.path().stem().string());
  }
  return it->second.contains(name);
}

void References::Check(const std::string& file, const std::string& field, const std::string& name, RefKind kind,
                       RefScope scope, RefNeed need) {
  // The tests run from the cheapest to the final verdict, and each call raises at most one counter
  // or adds one problem. An empty name never reaches the disk: it is a problem if required and is
  // otherwise passed over without being counted.
  if (name.empty()) {
    if (need == RefNeed::Required)
      report_.problems.push_back({file, field, "\"\"", fmt::format("names no {}", NameOf(kind))});
    return;
  }
  // Must come before the lookup: in a missing folder each name would fail and be reported one by
  // one.
  if (!FolderExists(kind)) {
    ++report_.referencesUnchecked;
    return;
  }
  if (Resolves(kind, name)) {
    ++report_.referencesResolved;
    return;
  }
  // Asked only after the lookup failed, so battle content that is already there still counts as
  // resolved.
  if (scope == RefScope::Battle && !options_.battleContentShipped) {
    ++report_.referencesNotYetPresent;
    return;
  }
  report_.problems.push_back({file, field, Show(name), fmt::format("no such {} in {}/", NameOf(kind), FolderOf(kind))});
}

}  // namespace ContentChecks

void ContentCheckReport::AddStartProblem(ContentProblem problem) {
  // Inserting at the count keeps the start problems together, in the order they were found. With 2
  // start problems and 3 others, the new one lands at index 2 and the others move to 3 to 5.
  // StartProblems and OtherProblems split the list at this count, so it must rise with each
  // insertion.
  problems.insert(problems.begin() + static_cast<std::ptrdiff_t>(startProblemCount), std::move(problem));
  ++startProblemCount;
}

bool ContentCheckReport::Names(std::string_view file) const {
  // Compares the whole text, so the caller must write the path as the problems do, for example
  // "scenes/Menu.json".
  return std::any_of(problems.begin(), problems.end(), [&](const ContentProblem& p) { return p.file == file; });
}

std::string ContentCheckReport::Summary() const {
  // The arguments fill the placeholders by position, so a new counter must be put at the same
  // place in both. The last number includes the start problems.
  return fmt::format(
      "{} documents, {} scenes, {} templates, {} weapons, {} equipment, {} vehicles, {} fragments, {} supplies, "
      "{} chapters of {} levels, {} challenge areas of {} levels, {} draw pools, {} sign-in weeks; references: {} "
      "resolved, {} not yet present (battle content), {} unchecked (no folder yet); {} problems",
      documents, scenes, templates, weapons, equipment, vehicles, fragments, supplies, chapters, levels, challengeAreas,
      challengeLevels, drawPools, signInWeeks, referencesResolved, referencesNotYetPresent, referencesUnchecked,
      problems.size());
}

void ContentValidator::CheckAssets(const ConfigAssets& assets, const ConfigAssetNames& names,
                                   const std::filesystem::path& contentDir, ContentCheckReport& report) const {
  // The context lives for this call only, and its remembered folder lookups with it, so a later
  // call sees the folders afresh.
  ContentChecks::Context context(assets, names, contentDir, options_, report);
  ContentChecks::CheckItems(context);
  ContentChecks::CheckCampaign(context);
  ContentChecks::CheckShop(context);
  ContentChecks::CheckCatalogue(context);
}

void ContentValidator::Check(const ConfigDocuments& documents, const std::filesystem::path& contentDir,
                             ContentCheckReport& report) const {
  const std::string globalFile = ConfigAssetPath(documents.names.globalData);
  // A value the reader cannot take keeps the new asset's default; for a field the designer must
  // set, that default is no value to play on.
  auto collect = [&report, &globalFile](ContentProblem problem) {
    // The field may be a path inside a required field: a problem at "falloffCurve.keys[0]" of the
    // global file stops the start, while one in another file or field is appended.
    if (problem.file == globalFile && ContentChecks::IsRequiredGlobalField(problem.field))
      report.AddStartProblem(std::move(problem));
    else
      report.problems.push_back(std::move(problem));
  };
  // Counts the documents that loaded. The comparison with 4 below relies on the count starting at
  // 0, which holds because both callers pass a new report.
  for (const auto& document :
       {documents.prefabCategory, documents.factionCategory, documents.globalData, documents.qualityData})
    if (document) ++report.documents;
  // Works on the raw document, because once it is read into assets a field that was left out looks
  // the same as one written with the default value.
  if (documents.globalData) ContentChecks::CheckRequiredGlobalFields(*documents.globalData, globalFile, report);
  ConfigAssets assets = ReadConfigAssets(documents, collect);
  // An asset that did not load is already one problem; checking the defaults of an empty asset
  // would only add noise about everything it lacks.
  if (report.documents == 4) CheckAssets(assets, documents.names, contentDir, report);
}

ContentCheckReport ContentValidator::CheckDocuments(const ConfigDocuments& documents,
                                                    const std::filesystem::path& contentDir) const {
  ContentCheckReport report;
  // Pairs each document with its name by pointer, so that a missing one can still be reported
  // under its path.
  const std::pair<const std::string*, const std::shared_ptr<const nlohmann::json>*> all[] = {
      {&documents.names.prefabCategory, &documents.prefabCategory},
      {&documents.names.factionCategory, &documents.factionCategory},
      {&documents.names.globalData, &documents.globalData},
      {&documents.names.qualityData, &documents.qualityData},
  };
  for (const auto& [name, document] : all)
    if (!*document) report.AddStartProblem({ConfigAssetPath(*name), "", "", "the document did not load"});
  Check(documents, contentDir, report);
  return report;
}

ContentCheckReport ContentValidator::CheckContent(Ember::Engine& engine) const {
  ContentCheckReport report;
  Ember::Resources& resources = engine.GetResources();
  // Whatever keeps the configuration from being read stops the start.
  auto unreadable = [&report](ContentProblem problem) { report.AddStartProblem(std::move(problem)); };
  // Without names there is nothing to load, but the folder test below still runs, so both faults
  // can show in one report.
  std::optional<ConfigAssetNames> names = ReadDataManagerTemplate(resources, unreadable);
  std::error_code ec;
  // Tested before loading, so a missing folder gives one problem instead of one for each document
  // in it.
  if (!std::filesystem::is_directory(resources.ContentDir() / "config", ec)) {
    unreadable({"config/", "", "", "the configuration folder is missing"});
  } else if (names) {
    // The loader reports each document it cannot read.
    Check(LoadConfigDocuments(resources, *names, unreadable), resources.ContentDir(), report);
  }
  // The menus ship their pictures; without the folder every icon would be blank.
  if (!std::filesystem::is_directory(resources.ContentDir() / "sprites", ec))
    report.problems.push_back({"sprites/", "", "", "the sprite folder is missing"});
  // Comes last because it skips files that a problem already names; run earlier, it could report
  // the same template a second time.
  ContentChecks::CheckSceneAndTemplateDocuments(engine, options_, report);
  return report;
}

bool ContentValidator::CheckAtStart(Ember::Engine& engine) {
  // Uses the default options, so kBattleContentShipped decides how missing battle content is
  // treated at start-up.
  ContentCheckReport report = ContentValidator().CheckContent(engine);
  for (const auto& problem : report.StartProblems()) Ember::Log::Errorf("cannot start: {}", problem.Line());
  for (const auto& problem : report.OtherProblems()) Ember::Log::Warningf("content: {}", problem.Line());
  return report.CanStart();
}

}  // namespace Vesmark
