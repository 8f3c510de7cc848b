/*
 * Sends each log line to standard error, subject to a level and a mute count, and then to every
 * registered sink. Settings and sinks sit in one shared state behind one mutex, held for the whole
 * of a write. LogCapture is itself a sink: it registers on construction, copies lines into its own
 * list under a second mutex, and unregisters on destruction.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace ss {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

struct LogState {
  std::mutex mutex;
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  // A count rather than a flag, so overlapping quiet captures keep the console silent until the
  // last one ends.
  int consoleMuted = 0;
  bool console = true;
  LogLevel consoleLevel = LogLevel::Info;
};

// Built on first use, so logging works even from another file's static initialiser.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.console && s.consoleMuted == 0 && level >= s.consoleLevel) {
    // The precision is needed because a string_view need not end in a null.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
  }
  // Sinks run under the lock, so a sink that logs, or adds or removes sinks, would deadlock. The
  // console level and mute do not filter them.
  for (auto& entry : s.sinks) entry.sink(level, text);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsole(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.console = on;
}

void Log::SetConsoleLevel(LogLevel level) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleLevel = level;
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
  id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    records_.push_back({level, std::string(text)});
  });
  if (quiet_) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    ++s.consoleMuted;
  }
}

LogCapture::~LogCapture() {
  // Unregistering takes the log mutex, so it waits for a write in progress; after it no callback
  // can reach this object's members.
  Log::RemoveSink(id_);
  if (quiet_) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    --s.consoleMuted;
  }
}

std::vector<LogRecord> LogCapture::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  std::lock_guard lock(mutex_);
  return std::any_of(records_.begin(), records_.end(), [&](const LogRecord& r) {
    return r.level == level && r.text.find(text) != std::string::npos;
  });
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(records_.begin(), records_.end(),
                     [&](const LogRecord& r) { return r.text.find(text) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                        [&](const LogRecord& r) { return r.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace ss
