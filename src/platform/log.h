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
  double time = 0;  // the game's unscaled clock when it was written
  long frame = 0;   // the frame it was written in
};

// The game's clock as the log stamps it: unscaled seconds and frame number.
struct LogClockReading {
  double time = 0;
  long frame = 0;
};

// Text from outside (a script line, a file name) made safe for one log line:
// control bytes (C1 controls too) and bytes that are not UTF-8 become \xNN
// escapes, well-formed UTF-8 text stays, and a long text is cut with "...".
std::string printableText(std::string_view text, size_t maxBytes = 160);

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  void info(std::string text) { write(LogLevel::Info, std::move(text)); }
  void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
  void error(std::string text) { write(LogLevel::Error, std::move(text)); }
  void write(LogLevel level, std::string text);

  // A sink added late first gets every line logged so far, so nothing said
  // before the outputs were attached (a damaged store at start) goes unseen.
  void addSink(Sink sink);
  const std::vector<LogEntry>& entries() const { return entries_; }
  bool contains(std::string_view fragment) const;
  size_t count(std::string_view fragment) const;
  size_t errorCount() const;
  void clear() { entries_.clear(); }

  static const char* levelName(LogLevel level);
  // What stamps every entry written from now on (the engine sets its clock).
  void setClock(std::function<LogClockReading()> clock) { clock_ = std::move(clock); }

 private:
  std::vector<LogEntry> entries_;
  std::vector<Sink> sinks_;
  std::function<LogClockReading()> clock_;
};

}  // namespace ov
