// vesmark: the game. See UsageText (CommandLine.cpp) for the options.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"

// Application is constructed only for an actual run, so help, version and usage errors return
// without it. Help and version go to stdout and succeed; a bad command line is reported on stderr
// with its own exit code.
int main(int argc, char** argv) {
  using namespace Vesmark::App;
  // Leaves out argv[0], the program name.
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLineResult parsed = ParseCommandLine(args, ProcessEnvironment());
  switch (parsed.action) {
    case CommandAction::Help:
      std::fputs(UsageText().c_str(), stdout);
      return kExitSuccess;
    case CommandAction::Version:
      std::printf("%s\n", VersionText().c_str());
      return kExitSuccess;
    case CommandAction::Error:
      std::fprintf(stderr, "vesmark: %s (see --help)\n", parsed.error.c_str());
      return kExitUsage;
    case CommandAction::Run:
      break;
  }
  Application app(std::move(parsed.options));
  return app.Run();
}
