#pragma once
// One run of the game from a parsed command line: the scenario, the content check (content the
// game cannot read ends the run before the data folder or the save is touched), data folder, save,
// engine, start scene, the frame loop, then the report and the tree dump; or, with
// --check-content, only the content check. Game modules plug their scenario steps, report
// sections and tree-dump keys in here.
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/Report.h"
#include "app/Scenario.h"
#include "app/SceneTreeDump.h"
#include "app/ScreenReading.h"
#include "engine/store/FileSystem.h"

namespace Ember {
class Engine;
}

namespace Vesmark {
class SaveManager;
}

namespace Vesmark::App {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;     // start-up (content the game cannot read), scenario or output failure
inline constexpr int kExitUsage = 2;       // bad command line
inline constexpr int kExitCannotSave = 3;  // the run played, but nothing of it could be saved

class Application {
 public:
  explicit Application(CommandLineOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The exit code of the process.
  int Run();

 private:
  int Play(RunSummary& summary);
  // --check-content: the content validator on one folder, instead of a run.
  int CheckContent(const std::filesystem::path& contentDir);
  void ConfigurePlatformServices();
  // The data folder, with what the scenario places in it. A scenario run without --data-dir
  // plays in a scratch folder, removed at the end, so it never touches the player's own.
  bool PrepareDataDir(const Scenario* scenario);
  // Logs why nothing of the run can be kept; the report and the exit code say it too.
  void CannotSave(std::string reason);
  // The content check and the start scene's name, before anything of the player's is touched;
  // none (logged) when the game must not start.
  std::optional<std::string> CheckStartContent();
  bool LoadStartScene(const std::string& sceneName);
  int WriteOutputs(int exitCode, RunSummary& summary, const LogRecorder& log);

  CommandLineOptions options_;
  ScenarioKinds scenarioKinds_;
  ReportSections reportSections_;
  SceneTreeDumper treeDumper_;
  ScreenReader screen_ = ScreenReader::ForGame();
  std::filesystem::path scratchDataDir_;  // empty unless the run made one
  Ember::RealFileSystem realFs_;          // the save's and the preferences'; declared first, so it outlives them
  // The game's save file, open from before the engine starts until after it is gone, so anything
  // the game saves while it shuts down still has its file.
  std::unique_ptr<Vesmark::SaveManager> save_;
  std::unique_ptr<Ember::Engine> engine_;
  std::optional<std::string> cannotSave_;  // why nothing of this run can be saved
};

}  // namespace Vesmark::App
