/*
 * Reads and writes the window settings as one small JSON object. Loading and saving both start
 * with look(), which sorts what is at the path into four kinds and changes nothing itself. The
 * callers then differ: a load moves a damaged file aside and returns defaults, while a save
 * refuses to replace it.
 */
#include "app/desktop_settings.h"

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"

namespace ov::app {

namespace {

constexpr int kMinSide = 320;
constexpr int kMaxSide = 16384;

int side(const nlohmann::json& j, const char* key, int fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return fallback;
  long long v = it->get<long long>();
  // Checked as long long before the cast: 4294967936 would typically narrow to 640 and pass, but
  // here it gives the fallback. Both ends of the range are allowed.
  return v >= kMinSide && v <= kMaxSide ? static_cast<int>(v) : fallback;
}

bool flag(const nlohmann::json& j, const char* key, bool fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace

std::string desktopSettingsPath(const std::string& dataDir) {
  return dataDir.empty() ? std::string() : dataDir + "/desktop.json";
}

namespace {

// Far more than the four fields ever take; anything longer is not ours.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

struct Found {
  enum class Kind { Missing, Settings, Damaged, NotOurs } kind = Kind::Missing;
  nlohmann::json settings;
  std::string why;  // for Damaged and NotOurs: "is damaged", "is not a regular file"
};

// What is at the settings path (links followed).
Found look(const std::string& path) {
  using K = Found::Kind;
  files::PathInfo info = files::inspect(path);
  switch (info.kind) {
    case files::Kind::Missing: return {};
    case files::Kind::Unreachable: return {K::NotOurs, {}, "cannot be read: " + info.describe()};
    case files::Kind::Other: return {K::NotOurs, {}, "is not a regular file"};
    case files::Kind::Regular: break;
  }
  // Tested before reading, so an oversized file is not loaded into memory; 65536 bytes still pass,
  // 65537 count as damaged.
  if (info.size > kMaxSettingsBytes) return {K::Damaged, {}, "is damaged (" + std::to_string(info.size) + " bytes long)"};
  std::string reason;
  auto text = files::readAll(path, &reason);
  if (!text) return {K::NotOurs, {}, "cannot be read: " + reason};
  // With exceptions off, bad syntax yields a discarded value, which is no object; an empty file
  // and valid JSON such as [1] therefore end as damaged too.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) return {K::Damaged, {}, "is damaged"};
  return {K::Settings, std::move(j), {}};
}

}  // namespace

DesktopSettings loadDesktopSettings(const std::string& path, Log* log) {
  DesktopSettings s;
  if (path.empty()) return s;
  Found found = look(path);
  switch (found.kind) {
    case Found::Kind::Missing: return s;
    case Found::Kind::NotOurs:
      if (log) log->warning(path + " " + found.why + "; left as it is, the window starts with its default size");
      return s;
    case Found::Kind::Damaged: {
      // Moved aside, never written over: it may be a link to someone's file.
      std::string kept;
      try {
        kept = "kept aside as " + files::keepAside(path, "damaged");
      } catch (const std::exception& e) {
        // The file was not moved, so a later save that still finds it damaged refuses to write.
        kept = std::string("left as it is (") + e.what() + ")";
      }
      if (log) log->warning(path + " " + found.why + "; " + kept + ", the window starts with its default size");
      return s;
    }
    case Found::Kind::Settings: break;
  }
  const nlohmann::json& j = found.settings;
  DesktopSettings d;
  // d keeps the defaults, so each field falls back alone: width 100 with height 900 gives 1280 by
  // 900.
  s.width = side(j, "width", d.width);
  s.height = side(j, "height", d.height);
  s.fullscreen = flag(j, "fullscreen", d.fullscreen);
  s.frameCap = flag(j, "frameCap", d.frameCap);
  return s;
}

void saveDesktopSettings(const std::string& path, const DesktopSettings& s, Log* log) {
  if (path.empty()) return;
  // Only a missing file or one of ours is replaced.
  if (Found found = look(path); found.kind == Found::Kind::NotOurs || found.kind == Found::Kind::Damaged) {
    if (log) log->warning("the window settings are not kept: " + path + " " + found.why + "; left as it is");
    return;
  }
  // Built afresh, not merged, so other keys in an existing file are lost.
  nlohmann::json j = {{"width", s.width}, {"height", s.height}, {"fullscreen", s.fullscreen}, {"frameCap", s.frameCap}};
  try {
    files::writeAtomically(path, j.dump(2) + "\n");
  } catch (const std::exception& e) {
    if (log) log->error(std::string("cannot keep the window settings: ") + e.what());
  }
}

}  // namespace ov::app
