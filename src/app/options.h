#pragma once
// Command-line options of the executable (platform options, not game settings).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ov::app {

struct Options {
  bool headless = false;
  std::string dataDir;           // resolved: never empty after parse
  std::optional<double> seconds; // quit after this much unscaled time
  std::string logFile;
  std::string scene;             // empty: the build's first scene
  std::string script;
  bool dumpPrefs = false;
  bool dumpSave = false;
  bool help = false;
  bool version = false;
  int width = 1280, height = 720;
  bool sizeGiven = false;        // --size was given: it wins over the window's kept size
  bool autopilot = false;        // hand every run's truck to the autopilot
  int autopilotJob = 1;          // the cargo job it picks, also for the script line (from 1)
  bool autopilotTough = false;   // the mode it picks: easy unless "tough"
  std::optional<uint32_t> seed;  // of every random draw; none: fixed headless, fresh in a window
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: print it and exit with code 2
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string defaultDataDir();
std::string usage();

}  // namespace ov::app
