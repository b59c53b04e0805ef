#include "app/Report.h"

#include <fmt/format.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/core/Log.h"

namespace Vesmark::App {

namespace {

constexpr std::string_view kBuiltInKeys[] = {"frames", "scene", "seed", "warnings", "errors", "scenario", "exitCode"};

}  // namespace

struct LogRecorder::State {
  mutable std::mutex mutex;
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
};

LogRecorder::LogRecorder() : state_(std::make_shared<State>()) {
  // The listener holds the state itself, so a line written by another thread while the recorder
  // goes away cannot reach freed memory.
  listenerId_ = Ember::Log::AddListener([state = state_](Ember::LogLevel level, std::string_view text) {
    if (level == Ember::LogLevel::Info) return;
    std::lock_guard lock(state->mutex);
    (level == Ember::LogLevel::Warning ? state->warnings : state->errors).emplace_back(text);
  });
}

LogRecorder::~LogRecorder() { Ember::Log::RemoveListener(listenerId_); }

std::vector<std::string> LogRecorder::Warnings() const {
  std::lock_guard lock(state_->mutex);
  return state_->warnings;
}

std::vector<std::string> LogRecorder::Errors() const {
  std::lock_guard lock(state_->mutex);
  return state_->errors;
}

bool ReportSections::IsBuiltInKey(std::string_view name) {
  for (auto key : kBuiltInKeys)
    if (key == name) return true;
  return false;
}

void ReportSections::Add(std::string name, Fill fill) {
  assert(!name.empty() && fill && "a report section needs a name and a fill");
  assert(!IsBuiltInKey(name) && "report section name is a built-in key");
  [[maybe_unused]] bool added = sections_.emplace(std::move(name), std::move(fill)).second;
  assert(added && "report section added twice");
}

bool ReportSections::Has(std::string_view name) const { return sections_.find(name) != sections_.end(); }

nlohmann::json BuildReport(const RunSummary& summary, const ReportSections& sections) {
  nlohmann::json report = nlohmann::json::object();
  report["frames"] = summary.frames;
  report["scene"] = summary.scene;
  report["seed"] = summary.seed;
  report["warnings"] = summary.warnings;
  report["errors"] = summary.errors;
  if (summary.scenario) {
    const auto& s = *summary.scenario;
    report["scenario"] = {{"steps", s.steps}, {"completed", s.completed}, {"failed", nullptr}};
    if (s.failed) report["scenario"]["failed"] = *s.failed;
  }
  report["exitCode"] = summary.exitCode;
  for (const auto& [name, fill] : sections.sections_) report[name] = fill();
  return report;
}

std::string FormatJson(const nlohmann::json& json) {
  // Replace, not throw, on invalid UTF-8 in a log line: the report must still be written.
  return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string WriteTextFile(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return fmt::format("cannot open {} for writing: {}", path.string(), std::strerror(errno));
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) return fmt::format("cannot write {}", path.string());
  return {};
}

}  // namespace Vesmark::App
