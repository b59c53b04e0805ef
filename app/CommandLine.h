#pragma once
// The executable's command line. Parsing is pure: the environment comes in as a lookup function,
// so tests can give any environment and nothing here touches the disk.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace Vesmark::App {

// A headless run without --frames and without --scenario lasts this many frames (10 s at 60
// frames/s); a windowed one lasts until the window is closed.
inline constexpr long long kDefaultFrameCount = 600;

// --window WIDTHxHEIGHT, in points.
struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};
inline constexpr int kMaxWindowSide = 16384;

struct CommandLineOptions {
  bool headless = false;
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;
  std::uint64_t seed = 1;
  std::optional<long long> frames;  // at least 1 when given
  std::optional<std::filesystem::path> scenario;
  std::optional<std::filesystem::path> report;
  std::optional<std::string> scene;
  std::optional<std::filesystem::path> dumpTree;
  // --check-content [DIR]: check this content folder instead of playing (DIR defaults to the
  // content folder).
  std::optional<std::filesystem::path> checkContent;
  // How the local platform services answer, already checked; none: the content's settings.
  std::optional<std::string> ads;
  std::optional<std::string> login;
  // The window's size; none: the reference portrait size fitted to the screen.
  std::optional<WindowSize> windowSize;
  // --screenshot FILE: a PNG of the last frame drawn, written when the run ends.
  std::optional<std::filesystem::path> screenshot;
  // --clock: the local time the game reads at the start, advancing with game time from there.
  std::optional<Ember::DateTime> clock;

  // Every option named on the command line ("--seed"), so a scenario's own options give way to
  // the ones a person typed and replace only defaults.
  std::set<std::string, std::less<>> given;
  bool Given(std::string_view option) const { return given.contains(option); }
};

enum class CommandAction { Run, Help, Version, Error };

struct CommandLineResult {
  CommandAction action = CommandAction::Error;
  CommandLineOptions options;  // filled when action is Run
  std::string error;           // one line, when action is Error
};

// Returns the value of an environment variable, or none when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment, through getenv.
EnvironmentLookup ProcessEnvironment();

// `args` excludes the program name. Options take their value as the next argument or after "="
// (`--seed 7`, `--seed=7`). --help and --version act as soon as they are read, like most tools.
// --check-content takes its folder only when one follows (`--check-content`, `--check-content
// DIR`, `--check-content=DIR`), and needs no data folder.
CommandLineResult ParseCommandLine(std::span<const std::string> args, const EnvironmentLookup& env);

// "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" (a space may stand for the T), a valid local date
// and time with a year from 1 to 9999; none otherwise.
std::optional<Ember::DateTime> ParseClock(std::string_view text);

// Where user data lives when --data-dir is not given: $XDG_DATA_HOME/vesmark, else
// $HOME/.local/share/vesmark; none when neither variable is set.
std::optional<std::filesystem::path> DefaultDataDir(const EnvironmentLookup& env);
// $VESMARK_CONTENT_DIR when set, else the content folder of the source tree this was built from.
std::filesystem::path DefaultContentDir(const EnvironmentLookup& env);

std::string_view BuiltInContentDir();
std::string_view VersionString();
std::string UsageText();
std::string VersionText();  // "vesmark <version>"

}  // namespace Vesmark::App
