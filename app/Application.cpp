#include "app/Application.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "app/HeadlessLoop.h"
#include "app/HeadlessSummary.h"
#include "app/WindowedLoop.h"
#include "engine/EngineComponents.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/object/Scene.h"
#include "engine/platform/PlatformServices.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineClock.h"
#include "engine/store/PlayerPreferences.h"
#include "engine/window/Display.h"
#include "engine/window/GameWindow.h"
#include "engine/window/PixelImage.h"
#include "game/GameComponents.h"
#include "game/armament/ArmamentReport.h"
#include "game/battle/BattleReport.h"
#include "game/core/content-checks/ContentValidator.h"
#include "game/core/hub/StartupReport.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/PlayerStateReport.h"
#include "game/core/save/SaveManager.h"
#include "game/foundation/sdk/SDKSettings.h"
#include "game/shop/ShopReport.h"

namespace Vesmark::App {

namespace {

constexpr const char* kProjectFile = "project.json";

// Run-level failures the caller must see as they are, without a log prefix.
void PrintLine(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

}  // namespace

Application::Application(CommandLineOptions options) : options_(std::move(options)) {
  AddBuiltInScenarioKinds(scenarioKinds_);
  Ember::RegisterEngineComponents(Ember::ComponentRegistry::Global());
  Vesmark::RegisterGameComponents(Ember::ComponentRegistry::Global());
  reportSections_.Add("startup", &Vesmark::StartupReport);
  reportSections_.Add("state", [] {
    nlohmann::json state = Vesmark::PlayerStateReport(Vesmark::LivePlayerData());
    state["armament"] = Vesmark::ArmamentReport(Vesmark::LiveEquipmentManager());
    state["shop"] = Vesmark::ShopReport(Vesmark::LiveShopManager());
    state["dailyRewards"] = Vesmark::DailyRewardsReport(Vesmark::LiveSundryManager());
    return state;
  });
  reportSections_.Add("battle", [] { return Vesmark::BattleReport(Vesmark::LiveFightManager()); });
  screen_.AddTreeKeys(treeDumper_);
  reportSections_.Add("saving", [this] {
    return nlohmann::json{{"canSave", !cannotSave_}, {"reason", cannotSave_ ? nlohmann::json(*cannotSave_) : nullptr}};
  });
}

Application::~Application() {
  if (!scratchDataDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(scratchDataDir_, ec);
  }
}

int Application::Run() {
  if (options_.checkContent) return CheckContent(*options_.checkContent);
  // Installed first, so lines written while the engine and the scene start are reported too.
  LogRecorder log;
  RunSummary summary;
  summary.seed = options_.seed;
  int exitCode = Play(summary);
  exitCode = WriteOutputs(exitCode, summary, log);
  engine_.reset();
  return exitCode;
}

int Application::Play(RunSummary& summary) {
  // The scenario first: it may name the run's options, the data folder's files among them.
  std::optional<Scenario> loaded;
  if (options_.scenario) {
    ScenarioParseResult parsed = LoadScenarioFile(*options_.scenario, scenarioKinds_);
    if (!parsed.scenario) {
      PrintLine(parsed.error);
      summary.scenario = ScenarioSummary{0, 0, parsed.error};
      return kExitFailure;
    }
    loaded = std::move(parsed.scenario);
    ApplyScenarioOptions(loaded->options, options_);
    summary.seed = options_.seed;
  }
  // Content the game cannot read stops the start before the data folder or the save is touched:
  // played on a new asset's defaults, the log-in would start a returning player over.
  std::optional<std::string> startScene = CheckStartContent();
  if (!startScene) return kExitFailure;
  if (!PrepareDataDir(loaded ? &*loaded : nullptr)) return kExitFailure;
  save_ = std::make_unique<Vesmark::SaveManager>(realFs_, options_.dataDir);
  if (!save_->Opened().writable) CannotSave("the save could not be read and could not be moved aside");
  // Writes would fail one by one; refused at once they say why, and the log-in tells the player.
  if (cannotSave_) Vesmark::SaveManager::KeepUntouched(*cannotSave_);

  engine_ = std::make_unique<Ember::Engine>(Ember::EngineOptions{options_.seed, options_.contentDir});
  if (options_.clock) engine_->GetModule<Ember::EngineClock>().StartAt(*options_.clock);
  engine_->GetModule<Ember::PlayerPreferences>().Open(realFs_, options_.dataDir);
  ConfigurePlatformServices();

  std::optional<ScenarioRunner> scenario;
  if (loaded) {
    scenario.emplace(std::move(*loaded), scenarioKinds_);
    summary.scenario = ScenarioSummary{scenario->StepCount(), 0, std::nullopt};
  }

  if (!LoadStartScene(*startScene)) return kExitFailure;

  // The one place that picks the front end: --headless plays without a window, and so does a
  // run with no display anybody could see the window on (none set, one that cannot be reached,
  // or a video driver that draws offscreen), saying so in one line. A screenshot needs no one to
  // look: it opens the window wherever SDL can draw.
  std::optional<long long> maxFrames = options_.frames;
  HeadlessRunResult result;
  bool headless = options_.headless;
  if (!headless && !options_.screenshot) {
    const Ember::DisplayCheck display = Ember::CheckDisplay();
    if (!display.visible) {
      std::printf("vesmark: no display (%s); playing headless\n", display.reason.c_str());
      headless = true;
    }
  }
  if (headless) {
    if (!maxFrames && !scenario) maxFrames = kDefaultFrameCount;
    // Headless runs read the time from the engine, so they repeat: the wall clock at the start
    // unless --clock set it, advancing with game time.
    if (auto& clock = engine_->GetModule<Ember::EngineClock>(); !clock.IsStarted())
      clock.StartAt(Ember::SystemClock().Now());
    result = RunHeadless(*engine_, scenario ? &*scenario : nullptr, maxFrames);
    summary.frames = result.frames;
    std::fputs(HeadlessSummary(*engine_, screen_, {result, scenario.has_value()}).c_str(), stdout);
  } else {
    Ember::WindowOptions windowOptions;
    if (options_.windowSize)
      windowOptions.size =
          Ember::Vec2{static_cast<float>(options_.windowSize->width), static_cast<float>(options_.windowSize->height)};
    windowOptions.vsync = !options_.screenshot;
    std::string error;
    std::unique_ptr<Ember::GameWindow> window = Ember::GameWindow::Open(*engine_, windowOptions, error);
    if (!window) {
      PrintLine(fmt::format("cannot open the window: {}", error));
      return kExitFailure;
    }
    // A player hears and feels the game; a screenshot run plays faster than real time for no one,
    // so it leaves both devices closed. The sound card opens on a helper thread: with no card
    // the attempt alone can take a second, which the first frame must not wait for.
    if (!options_.screenshot) {
      engine_->GetModule<Ember::Haptics>().UseDevice(true);
      engine_->GetModule<Ember::AudioMixer>().OpenDeviceInBackground();
    }
    std::optional<Ember::PixelImage> shot;
    result = RunWindowed(*engine_, *window, scenario ? &*scenario : nullptr, maxFrames,
                         options_.screenshot ? &shot : nullptr);
    summary.frames = result.frames;
    if (options_.screenshot && !Ember::WritePng(realFs_, *options_.screenshot, *shot, error)) {
      Ember::Log::Errorf("--screenshot {}: {}", options_.screenshot->string(), error);
      return kExitFailure;
    }
  }

  if (scenario) {
    summary.scenario = ScenarioSummary{scenario->StepCount(), scenario->CompletedSteps(), scenario->Failure()};
    if (scenario->State() == ScenarioState::Failed) {
      PrintLine(scenario->FailureLine());
      return kExitFailure;
    }
  }
  return cannotSave_ ? kExitCannotSave : kExitSuccess;
}

int Application::CheckContent(const std::filesystem::path& contentDir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(contentDir, ec)) {
    PrintLine(fmt::format("{}: no such content folder", contentDir.string()));
    return kExitFailure;
  }
  Ember::Engine engine(Ember::EngineOptions{options_.seed, contentDir});
  Vesmark::ContentCheckReport report = Vesmark::ContentValidator().CheckContent(engine);
  if (!report.Passed()) {
    for (const auto& problem : report.problems) PrintLine(problem.Line());
    return kExitFailure;
  }
  std::printf("content OK (%s): %s\n", contentDir.string().c_str(), report.Summary().c_str());
  return kExitSuccess;
}

void Application::ConfigurePlatformServices() {
  // The content's settings say how the local services answer; the command line overrides them.
  constexpr std::string_view kFile = Vesmark::SDKSettings::kFile;
  const Vesmark::SDKSettings& settings = Vesmark::SDKSettings::Of(*engine_);
  const std::string ads = options_.ads.value_or(settings.localAds);
  const std::string login = options_.login.value_or(settings.localLogin);

  std::string why;
  auto adBehaviour = Ember::AdBehaviour::Parse(ads, &why);
  if (!adBehaviour) {
    Ember::Log::Errorf("{}: localServices.ads = \"{}\": {}; using \"ok\"", kFile, ads, why);
    adBehaviour = Ember::AdBehaviour{};
  }
  auto loginBehaviour = Ember::LoginBehaviour::Parse(login, &why);
  if (!loginBehaviour) {
    Ember::Log::Errorf("{}: localServices.login = \"{}\": {}; using \"ok\"", kFile, login, why);
    loginBehaviour = Ember::LoginBehaviour{};
  }
  engine_->GetModule<Ember::PlatformServices>().Configure(*adBehaviour, *loginBehaviour);
}

bool Application::PrepareDataDir(const Scenario* scenario) {
  if (scenario && !options_.Given("--data-dir")) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "vesmark-scenario-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
      Ember::Log::Errorf("cannot make a scratch data folder for the scenario ({}); pass --data-dir DIR",
                         ec ? ec.message() : std::strerror(errno));
      return false;
    }
    scratchDataDir_ = options_.dataDir = pattern;
  }
  // Created at start-up, so a missing or unwritable folder shows up at once rather than at the
  // first save.
  std::error_code ec;
  std::filesystem::create_directories(options_.dataDir, ec);
  if (ec || !std::filesystem::is_directory(options_.dataDir)) {
    Ember::Log::Errorf("cannot create the data folder {}: {}", options_.dataDir.string(),
                       ec ? ec.message() : "a file is in the way");
    return false;
  }
  // A folder that takes no file still plays (a read-only card, a full disk), but the player must
  // know that nothing of the run is kept.
  const std::filesystem::path probe = options_.dataDir / ".vesmark-write-test";
  Ember::FsResult wrote = realFs_.WriteFile(probe, "");
  realFs_.Remove(probe);
  if (!wrote.Ok())
    CannotSave(fmt::format("the data folder {} cannot be written ({})", options_.dataDir.string(), wrote.error));
  if (scenario) {
    if (std::string error = PlaceScenarioData(scenario->options, options_.dataDir); !error.empty()) {
      Ember::Log::Errorf("{}: cannot prepare the data folder: {}", scenario->source, error);
      return false;
    }
  }
  return true;
}

