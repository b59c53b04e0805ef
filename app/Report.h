#pragma once
// The JSON report of a headless run. It holds only what the run did (frames, scene, log lines,
// scenario outcome, sections filled by game modules), never wall-clock readings, so two runs
// with the same seed and inputs write byte-identical reports.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vesmark::App {

// How many lines of one message a run wrote, with the first of them.
struct LogMessageCount {
  std::string level;  // "warning" or "error"
  std::string line;   // its first line
  long long count = 0;
};

// The warning and error lines of a run, bounded however long it runs. Lines are told apart as
// messages, a message being the text with every run of digits taken as one number ("slot 3:
// code 20001" and "slot 4: code 20002" are one message). Each message is counted; only its first
// kLinesPerMessage lines are kept, and past kMaxMessages messages of a level the lines of new
// ones are only counted. Lines may come from any thread.
class LogRecorder {
 public:
  static constexpr int kLinesPerMessage = 3;
  static constexpr int kMaxMessages = 200;

  LogRecorder();
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  // The kept lines, in the order they were written.
  std::vector<std::string> Warnings() const;
  std::vector<std::string> Errors() const;
  // Lines written and not kept.
  long long DroppedWarnings() const;
  long long DroppedErrors() const;
  // The messages written more often than their lines were kept, in the order they first came.
  std::vector<LogMessageCount> Repeated() const;
  // The bytes of text the recorder holds: what stays small on a long run.
  std::size_t StoredBytes() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  int listenerId_;
};

struct ScenarioSummary {
  int steps = 0;
  int completed = 0;
  std::optional<std::string> failed;  // `step N (description): reason`, or how it failed to load
};

struct RunSummary {
  long long frames = 0;
  std::string scene;  // the active scene at the end
  std::uint64_t seed = 1;
  std::vector<std::string> warnings;  // the kept lines (LogRecorder)
  std::vector<std::string> errors;
  long long droppedWarnings = 0;
  long long droppedErrors = 0;
  std::vector<LogMessageCount> repeated;
  std::optional<ScenarioSummary> scenario;  // when a scenario was given
  int exitCode = 0;
};

// Named top-level sections that modules add to the report (the save module adds "state").
// Each fill runs once, when the report is built at the end of the run.
class ReportSections {
 public:
  using Fill = std::function<nlohmann::json()>;

  // A name may be used once and never one of the built-in keys; either is a wiring bug and
  // asserts.
  void Add(std::string name, Fill fill);
  bool Has(std::string_view name) const;

  // The built-in keys: frames, scene, seed, warnings, errors, logDropped, logCounts, scenario,
  // exitCode.
  static bool IsBuiltInKey(std::string_view name);

 private:
  friend nlohmann::json BuildReport(const RunSummary& summary, const ReportSections& sections);
  std::map<std::string, Fill, std::less<>> sections_;
};

nlohmann::json BuildReport(const RunSummary& summary, const ReportSections& sections);

// The summary's log lines from the recorder.
void TakeLog(const LogRecorder& log, RunSummary& summary);

// Indented by two spaces with a final newline; keys sorted, so the bytes follow the content only.
std::string FormatJson(const nlohmann::json& json);

// Writes the whole file; returns why it failed, or empty.
std::string WriteTextFile(const std::filesystem::path& path, std::string_view text);

}  // namespace Vesmark::App
