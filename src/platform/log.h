#pragma once
// The engine log: every line is kept in memory (tests read it) and written to
// the sinks the executable attaches (stderr, a log file).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  void info(std::string text) { write(LogLevel::Info, std::move(text)); }
  void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
  void error(std::string text) { write(LogLevel::Error, std::move(text)); }
  void write(LogLevel level, std::string text);

  void addSink(Sink sink) { sinks_.push_back(std::move(sink)); }
  const std::vector<LogEntry>& entries() const { return entries_; }
  bool contains(std::string_view fragment) const;
  size_t count(std::string_view fragment) const;
  size_t errorCount() const;
  void clear() { entries_.clear(); }

  static const char* levelName(LogLevel level);

 private:
  std::vector<LogEntry> entries_;
  std::vector<Sink> sinks_;
};

}  // namespace ov
