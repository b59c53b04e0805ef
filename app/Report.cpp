#include "app/Report.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/core/Log.h"

namespace Vesmark::App {

namespace {

constexpr std::string_view kBuiltInKeys[] = {"frames",     "scene",     "seed",     "warnings", "errors",
                                             "logDropped", "logCounts", "scenario", "exitCode"};

// The message a line belongs to: its text with each run of digits as one '#'.
void MessageKey(std::string_view text, std::string& key) {
  key.clear();
  bool inDigits = false;
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit)
      key += c;
    else if (!inDigits)
      key += '#';
    inDigits = digit;
  }
}

}  // namespace

struct LogRecorder::State {
  struct Message {
    std::string firstLine;
    long long count = 0;
    std::size_t order = 0;
  };
  struct Level {
    std::vector<std::string> kept;
    std::map<std::string, Message, std::less<>> messages;
    long long dropped = 0;
  };

  void Record(Ember::LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex);
    Level& l = level == Ember::LogLevel::Warning ? warnings : errors;
    MessageKey(text, key);
    auto it = l.messages.find(key);
    if (it == l.messages.end()) {
      if (l.messages.size() >= static_cast<std::size_t>(kMaxMessages)) {
        ++l.dropped;
        return;
      }
      it = l.messages.emplace(key, Message{std::string(text), 0, l.messages.size()}).first;
    }
    if (++it->second.count <= kLinesPerMessage) {
      l.kept.emplace_back(text);
    } else {
      ++l.dropped;
    }
  }

  mutable std::mutex mutex;
  Level warnings;
  Level errors;
  std::string key;  // reused, so a counted line allocates nothing
};

LogRecorder::LogRecorder() : state_(std::make_shared<State>()) {
  // The listener holds the state itself, so a line written by another thread while the recorder
  // goes away cannot reach freed memory.
  listenerId_ = Ember::Log::AddListener([state = state_](Ember::LogLevel level, std::string_view text) {
    if (level != Ember::LogLevel::Info) state->Record(level, text);
  });
}

LogRecorder::~LogRecorder() { Ember::Log::RemoveListener(listenerId_); }

std::vector<std::string> LogRecorder::Warnings() const {
  std::lock_guard lock(state_->mutex);
  return state_->warnings.kept;
}

std::vector<std::string> LogRecorder::Errors() const {
  std::lock_guard lock(state_->mutex);
  return state_->errors.kept;
}

long long LogRecorder::DroppedWarnings() const {
  std::lock_guard lock(state_->mutex);
  return state_->warnings.dropped;
}

long long LogRecorder::DroppedErrors() const {
  std::lock_guard lock(state_->mutex);
  return state_->errors.dropped;
}

std::vector<LogMessageCount> LogRecorder::Repeated() const {
  std::lock_guard lock(state_->mutex);
  std::vector<LogMessageCount> out;
  for (const auto* level : {&state_->warnings, &state_->errors}) {
    std::vector<const State::Message*> repeated;
    for (const auto& [key, message] : level->messages)
      if (message.count > kLinesPerMessage) repeated.push_back(&message);
    std::sort(repeated.begin(), repeated.end(), [](auto* a, auto* b) { return a->order < b->order; });
    for (const auto* m : repeated)
      out.push_back({level == &state_->warnings ? "warning" : "error", m->firstLine, m->count});
  }
  return out;
}

std::size_t LogRecorder::StoredBytes() const {
  std::lock_guard lock(state_->mutex);
  std::size_t bytes = state_->key.capacity();
  for (const auto* level : {&state_->warnings, &state_->errors}) {
    for (const auto& line : level->kept) bytes += line.capacity();
    for (const auto& [key, message] : level->messages) bytes += key.capacity() + message.firstLine.capacity();
  }
  return bytes;
}

void TakeLog(const LogRecorder& log, RunSummary& summary) {
  summary.warnings = log.Warnings();
  summary.errors = log.Errors();
  summary.droppedWarnings = log.DroppedWarnings();
  summary.droppedErrors = log.DroppedErrors();
  summary.repeated = log.Repeated();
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
  report["logDropped"] = {{"warnings", summary.droppedWarnings}, {"errors", summary.droppedErrors}};
  auto counts = nlohmann::json::array();
  for (const auto& m : summary.repeated) counts.push_back({{"level", m.level}, {"line", m.line}, {"count", m.count}});
  report["logCounts"] = std::move(counts);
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
