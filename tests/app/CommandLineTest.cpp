/*
 * Checks how an argument list and an environment turn into a CommandLineResult. The parsing tests
 * go through Parse, which hands ParseCommandLine a lookup backed by a map, so the variables of the
 * machine running the tests play no part. A result is either Error with one line of text, Run with
 * filled options, or Help or Version. Where a test reads several options it asserts Run first and
 * prints the error text if that fails. The two tests at the end check the version and usage texts
 * without parsing.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace Vesmark::App {
namespace {

// The map moves into the closure, so the lookup owns its variables and stays valid after this
// function returns. A name missing from the map gives nullopt, while a variable set to "" gives an
// empty string. The data folder test needs the two kept apart to show that the parser treats both
// as unset.
EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
    // The map has plain std::string keys and no transparent comparison, so the string_view must
    // become a string before the search.
    auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// HOME is set by default so that a test about something else does not fail for want of a data
// folder. Pass {} to take it away: without --data-dir, --scenario or --help the parse then ends in
// an error.
CommandLineResult Parse(std::vector<std::string> args, std::map<std::string, std::string> env = {{"HOME", "/home/p"}}) {
  return ParseCommandLine(args, FakeEnvironment(std::move(env)));
}

// Each row must fail on its own. HOME is set in all of them, so a missing data folder cannot be
// the cause, and the fragment pins down which check refused the arguments.
TEST(ParseCommandLine, RejectsBadArgumentsWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string fragment;
  };
  // A single dash does not stop a word from being a value: in "--seed -3" the -3 reaches the
  // number check and is refused as negative, while "--report --headless" fails earlier because the
  // next word starts with two dashes. For window sides the limits are inclusive, so 0 and 20000
  // fail here and 1 and 16384 pass in ReadsTheWindowOptions.
  const Case cases[] = {
      {.args = {"--bogus"}, .fragment = "unknown option --bogus"},
      {.args = {"-x"}, .fragment = "unknown option -x"},
      {.args = {"stray"}, .fragment = "unexpected argument \"stray\""},
      {.args = {"--seed"}, .fragment = "--seed needs a value"},                    // value missing at the end
      {.args = {"--report", "--headless"}, .fragment = "--report needs a value"},  // next option is no value
      {.args = {"--scene="}, .fragment = "--scene needs a value"},                 // empty inline value
      {.args = {"--headless=yes"}, .fragment = "--headless takes no value"},
      {.args = {"--seed", "abc"}, .fragment = "--seed expects a whole number, got \"abc\""},
      {.args = {"--seed", "-3"}, .fragment = "--seed must not be negative, got -3"},
      {.args = {"--seed", "99999999999999999999999"}, .fragment = "--seed is out of range"},
      {.args = {"--frames", "0"}, .fragment = "--frames must be at least 1"},
      {.args = {"--frames", "-1"}, .fragment = "--frames must not be negative"},
      {.args = {"--frames", "12x"}, .fragment = "--frames expects a whole number"},
      {.args = {"--frames", "1.5"}, .fragment = "--frames expects a whole number"},
      {.args = {"--frames", "+5"}, .fragment = "--frames expects a whole number"},
      {.args = {"--frames", "9223372036854775808"}, .fragment = "--frames is out of range"},  // fits u64, not long long
      {.args = {"--headless", "--frames", "10", "--bogus"}, .fragment = "unknown option --bogus"},  // after good ones
      {.args = {"--ads", "maybe"}, .fragment = "--ads maybe: expected ok, not-loaded"},
      {.args = {"--ads", "delay=-1"}, .fragment = "--ads delay=-1: delay must be seconds"},
      {.args = {"--login", "fail"}, .fragment = "--login fail: expected ok, no-user or fail=CODE"},
      {.args = {"--login", "fail=x"}, .fragment = "--login fail=x: fail needs a whole-number code"},
      {.args = {"--window", "540"}, .fragment = "--window expects WIDTHxHEIGHT (such as 540x960), got \"540\""},
      {.args = {"--window", "x960"}, .fragment = "--window expects WIDTHxHEIGHT"},
      {.args = {"--window", "540x"}, .fragment = "--window expects WIDTHxHEIGHT"},
      {.args = {"--window", "540x960x2"}, .fragment = "--window expects WIDTHxHEIGHT"},
      {.args = {"--window", "-5x10"}, .fragment = "--window expects WIDTHxHEIGHT"},
      {.args = {"--window", "0x960"}, .fragment = "--window sides must be 1 to 16384 points, got 0x960"},
      {.args = {"--window", "540x20000"}, .fragment = "--window sides must be 1 to 16384 points"},
      {.args = {"--headless", "--window", "540x960"},
       .fragment = "--window needs the window and cannot go with --headless"},
      {.args = {"--screenshot", "a.png", "--frames", "3", "--headless"}, .fragment = "--screenshot needs the window"},
      // Without a display nobody closes the window: the picture needs a planned end.
      {.args = {"--screenshot", "a.png"}, .fragment = "--screenshot needs --frames N or --scenario FILE"},
      {.args = {"--clock", "2026-01-05"},
       .fragment = "--clock expects a local date and time such as 2026-01-05T09:00, got \"2026-01-05\""},
      {.args = {"--clock", "2026-02-30T09:00"}, .fragment = "--clock expects"},     // no such day
      {.args = {"--clock", "2026-01-05T24:00"}, .fragment = "--clock expects"},     // no such hour
      {.args = {"--clock", "2026-01-05T9:00"}, .fragment = "--clock expects"},      // every field zero-padded
      {.args = {"--clock", "2026-01-05T09:00:60"}, .fragment = "--clock expects"},  // no leap seconds
      {.args = {"--clock", "0000-01-05T09:00"}, .fragment = "--clock expects"},     // years start at 1
      {.args = {"--clock", "2026-01-05T09:00Z"}, .fragment = "--clock expects"},    // local time, no zone
  };
  for (const auto& c : cases) {
    // All rows share the checks below; the printed arguments tell which one failed.
    SCOPED_TRACE(testing::PrintToString(c.args));
    CommandLineResult r = Parse(c.args);
    // EXPECT rather than ASSERT, so one bad row does not hide the results of the rows after it.
    EXPECT_EQ(r.action, CommandAction::Error);
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    // The message has to stay on one line even when it quotes what was typed.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

// Here the values come as separate arguments. --window and --screenshot are missing because they
// cannot go with --headless; they and --clock have tests of their own below.
TEST(ParseCommandLine, ReadsEveryOption) {
  CommandLineResult r =
      Parse({"--headless", "--data-dir",  "/tmp/d",     "--content-dir", "/tmp/c",    "--seed",  "42",
             "--frames",   "120",         "--scenario", "s.json",        "--report",  "r.json",  "--scene",
             "SC Start",   "--dump-tree", "t.json",     "--ads",         "delay=2.5", "--login", "fail=2005"});
  // Stops here on a failed parse, since the comparisons below would only add noise to the real
  // error.
  ASSERT_EQ(r.action, CommandAction::Run) << r.error;
  const auto& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.contentDir, "/tmp/c");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.scenario, std::filesystem::path("s.json"));
  EXPECT_EQ(o.report, std::filesystem::path("r.json"));
  // The space survives because the name arrives as one argument; the parser does no splitting on
  // blanks.
  EXPECT_EQ(o.scene, "SC Start");
  EXPECT_EQ(o.dumpTree, std::filesystem::path("t.json"));
  // --ads and --login are checked while parsing but kept as the text that was typed, so
  // "delay=2.5" is not yet a number here.
  EXPECT_EQ(o.ads, "delay=2.5");
  EXPECT_EQ(o.login, "fail=2005");
}

// A screenshot is accepted only with a planned end of the run. The first parse gives it 60 frames,
// a later one gives it a scenario instead.
TEST(ParseCommandLine, ReadsTheWindowOptions) {
  CommandLineResult r = Parse({"--window", "540x960", "--screenshot", "shot.png", "--frames", "60"});
  ASSERT_EQ(r.action, CommandAction::Run) << r.error;
  EXPECT_EQ(r.options.windowSize, (WindowSize{540, 960}));
  EXPECT_EQ(r.options.screenshot, std::filesystem::path("shot.png"));
  // A capital X separates the sides as well as a small one, and the size may follow an equals
  // sign.
  EXPECT_EQ(Parse({"--window=720X1280"}).options.windowSize, (WindowSize{720, 1280}));
  // Both ends of the allowed range for a side, in one size.
  EXPECT_EQ(Parse({"--window", "1x16384"}).options.windowSize, (WindowSize{1, 16384}));
  EXPECT_EQ(Parse({"--screenshot", "s.png", "--scenario", "s.json"}).action, CommandAction::Run);
  // Without the options both fields stay empty instead of holding a default, so a caller can tell
  // that no size or picture was asked for.
  CommandLineResult none = Parse({});
  EXPECT_FALSE(none.options.windowSize);
  EXPECT_FALSE(none.options.screenshot);
}

// The date and time may be joined by T or by a space, and the seconds may be left out, in which
// case they are 0.
TEST(ParseCommandLine, ReadsTheClockAsLocalTime) {
  struct Case {
    std::string text;
    Ember::DateTime expected;
  };
  // 29 February 2024 passes because 2024 is a leap year; the day is checked against the calendar,
  // which is also why 2026-02-30 is refused in the error test.
  const Case cases[] = {
      {.text = "2026-01-05T09:00", .expected = {2026, 1, 5, 9, 0, 0, 0}},
      {.text = "2026-01-05 09:00:30", .expected = {2026, 1, 5, 9, 0, 30, 0}},
      {.text = "2024-02-29T23:59:59", .expected = {2024, 2, 29, 23, 59, 59, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CommandLineResult r = Parse({"--clock", c.text});
    ASSERT_EQ(r.action, CommandAction::Run) << r.error;
    EXPECT_EQ(r.options.clock, c.expected);
  }
  // Without --clock there is no date at all, not a zero one.
  EXPECT_FALSE(Parse({}).options.clock);
}

// Given is asked with the dashes included. "--seed=4" is remembered as "--seed", without its
// value, so both ways of writing an option count the same. ApplyScenarioOptions depends on this
// record to decide whether a scenario may replace a value.
TEST(ParseCommandLine, RemembersWhichOptionsWereGiven) {
  CommandLineResult r = Parse({"--seed=4", "--headless", "--content-dir", "/c"});
  ASSERT_EQ(r.action, CommandAction::Run) << r.error;
  EXPECT_TRUE(r.options.Given("--seed"));
  EXPECT_TRUE(r.options.Given("--content-dir"));
  EXPECT_TRUE(r.options.Given("--headless"));
  // Defaults are not given, though they have values.
  EXPECT_FALSE(r.options.Given("--data-dir"));
  EXPECT_FALSE(r.options.Given("--scene"));
}

// An empty environment alone is an error, as FindsTheDataDirInTheEnvironment shows; here the
// scenario option lifts that demand.
TEST(ParseCommandLine, AScenarioNeedsNoDataFolderFromTheEnvironment) {
  // It plays in a scratch folder of its own unless --data-dir names one.
  CommandLineResult r = Parse({"--scenario", "s.json"}, {});
  ASSERT_EQ(r.action, CommandAction::Run) << r.error;
  // The empty path is how the caller learns that no folder was named.
  EXPECT_TRUE(r.options.dataDir.empty());
}

// The name ends at the first equals sign, so "--scene=A=B" sets the scene to "A=B". The seed is
// first 7 and then 9, once in each way of writing it, and the later one stands.
TEST(ParseCommandLine, TakesValuesAfterAnEqualsSignAndLetsTheLastRepeatWin) {
  CommandLineResult r = Parse({"--seed=7", "--frames=3", "--seed", "9", "--scene=A=B"});
  ASSERT_EQ(r.action, CommandAction::Run) << r.error;
  EXPECT_EQ(r.options.seed, 9u);
  EXPECT_EQ(r.options.frames, 3);
  EXPECT_EQ(r.options.scene, "A=B");
}

// Run is reached only because Parse supplies HOME. The content folder falls back to the one from
// the build, as the map holds no VESMARK_CONTENT_DIR.
TEST(ParseCommandLine, DefaultsWithoutOptions) {
  CommandLineResult r = Parse({});
  ASSERT_EQ(r.action, CommandAction::Run) << r.error;
  EXPECT_FALSE(r.options.headless);
  EXPECT_EQ(r.options.seed, 1u);
  EXPECT_FALSE(r.options.frames);
  EXPECT_FALSE(r.options.scenario);
  EXPECT_FALSE(r.options.report);
  EXPECT_FALSE(r.options.scene);
  EXPECT_FALSE(r.options.dumpTree);
  EXPECT_EQ(r.options.contentDir, std::filesystem::path(BuiltInContentDir()));
}

// The search goes from XDG_DATA_HOME, with "vesmark" added, to HOME, with ".local/share/vesmark"
// added, and then gives up. An empty XDG_DATA_HOME must not win, or the folder would lose its base
// path.
TEST(ParseCommandLine, FindsTheDataDirInTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string expected;  // empty: no data folder, an error
  };
  const Case cases[] = {
      {.env = {{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/p"}}, .expected = "/x/vesmark"},  // XDG wins over HOME
      {.env = {{"HOME", "/home/p"}}, .expected = "/home/p/.local/share/vesmark"},
      {.env = {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
       .expected = "/home/p/.local/share/vesmark"},  // empty is unset
      {.env = {}, .expected = ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    CommandLineResult r = Parse({}, c.env);
    if (c.expected.empty()) {
      EXPECT_EQ(r.action, CommandAction::Error);
      // The error has to name the option that solves the problem.
      EXPECT_NE(r.error.find("--data-dir"), std::string::npos) << r.error;
    } else {
      ASSERT_EQ(r.action, CommandAction::Run) << r.error;
      EXPECT_EQ(r.options.dataDir, c.expected);
    }
  }
  // Given on the command line, the environment is not needed at all.
  CommandLineResult given = Parse({"--data-dir", "/d"}, {});
  ASSERT_EQ(given.action, CommandAction::Run) << given.error;
  EXPECT_EQ(given.options.dataDir, "/d");
}

// All three sources are tried with the stronger one on top: "/cli" beats "/env/content", which
// beats the built-in folder.
TEST(ParseCommandLine, ContentDirComesFromOptionThenEnvironmentThenBuild) {
  std::map<std::string, std::string> env{{"HOME", "/h"}, {"VESMARK_CONTENT_DIR", "/env/content"}};
  EXPECT_EQ(Parse({}, env).options.contentDir, "/env/content");
  EXPECT_EQ(Parse({"--content-dir", "/cli"}, env).options.contentDir, "/cli");
  EXPECT_EQ(Parse({}, {{"HOME", "/h"}}).options.contentDir, std::filesystem::path(BuiltInContentDir()));
  // Guards the comparison above, which would also hold if both paths were empty.
  EXPECT_FALSE(BuiltInContentDir().empty());
}

// Arguments are read from left to right and the first one that settles the outcome ends the
// reading. With "--headless --help --bogus" the unknown option is not reached, so the result is
// Help; with "--bogus --help" the error comes first.
TEST(ParseCommandLine, HelpAndVersionActWhenRead) {
  EXPECT_EQ(Parse({"--help"}).action, CommandAction::Help);
  EXPECT_EQ(Parse({"--version"}).action, CommandAction::Version);
  EXPECT_EQ(Parse({"--headless", "--help", "--bogus"}).action, CommandAction::Help);
  EXPECT_EQ(Parse({"--bogus", "--help"}).action, CommandAction::Error);
  // Help needs no data folder.
  EXPECT_EQ(Parse({"--help"}, {}).action, CommandAction::Help);
}

// The expected version is a macro that has to be defined as a string literal when this test is
// built. The std::string around the name is needed because two literals held as pointers cannot be
// joined with a plus.
TEST(CommandLineTexts, VersionIsTheProjectVersion) {
  EXPECT_EQ(VersionString(), VESMARK_EXPECTED_VERSION);
  EXPECT_EQ(VersionText(), std::string("vesmark ") + VESMARK_EXPECTED_VERSION);
}

TEST(CommandLineTexts, UsageNamesEveryOptionAndTheDefaultLength) {
  std::string usage = UsageText();
  for (const char* option :
       {"--headless", "--data-dir", "--content-dir", "--seed", "--frames", "--scenario", "--report", "--scene",
        "--dump-tree", "--window", "--screenshot", "--clock", "--help", "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  // The number is taken from the constant, so a new default length needs no change here, but the
  // help text must follow it.
  EXPECT_NE(usage.find(std::to_string(kDefaultFrameCount) + " frames"), std::string::npos);
}

}  // namespace
}  // namespace Vesmark::App
