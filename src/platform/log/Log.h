#pragma once
// Diagnostic log lines at three levels. Some lines are behaviour the game promises
// (quoted log texts), so tests capture them through a sink.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ss {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  // Thread-safe: the background data-file save logs from its worker thread.
  static void Write(LogLevel level, std::string_view text);

  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Standard error output (on by default; quiet runs and tests may turn it off).
  static void SetConsole(bool on);
  // Lowest level that reaches the console.
  static void SetConsoleLevel(LogLevel level);
};

struct LogRecord {
  LogLevel level;
  std::string text;
};

// Collects every line written while it lives (tests assert on the game's log lines).
class LogCapture {
 public:
  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogRecord> records() const;
  // True if some line at `level` contains `text`.
  bool Contains(std::string_view text, LogLevel level) const;
  bool Contains(std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
  int id_ = 0;
  bool quiet_;
};

}  // namespace ss
