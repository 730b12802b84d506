/*
 * Loads stored state and prints it as JSON, with errors kept to stderr so that stdout can be
 * piped. PrefStore records a load error to be asked for, while reading the save throws, hence the
 * two forms of check.
 */
#include "app/dump_state.h"

#include <cstdio>
#include <exception>
#include <iostream>

#include "app/runtime.h"
#include "platform/prefs.h"
#include "state/SaveFile.h"

namespace ov::app {

static int failWith(const std::string& message) {
  std::fprintf(stderr, "ostrevine: %s\n", message.c_str());
  return kExitFailure;
}

int dumpPrefs(const Options& options) {
  PrefStore prefs(options.dataDir + "/prefs.json", nullptr, PrefAccess::ReadOnly);
  // Checked before printing, so a failed load leaves stdout empty.
  if (!prefs.loadError().empty()) return failWith("preferences: " + prefs.loadError());
  std::cout << prefs.toJson() << "\n";
  return kExitOk;
}

int dumpSave(const Options& options) {
  try {
    TruckGameData data = SaveFile::inDataDirectory(options.dataDir).read();
    std::cout << toJson(data) << "\n";
    return kExitOk;
  } catch (const std::exception& e) {
    return failWith(e.what());
  }
}

}  // namespace ov::app
