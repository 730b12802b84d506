/*
 * Turns the command line into an Options value plus an error text, and supplies the usage text and
 * the fallback data directory. parseOptions walks the arguments once; numbers and sizes go through
 * small whole-string parsers that write their result only on success. After the loop it fills in
 * and checks the data directory, so that step is skipped when an argument was refused.
 */
#include "app/options.h"

#include "app/decimal_number.h"

#include <charconv>
#include <filesystem>
#include <string_view>
#include <cstdlib>

namespace ov::app {

// An environment variable set to an empty string counts as unset. With neither variable usable the
// result is relative to the working directory.
std::string defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/ostrevine";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/ostrevine";
  return ".ostrevine";
}

std::string usage() {
  return "usage: ostrevine [--headless] [--data-dir DIR] [--seconds S] [--log FILE] [--scene NAME]\n"
         "                 [--script FILE] [--size WxH] [--dump-prefs] [--dump-save] [--version] [--help]\n"
         "                 [--autopilot] [--autopilot-job N] [--autopilot-mode easy|tough] [--seed N]\n";
}

// A whole decimal number within [lo, hi], nothing before or after it.
static bool parseDimension(std::string_view text, int lo, int hi, int& out) {
  int value = 0;
  // from_chars skips no blanks and takes no plus sign, but it stops quietly at the first foreign
  // character: "12px" yields 12, and only the end check refuses it.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return false;
  out = value;
  return true;
}

static bool parseSize(const std::string& text, int& w, int& h) {
  // Splits at the first x, so "1280x720x2" leaves "720x2" as the height, which fails.
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  std::string_view all(text);
  int lw = 0, lh = 0;
  if (!parseDimension(all.substr(0, x), 64, 16384, lw) || !parseDimension(all.substr(x + 1), 64, 16384, lh))
    return false;
  w = lw;
  h = lh;
  return true;
}

// Stops at the first bad argument, keeping the options read so far. A repeated option overwrites
// the earlier one.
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
      // Moves the loop's own index, so the value is not read as an option next. A value starting
      // with dashes is taken as it stands.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--dump-prefs") o.dumpPrefs = true;
    else if (a == "--dump-save") o.dumpSave = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--autopilot") o.autopilot = true;
    else if (a == "--autopilot-job") {
      if (!value(v)) return r;
      if (!parseDimension(v, 1, 99, o.autopilotJob)) {
        r.error = "bad value for --autopilot-job: '" + v + "' (a job number from 1)";
        return r;
      }
    } else if (a == "--autopilot-mode") {
      if (!value(v)) return r;
      if (v != "easy" && v != "tough") {
        r.error = "bad value for --autopilot-mode: '" + v + "' (easy or tough)";
        return r;
      }
      o.autopilotTough = v == "tough";
    }
    else if (a == "--seed") {
      if (!value(v)) return r;
      // The unsigned 32-bit type sets the range: from_chars refuses "-1" and reports 4294967296 as
      // out of range.
      uint32_t seed = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (ec != std::errc() || end != v.data() + v.size()) {
        r.error = "bad value for --seed: '" + v + "' (a whole number from 0 to 4294967295)";
        return r;
      }
      o.seed = seed;
    }
    else if (a == "--data-dir") { if (!value(o.dataDir)) return r; }
    else if (a == "--log") { if (!value(o.logFile)) return r; }
    else if (a == "--scene") { if (!value(o.scene)) return r; }
    else if (a == "--script") { if (!value(o.script)) return r; }
    else if (a == "--seconds") {
      if (!value(v)) return r;
      double s = 0;
      if (!parseDecimal(v, s)) {
        r.error = "bad value for --seconds: '" + v + "' (a number of seconds, 0 or more)";
        return r;
      }
      // Zero still fills the optional, so timeIsUp ends such a run before its first frame.
      o.seconds = s;
    } else if (a == "--size") {
      if (!value(v)) return r;
      if (!parseSize(v, o.width, o.height)) {
        r.error = "bad value for --size: '" + v + "' (WIDTHxHEIGHT, e.g. 1280x720)";
        return r;
      }
      // Recorded separately because asking for 1280x720 equals the defaults, yet must still
      // override the kept size and fullscreen.
      o.sizeGiven = true;
    } else {
      r.error = "unknown option: " + a;
      return r;
    }
  }
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  // Something that is there but is no directory cannot become one.
  std::error_code ec;
  // The error_code overload does not throw. A path that does not exist yet passes.
  auto status = std::filesystem::status(o.dataDir, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
    r.error = "bad value for --data-dir: '" + o.dataDir + "' is not a directory";
  return r;
}

}  // namespace ov::app
