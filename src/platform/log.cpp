#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace ov {

void Log::write(LogLevel level, std::string text) {
  LogClockReading now = clock_ ? clock_() : LogClockReading{};
  entries_.push_back({level, std::move(text), now.time, now.frame});
  // Keep memory bounded in long sessions: drop the oldest half past a limit.
  constexpr size_t kMaxEntries = 200000;
  if (entries_.size() > kMaxEntries) entries_.erase(entries_.begin(), entries_.begin() + kMaxEntries / 2);
  for (auto& sink : sinks_) sink(entries_.back());
}

std::string printableText(std::string_view text, size_t maxBytes) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (out.size() >= maxBytes) {
      // Never leave half a UTF-8 sequence before the cut.
      while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
      if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
      return out + "...";
    }
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void Log::addSink(Sink sink) {
  for (const LogEntry& earlier : entries_) sink(earlier);
  sinks_.push_back(std::move(sink));
}

bool Log::contains(std::string_view fragment) const { return count(fragment) > 0; }

size_t Log::count(std::string_view fragment) const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.text.find(fragment) != std::string::npos; });
}

size_t Log::errorCount() const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [](const LogEntry& e) { return e.level == LogLevel::Error; });
}

const char* Log::levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace ov
