/*
 * Reads and writes the window settings as a small JSON object, checking each field on its own so
 * that one bad value does not cost the others.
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
  // Read wide and checked before narrowing: 4294968576 would become 1280 as a 32-bit int, but here
  // it gives the fallback, as do 319 and 1280.0.
  long long v = it->get<long long>();
  return v >= kMinSide && v <= kMaxSide ? static_cast<int>(v) : fallback;
}

bool flag(const nlohmann::json& j, const char* key, bool fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace

// An empty data directory gives an empty path, which loading answers with the defaults and saving
// ignores.
std::string desktopSettingsPath(const std::string& dataDir) {
  return dataDir.empty() ? std::string() : dataDir + "/desktop.json";
}

DesktopSettings loadDesktopSettings(const std::string& path, Log* log) {
  DesktopSettings s;
  if (path.empty() || !files::exists(path)) return s;
  auto text = files::readAll(path);
  // With exceptions off, a syntax error gives a discarded value, and an unreadable file gives
  // null; neither is an object, so both end in the warning below.
  nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!j.is_object()) {
    if (log) log->warning(path + " is damaged; the window starts with its default size");
    return s;
  }
  DesktopSettings d;
  s.width = side(j, "width", d.width);
  s.height = side(j, "height", d.height);
  s.fullscreen = flag(j, "fullscreen", d.fullscreen);
  s.frameCap = flag(j, "frameCap", d.frameCap);
  return s;
}

void saveDesktopSettings(const std::string& path, const DesktopSettings& s, Log* log) {
  if (path.empty()) return;
  nlohmann::json j = {{"width", s.width}, {"height", s.height}, {"fullscreen", s.fullscreen}, {"frameCap", s.frameCap}};
  try {
    files::writeAtomically(path, j.dump(2) + "\n");
  } catch (const std::exception& e) {
    if (log) log->error(std::string("cannot keep the window settings: ") + e.what());
  }
}

}  // namespace ov::app
