#include "app/options.h"

#include <cmath>
#include <cstdlib>

namespace ov::app {

std::string defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/ostrevine";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/ostrevine";
  return ".ostrevine";
}

std::string usage() {
  return "usage: ostrevine [--headless] [--data-dir DIR] [--seconds S] [--log FILE] [--scene NAME]\n"
         "                 [--script FILE] [--size WxH] [--dump-prefs] [--dump-save] [--help]\n";
}

static bool parseSeconds(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0' && std::isfinite(out) && out >= 0;
}

static bool parseSize(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  char* end = nullptr;
  long lw = std::strtol(text.substr(0, x).c_str(), &end, 10);
  if (*end) return false;
  long lh = std::strtol(text.substr(x + 1).c_str(), &end, 10);
  if (*end || lw < 64 || lh < 64 || lw > 16384 || lh > 16384) return false;
  w = static_cast<int>(lw);
  h = static_cast<int>(lh);
  return true;
}

ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        r.error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--dump-prefs") o.dumpPrefs = true;
    else if (a == "--dump-save") o.dumpSave = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--data-dir") { if (!value(o.dataDir)) return r; }
    else if (a == "--log") { if (!value(o.logFile)) return r; }
    else if (a == "--scene") { if (!value(o.scene)) return r; }
    else if (a == "--script") { if (!value(o.script)) return r; }
    else if (a == "--seconds") {
      if (!value(v)) return r;
      double s = 0;
      if (!parseSeconds(v, s)) {
        r.error = "bad value for --seconds: '" + v + "' (a number of seconds, 0 or more)";
        return r;
      }
      o.seconds = s;
    } else if (a == "--size") {
      if (!value(v)) return r;
      if (!parseSize(v, o.width, o.height)) {
        r.error = "bad value for --size: '" + v + "' (WIDTHxHEIGHT, e.g. 1280x720)";
        return r;
      }
      o.sizeGiven = true;
    } else {
      r.error = "unknown option: " + a;
      return r;
    }
  }
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  return r;
}

}  // namespace ov::app
