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

// Records the text of every warning and error line written while it lives, in order. Lines may
// come from any thread.
class LogRecorder {
 public:
  LogRecorder();
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  std::vector<std::string> Warnings() const;
  std::vector<std::string> Errors() const;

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
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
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

  // The built-in keys: frames, scene, seed, warnings, errors, scenario, exitCode.
  static bool IsBuiltInKey(std::string_view name);

 private:
  friend nlohmann::json BuildReport(const RunSummary& summary, const ReportSections& sections);
  std::map<std::string, Fill, std::less<>> sections_;
};

nlohmann::json BuildReport(const RunSummary& summary, const ReportSections& sections);

// Indented by two spaces with a final newline; keys sorted, so the bytes follow the content only.
std::string FormatJson(const nlohmann::json& json);

// Writes the whole file; returns why it failed, or empty.
std::string WriteTextFile(const std::filesystem::path& path, std::string_view text);

}  // namespace Vesmark::App
