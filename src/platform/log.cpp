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

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0 (a stray,
// overlong or surrogate byte, or one cut short).
size_t utf8Length(std::string_view text, size_t at) {
  auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  auto within = [&](size_t i, unsigned lo, unsigned hi) { return byte(i) >= lo && byte(i) <= hi; };
  unsigned lead = byte(at);
  size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0) return 0;
  // The second byte's range is tighter after some leads.
  unsigned lo = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned hi = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (!within(at + 1, lo, hi)) return 0;
  for (size_t i = 2; i < length; ++i)
    if (!within(at + i, 0x80, 0xBF)) return 0;
  return length;
}

void escapeByte(std::string& out, unsigned char c) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
  out += escaped;
}

}  // namespace

std::string printableText(std::string_view text, size_t maxBytes) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (out.size() >= maxBytes) {
      // Never leave half a UTF-8 sequence before the cut.
      while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
      if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
      return out + "...";
    }
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Text in UTF-8 stays; control characters (C1 ones too: U+0080 to
    // U+009F, which some terminals obey) and bytes that are no UTF-8 at all
    // are escaped.
    size_t length = c >= 0x80 ? utf8Length(text, i) : 0;
    bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (length == 0 || c1) {
      for (size_t end = i + (c1 ? 2 : 1); i < end; ++i) escapeByte(out, static_cast<unsigned char>(text[i]));
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

void Log::addSink(Sink sink) {
  // Replayed before the sink is registered, which keeps its lines in order.
  for (const LogEntry& earlier : entries_) sink(earlier);
  sinks_.push_back(std::move(sink));
}

bool Log::contains(std::string_view fragment) const { return count(fragment) > 0; }

// Counts lines containing the fragment, not occurrences within a line.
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
