// The developer console: the text line, the registered commands and the output.
#include <gtest/gtest.h>

#include "engine/console/DeveloperConsole.h"
#include "tests/support/EngineFixture.h"

namespace Ember::Testing {
namespace {

// Tests run the console as a component without any window, driving it through SetLine and Submit
// or directly through Execute.
class DeveloperConsoleTest : public EngineFixture {
 protected:
  // Every call creates another console with its own commands and output, so a test calls this once
  // and keeps the reference.
  DeveloperConsole& Console() { return *engine.CreateObject("Console")->AddComponent<DeveloperConsole>(); }
};

TEST_F(DeveloperConsoleTest, SubmitRunsTheNamedCommandWithTheRemainingWords) {
  DeveloperConsole& console = Console();
  std::vector<std::string> got;
  ASSERT_TRUE(console.RegisterCommand("give", "gives things", [&](const std::vector<std::string>& args) {
    got = args;
    return std::string("given");
  }));
  console.SetLine("  give   gold\t500 ");
  EXPECT_EQ(console.Submit(), "given");
  EXPECT_EQ(got, (std::vector<std::string>{"gold", "500"}));
  EXPECT_EQ(console.Line(), "");
  // The echo is "> " followed by the line exactly as typed, spaces and tab included; only the
  // arguments are split and trimmed.
  EXPECT_EQ(console.Output(), (std::deque<std::string>{">   give   gold\t500 ", "given"}));
}

TEST_F(DeveloperConsoleTest, AnUnknownCommandSaysSoAndAnEmptyLineDoesNothing) {
  DeveloperConsole& console = Console();
  EXPECT_EQ(console.Execute("   "), "");
  // A blank line is not even echoed, while an unknown command adds two lines: the echo and the
  // answer.
  EXPECT_TRUE(console.Output().empty());
  EXPECT_EQ(console.Execute("fly away"), "unknown command \"fly\" (\"help\" lists the commands)");
  EXPECT_EQ(console.Output().size(), 2u);
}

TEST_F(DeveloperConsoleTest, HelpListsEveryCommandAndCannotBeReplaced) {
  DeveloperConsole& console = Console();
  auto noop = [](const std::vector<std::string>&) { return std::string(); };
  EXPECT_TRUE(console.RegisterCommand("reset", "starts over", noop));
  EXPECT_TRUE(console.RegisterCommand("gold", "adds gold", noop));
  EXPECT_FALSE(console.RegisterCommand("help", "mine now", noop));
  // Input is split at whitespace, so a name containing a space could never be typed.
  EXPECT_FALSE(console.RegisterCommand("two words", "bad name", noop));
  EXPECT_FALSE(console.RegisterCommand("", "bad name", noop));
  EXPECT_EQ(console.CommandNames(), (std::vector<std::string>{"gold", "help", "reset"}));
  // The built-in help comes first, then the others by name, whereas CommandNames() sorts help
  // among them. The answer is one string with line breaks.
  EXPECT_EQ(console.Execute("help"), "help: lists the commands\ngold: adds gold\nreset: starts over");
  // A command without an answer adds only the typed line.
  console.ClearOutput();
  console.Execute("reset");
  EXPECT_EQ(console.Output().size(), 1u);
}

TEST_F(DeveloperConsoleTest, TheOutputKeepsTheNewestLinesUpToItsCap) {
  DeveloperConsole& console = Console();
  for (std::size_t i = 0; i < DeveloperConsole::kMaxOutputLines; ++i) console.Execute("nope" + std::to_string(i));
  ASSERT_EQ(console.Output().size(), DeveloperConsole::kMaxOutputLines);
  EXPECT_EQ(console.Output().back(), "unknown command \"nope199\" (\"help\" lists the commands)");
  // Each unknown command adds two lines, so 200 commands make 400 and the last 200 survive: those
  // of nope100 to nope199. Changing the cap means changing both literals.
  EXPECT_EQ(console.Output().front(), "> nope100");
}

TEST_F(DeveloperConsoleTest, ACommandMayReplaceItselfWhileItRuns) {
  DeveloperConsole& console = Console();
  // Registering the same name replaces the function that is running at that moment. The console
  // must keep the running one alive until it returns, or its captures would be gone before "first"
  // is produced.
  console.RegisterCommand("once", "", [&](const std::vector<std::string>&) {
    console.RegisterCommand("once", "", [](const std::vector<std::string>&) { return std::string("second"); });
    return std::string("first");
  });
  EXPECT_EQ(console.Execute("once"), "first");
  EXPECT_EQ(console.Execute("once"), "second");
}

}  // namespace
}  // namespace Ember::Testing
