#pragma once
// The window's own settings, kept between starts in desktop.json beside the
// preference store (they are the desktop's, not the game's preferences):
//   {"width": 1280, "height": 720, "fullscreen": false, "frameCap": true}
// A missing or damaged file gives the defaults (a damaged one is reported and
// moved aside, and a fresh one is written at the next save); values out of
// range are replaced field by field. Something that is not a regular file (a
// FIFO, a device, or a link to one) is never read nor written over.
#include <string>

namespace ov {
class Log;
}

namespace ov::app {

struct DesktopSettings {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool frameCap = true;  // false lifts the frame limiter (vsync is left to the driver)

  bool operator==(const DesktopSettings&) const = default;
};

std::string desktopSettingsPath(const std::string& dataDir);
DesktopSettings loadDesktopSettings(const std::string& path, Log* log);
// Crash-safe whole-file write (through a link to one of ours); a failure or a
// refusal is logged and the run goes on.
void saveDesktopSettings(const std::string& path, const DesktopSettings& settings, Log* log);

}  // namespace ov::app
