/*
 * Turns the argument list and a lookup of environment variables into a CommandLineResult: options
 * to run with, a request for help or version, or a one-line error. ParseCommandLine drives the
 * rest: it looks a name up in kOptions, which says whether a value follows, then hands the text to
 * ParseUnsigned, ParseWindowSize, ParseClock or the platform services' own parsers. The first bad
 * argument ends parsing through Failure. Folder defaults are settled after the loop, because they
 * depend on the environment and on options that may come in any order.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <limits>

#include "engine/platform/PlatformServices.h"

#ifndef VESMARK_VERSION
#error "VESMARK_VERSION must be defined by the build"
#endif
#ifndef VESMARK_CONTENT_DIR
#error "VESMARK_CONTENT_DIR must be defined by the build"
#endif

namespace Vesmark::App {

namespace {

// Why a text is no usable number, kept apart so that NumberErrorText can word each case
// differently.
enum class NumberError { None, NotANumber, Negative, OutOfRange };

// Reads the whole text as a decimal number that fits 64 bits; anything left over makes it
// NotANumber. `out` may already hold the leading digits when that happens ("12a" stores 12), so
// use it only after None.
NumberError ParseUnsigned(std::string_view text, std::uint64_t& out) {
  if (text.empty()) return NumberError::NotANumber;
  if (text.front() == '-') {
    // "-5" is a number the option cannot take; "-x" is no number at all.
    std::uint64_t ignored = 0;
    auto digits = text.substr(1);
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), ignored);
    // Overflow still counts as numeric here, so "-99999999999999999999" is reported as negative
    // rather than as no number. "-" alone leaves no digits, and "--5" stops at the second minus,
    // so both are NotANumber.
    bool numeric = !digits.empty() && p == digits.data() + digits.size() &&
                   (ec == std::errc{} || ec == std::errc::result_out_of_range);
    return numeric ? NumberError::Negative : NumberError::NotANumber;
  }
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Tested before the range, because from_chars moves past all the digits even when they overflow:
  // "99999999999999999999x" is no number, while the same digits without the x are out of range. A
  // leading "+" or space stops it at the first character and ends here too.
  if (p != text.data() + text.size()) return NumberError::NotANumber;
  if (ec == std::errc::result_out_of_range) return NumberError::OutOfRange;
  if (ec != std::errc{}) return NumberError::NotANumber;
  return NumberError::None;
}

// The sentence shown to the user for a failed ParseUnsigned; empty for None, which callers rule
// out first.
std::string NumberErrorText(std::string_view option, std::string_view value, NumberError e) {
  switch (e) {
    case NumberError::NotANumber:
      return fmt::format("{} expects a whole number, got \"{}\"", option, value);
    case NumberError::Negative:
      return fmt::format("{} must not be negative, got {}", option, value);
    case NumberError::OutOfRange:
      return fmt::format("{} is out of range: {}", option, value);
    case NumberError::None:
      break;
  }
  return {};
}

// Whether an option is followed by a value. It decides in ParseCommandLine if the next argument is
// consumed or read as an argument of its own.
enum class Takes { Nothing, Value, OptionalValue };

struct OptionSpec {
  std::string_view name;
  Takes takes;
};

// The names the parser accepts. A new option needs an entry here, a branch in ParseCommandLine and
// a line in UsageText; with the entry alone it would be accepted and recorded in `given` but have
// no other effect.
constexpr OptionSpec kOptions[] = {
    {"--headless", Takes::Nothing}, {"--data-dir", Takes::Value},  {"--content-dir", Takes::Value},
    {"--seed", Takes::Value},       {"--frames", Takes::Value},    {"--scenario", Takes::Value},
    {"--report", Takes::Value},     {"--scene", Takes::Value},     {"--dump-tree", Takes::Value},
    {"--help", Takes::Nothing},     {"--version", Takes::Nothing}, {"--check-content", Takes::OptionalValue},
    {"--ads", Takes::Value},        {"--login", Takes::Value},     {"--window", Takes::Value},
    {"--screenshot", Takes::Value}, {"--clock", Takes::Value},
};

// Matches the full name, so an abbreviation such as "--see" is not found. The pointer refers to
// the constant table and stays valid; null means an unknown option.
const OptionSpec* FindOption(std::string_view name) {
  for (const auto& o : kOptions)
    if (o.name == name) return &o;
  return nullptr;
}

// "WIDTHxHEIGHT", each side 1 to kMaxWindowSide.
std::optional<WindowSize> ParseWindowSize(std::string_view text, std::string& error) {
  // Splits at the first x, so "540x960x2" leaves "960x2" as the height, which is no whole number.
  // A missing side, as in "x960", is an empty text and fails the same way.
  auto x = text.find_first_of("xX");
  std::uint64_t w = 0, h = 0;
  if (x == std::string_view::npos || ParseUnsigned(text.substr(0, x), w) != NumberError::None ||
      ParseUnsigned(text.substr(x + 1), h) != NumberError::None) {
    error = fmt::format("--window expects WIDTHxHEIGHT (such as 540x960), got \"{}\"", text);
    return std::nullopt;
  }
  // The limits are compared in 64 bits, before the casts to int below, so a huge side is refused
  // instead of being narrowed into a wrong size.
  const auto most = static_cast<std::uint64_t>(kMaxWindowSide);
  if (w < 1 || h < 1 || w > most || h > most) {
    error = fmt::format("--window sides must be 1 to {} points, got {}", kMaxWindowSide, text);
    return std::nullopt;
  }
  return WindowSize{static_cast<int>(w), static_cast<int>(h)};
}

// Exactly `digits` decimal digits.
std::optional<int> Digits(std::string_view text, std::size_t digits) {
  // Signs and spaces are refused along with letters, which from_chars would not do for a minus on
  // an int. Callers ask for at most four digits, so the sum cannot overflow.
  if (text.size() != digits) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// An Error result whose options stay at their defaults; whatever was parsed before the failure is
// dropped.
CommandLineResult Failure(std::string error) {
  CommandLineResult r;
  r.action = CommandAction::Error;
  r.error = std::move(error);
  return r;
}

}  // namespace

EnvironmentLookup ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    // getenv needs a terminated string, which a string_view does not promise, hence the temporary.
    // The value is copied out because a later change to the environment may invalidate the
    // pointer.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

std::optional<std::filesystem::path> DefaultDataDir(const EnvironmentLookup& env) {
  // An empty variable counts as unset, as the XDG base directory rules say.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty()) return std::filesystem::path(*xdg) / "vesmark";
  // Reached when XDG_DATA_HOME is unset or empty: HOME=/home/u gives /home/u/.local/share/vesmark.
  if (auto home = env("HOME"); home && !home->empty())
    return std::filesystem::path(*home) / ".local" / "share" / "vesmark";
  return std::nullopt;
}

std::filesystem::path DefaultContentDir(const EnvironmentLookup& env) {
  if (auto dir = env("VESMARK_CONTENT_DIR"); dir && !dir->empty()) return *dir;
  return std::filesystem::path(BuiltInContentDir());
}

std::optional<Ember::DateTime> ParseClock(std::string_view text) {
  // 2026-01-05T09:00 (16 characters) or 2026-01-05T09:00:30 (19).
  if (text.size() != 16 && text.size() != 19) return std::nullopt;
  // The length test above keeps these fixed positions inside the text.
  if (text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') || text[13] != ':') return std::nullopt;
  if (text.size() == 19 && text[16] != ':') return std::nullopt;
  auto year = Digits(text.substr(0, 4), 4), month = Digits(text.substr(5, 2), 2), day = Digits(text.substr(8, 2), 2);
  auto hour = Digits(text.substr(11, 2), 2), minute = Digits(text.substr(14, 2), 2);
  // The short form has no seconds field and starts at second 0.
  auto second = text.size() == 19 ? Digits(text.substr(17, 2), 2) : std::optional<int>(0);
  // Four digits cap the year at 9999, so only year 0 is left to refuse here.
  if (!year || !month || !day || !hour || !minute || !second || *year < 1) return std::nullopt;
  Ember::DateTime time{*year, *month, *day, *hour, *minute, *second, 0};
  // Digits lets through any two digits, so a month of 13 or an hour of 99 gets this far and is
  // left to IsValid.
  if (!time.IsValid()) return std::nullopt;
  return time;
}

// This is the macro set by the build, not the environment variable of the same name, which
// DefaultContentDir reads at run time and prefers.
std::string_view BuiltInContentDir() { return VESMARK_CONTENT_DIR; }
std::string_view VersionString() { return VESMARK_VERSION; }

std::string VersionText() { return fmt::format("vesmark {}", VersionString()); }

// The text is a format string: its two {} take the built-in content folder and then the default
// frame count, in that order. A literal brace added to the text must be doubled.
std::string UsageText() {
  return fmt::format(
      "Usage: vesmark [options]\n"
      "\n"
      "Options:\n"
      "  --headless           run without a window, with a fixed frame time of 1/60 s\n"
      "  --window WxH         the window's size in points (default: 1080x1920 fitted to the screen)\n"
      "  --screenshot FILE    write the last frame drawn as a PNG when the run ends; frames then\n"
      "                       take 1/60 s of game time each, so the picture repeats exactly\n"
      "  --data-dir DIR       where user data (save file, preferences) lives; created if missing\n"
      "                       (default: $XDG_DATA_HOME/vesmark, else $HOME/.local/share/vesmark)\n"
      "  --content-dir DIR    the game's content folder\n"
      "                       (default: $VESMARK_CONTENT_DIR, else {})\n"
      "  --seed N             seed of the random source (default: 1)\n"
      "  --frames N           stop after N frames (N >= 1)\n"
      "  --scenario FILE      play a scenario file (docs/SCENARIOS.md): its steps, with the options\n"
      "                       it names where this command line names none; without --data-dir\n"
      "                       it plays in a scratch data folder, removed at the end\n"
      "  --report FILE        write a JSON report of the run at the end\n"
      "  --scene NAME         start at this scene instead of the project's start scene\n"
      "  --dump-tree FILE     write the loaded scenes' object tree as JSON at the end: names,\n"
      "                       components, labels' texts, controls' state, boxes on the 1080x1920\n"
      "                       screen\n"
      "  --ads BEHAVIOUR      how the local ad service answers: ok, not-loaded, no-reward, fail\n"
      "                       or delay=SECONDS (default: the content's platform settings)\n"
      "  --login BEHAVIOUR    how the local store login answers: ok, no-user or fail=CODE\n"
      "  --clock TIME         the local time the game reads at the start, such as 2026-01-05T09:00;\n"
      "                       it then advances with game time (default: headless runs start at\n"
      "                       the wall clock and advance with game time; a window reads the\n"
      "                       system clock)\n"
      "  --check-content [DIR]  check the content folder (default: the one above) and exit:\n"
      "                       a one-line summary and 0, or one line per problem and 1\n"
      "  --help               print this help and exit\n"
      "  --version            print the version and exit\n"
      "\n"
      "A windowed run lasts until the window is closed, --frames or the scenario's end; a headless\n"
      "run with neither --frames nor --scenario lasts {} frames (10 s of game time) and ends with a\n"
      "summary of what it played.\n"
      "Exit codes: 0 success, 1 failure (content the game cannot read, start scene, scenario, output\n"
      "files), 2 bad arguments, 3 the run played but nothing of it could be saved.\n",
      BuiltInContentDir(), kDefaultFrameCount);
}

CommandLineResult ParseCommandLine(std::span<const std::string> args, const EnvironmentLookup& env) {
  CommandLineOptions o;
  // Held apart from `o` until the loop ends, so that "not given" can be told from a given path and
  // --check-content can use a --content-dir that comes after it.
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> contentDir;
  std::optional<std::filesystem::path> checkContent;

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    // Splits at the first "=", so "--ads=delay=2" gives the name --ads and the value "delay=2".
    if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    const OptionSpec* spec = FindOption(name);
    if (!spec) {
      if (!arg.starts_with("-")) return Failure(fmt::format("unexpected argument \"{}\"", arg));
      return Failure(fmt::format("unknown option {}", name));
    }

    std::string_view value;
    if (spec->takes == Takes::Value) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("--")) {
        // A single dash does not bar a value: "--seed -5" takes "-5", and ParseUnsigned then
        // reports it as negative. A value that begins with two dashes has to be written after "=".
        // The increment keeps the loop from reading the value again as an argument.
        value = args[++i];
      } else {
        return Failure(fmt::format("{} needs a value", name));
      }
      if (value.empty()) return Failure(fmt::format("{} needs a value", name));
    } else if (spec->takes == Takes::OptionalValue) {
      // A following argument is its value unless it is another option.
      if (inlineValue) {
        value = *inlineValue;
        if (value.empty()) return Failure(fmt::format("{} needs a value after \"=\"", name));
      } else if (i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("-")) {
        value = args[++i];
      }
    } else if (inlineValue) {
      return Failure(fmt::format("{} takes no value", name));
    }

    // Stores the bare name without "=value", the form Given() is asked for. Application relies on
    // it to decide whether a scenario plays in a scratch folder.
    o.given.emplace(name);
    // Errors in earlier arguments win, while later arguments are never looked at: "--help --bogus"
    // prints the help, "--bogus --help" fails.
    if (name == "--help") return {CommandAction::Help, {}, {}};
    if (name == "--version") return {CommandAction::Version, {}, {}};
    if (name == "--headless") {
      o.headless = true;
    } else if (name == "--data-dir") {
      dataDir = std::filesystem::path(value);
    } else if (name == "--content-dir") {
      contentDir = std::filesystem::path(value);
    } else if (name == "--seed") {
      std::uint64_t n = 0;
      if (auto e = ParseUnsigned(value, n); e != NumberError::None) return Failure(NumberErrorText(name, value, e));
      o.seed = n;
    } else if (name == "--frames") {
      std::uint64_t n = 0;
      auto e = ParseUnsigned(value, n);
      // ParseUnsigned accepts the full unsigned range, but frames is signed; without this test,
      // values above the signed maximum would turn negative in the cast.
      if (e == NumberError::None && n > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
        e = NumberError::OutOfRange;
      if (e != NumberError::None) return Failure(NumberErrorText(name, value, e));
      if (n == 0) return Failure("--frames must be at least 1");
      o.frames = static_cast<long long>(n);
    } else if (name == "--scenario") {
      o.scenario = std::filesystem::path(value);
    } else if (name == "--report") {
      o.report = std::filesystem::path(value);
    } else if (name == "--scene") {
      o.scene = std::string(value);
    } else if (name == "--dump-tree") {
      o.dumpTree = std::filesystem::path(value);
    } else if (name == "--ads") {
      std::string why;
      // Parsed here to refuse a bad value at once; the text is what is kept, and Application
      // parses it again when it configures the services.
      if (!Ember::AdBehaviour::Parse(value, &why)) return Failure(fmt::format("--ads {}: {}", value, why));
      o.ads = std::string(value);
    } else if (name == "--login") {
      std::string why;
      if (!Ember::LoginBehaviour::Parse(value, &why)) return Failure(fmt::format("--login {}: {}", value, why));
      o.login = std::string(value);
    } else if (name == "--window") {
      std::string why;
      o.windowSize = ParseWindowSize(value, why);
      if (!o.windowSize) return Failure(why);
    } else if (name == "--screenshot") {
      o.screenshot = std::filesystem::path(value);
    } else if (name == "--clock") {
      o.clock = ParseClock(value);
      if (!o.clock)
        return Failure(
            fmt::format("--clock expects a local date and time such as 2026-01-05T09:00, got \"{}\"", value));
    } else if (name == "--check-content") {
      checkContent = std::filesystem::path(value);  // empty: the content folder, known at the end
    }
  }

  if (o.headless && (o.windowSize || o.screenshot))
    return Failure(
        fmt::format("{} needs the window and cannot go with --headless", o.windowSize ? "--window" : "--screenshot"));
  // A window without a display (CI) is never closed, so the picture needs a planned end.
  if (o.screenshot && !o.frames && !o.scenario) return Failure("--screenshot needs --frames N or --scenario FILE");

  o.contentDir = contentDir ? *contentDir : DefaultContentDir(env);
  // Must follow the line that settles contentDir, since an empty path stands for --check-content
  // without a folder and takes that result.
  if (checkContent) o.checkContent = checkContent->empty() ? o.contentDir : *checkContent;
  // With neither a given nor a default folder, a scenario or a content check goes on with dataDir
  // empty; for the scenario, PrepareDataDir later puts its scratch folder there.
  if (dataDir) {
    o.dataDir = *dataDir;
  } else if (auto d = DefaultDataDir(env)) {
    o.dataDir = *d;
  } else if (!o.checkContent &&
             !o.scenario) {  // a content check writes no user data; a scenario plays in a scratch folder
    return Failure("no data folder: set XDG_DATA_HOME or HOME, or pass --data-dir");
  }
  return {CommandAction::Run, std::move(o), {}};
}

}  // namespace Vesmark::App