void Application::CannotSave(std::string reason) {
  // There is no tip queue to show it in before the UI root exists, so the log says it.
  Ember::Log::Warningf("nothing of this run can be saved: {}", reason);
  if (!cannotSave_) cannotSave_ = std::move(reason);
}

std::optional<std::string> Application::CheckStartContent() {
  // An engine of its own: the check builds every document and destroys it again, and the run's
  // engine starts afterwards from nothing.
  Ember::Engine engine(Ember::EngineOptions{options_.seed, options_.contentDir});
  if (!Vesmark::ContentValidator::CheckAtStart(engine)) return std::nullopt;
  std::string sceneName;
  if (options_.scene) {
    sceneName = *options_.scene;
  } else {
    auto project = engine.GetResources().LoadJson(kProjectFile);
    if (!project) return std::nullopt;  // LoadJson logged why
    auto it = project->find("startScene");
    if (it == project->end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
      Ember::Log::Errorf("{}: field \"startScene\" must be a scene name, got {}",
                         (engine.GetResources().ContentDir() / kProjectFile).string(),
                         it == project->end() ? "nothing" : Ember::DescribeJson(*it));
      return std::nullopt;
    }
    sceneName = it->get<std::string>();
  }
  if (!engine.Scenes().SceneExists(sceneName)) {
    Ember::Log::Errorf("start scene \"{}\" not found (no {})", sceneName,
                       engine.GetResources().ScenePath(sceneName).string());
    return std::nullopt;
  }
  return sceneName;
}

bool Application::LoadStartScene(const std::string& sceneName) {
  if (!engine_->Scenes().LoadScene(sceneName)) {
    Ember::Log::Errorf("start scene \"{}\" failed to load", sceneName);
    return false;
  }
  return true;
}

int Application::WriteOutputs(int exitCode, RunSummary& summary, const LogRecorder& log) {
  // The tree goes first: a failure to write it is logged and then shows in the report.
  if (options_.dumpTree && engine_) {
    auto tree = treeDumper_.Dump(*engine_);
    std::string error = WriteTextFile(
        *options_.dumpTree, tree.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
    if (!error.empty()) {
      Ember::Log::Errorf("--dump-tree: {}", error);
      exitCode = kExitFailure;
    }
  }
  if (options_.report) {
    summary.scene = engine_ ? engine_->ActiveScene().Name() : std::string();
    TakeLog(log, summary);
    summary.exitCode = exitCode;
    std::string error = WriteTextFile(*options_.report, FormatJson(BuildReport(summary, reportSections_)));
    if (!error.empty()) {
      PrintLine(fmt::format("--report: {}", error));
      exitCode = kExitFailure;
    }
  }
  return exitCode;
}

}  // namespace Vesmark::App
