/*
 * Sends each log line to stderr and to registered listeners, and lets LogCapture record lines
 * through such a listener. One process-wide LogState holds the listeners, the silence count and
 * the echo level, guarded by its mutex. Write copies what it needs under that lock, then prints
 * and calls the listeners after releasing it. Each LogCapture keeps its lines under a mutex of its
 * own, and its queries work on a copy of them.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace Ember {

namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Listener>> listeners;
  int nextId = 1;
  // A count rather than a flag, so silencers can overlap: with two active, ending one leaves 1 and
  // stderr stays quiet.
  int silence = 0;
  LogLevel echoLevel = LogLevel::Info;
};

// Built on first use, so logging also works during the initialisation of other static objects.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::vector<Listener> listeners;
  bool echo = false;
  {
    std::lock_guard lock(s.mutex);
    listeners.reserve(s.listeners.size());
    for (auto& [id, l] : s.listeners) listeners.push_back(l);
    // Relies on LogLevel being declared in rising order of severity.
    echo = s.silence == 0 && level >= s.echoLevel;
  }
  if (echo) {
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
  }
  // Called outside the lock so a listener may log or add listeners itself.
  for (auto& l : listeners) l(level, text);
}

int Log::AddListener(Listener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

// An id that is not registered removes nothing.
void Log::RemoveListener(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](const auto& p) { return p.first == id; });
}

void Log::PushSilence() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  ++s.silence;
}

void Log::PopSilence() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  --s.silence;
}

void Log::SetEchoLevel(LogLevel level) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echoLevel = level;
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<LogLine> lines;
};

LogCapture::LogCapture(bool silence) : state_(new State), listenerId_(0), silence_(silence) {
  // The lambda holds the State pointer, not this, and locks because lines may arrive from several
  // threads.
  listenerId_ = Log::AddListener([st = state_](LogLevel level, std::string_view text) {
    std::lock_guard lock(st->mutex);
    st->lines.push_back({level, std::string(text)});
  });
  if (silence_) Log::PushSilence();
}

LogCapture::~LogCapture() {
  Log::RemoveListener(listenerId_);
  if (silence_) Log::PopSilence();
  delete state_;
}

// Returns a copy, so callers can walk it while new lines are being recorded.
std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (auto& l : Lines())
    if (l.level == level) out.push_back(l.text);
  return out;
}

// Counts through Texts, so each call copies the recorded lines.
int LogCapture::Count(LogLevel level) const { return static_cast<int>(Texts(level).size()); }

bool LogCapture::Contains(std::string_view fragment) const {
  for (auto& l : Lines())
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (auto& l : Lines())
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

// Recording goes on afterwards, as the listener stays registered.
void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace Ember
