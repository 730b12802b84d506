#include "platform/log.h"

#include <algorithm>

namespace ov {

void Log::write(LogLevel level, std::string text) {
  entries_.push_back({level, std::move(text)});
  // Keep memory bounded in long sessions: drop the oldest half past a limit.
  constexpr size_t kMaxEntries = 200000;
  if (entries_.size() > kMaxEntries) entries_.erase(entries_.begin(), entries_.begin() + kMaxEntries / 2);
  for (auto& sink : sinks_) sink(entries_.back());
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
