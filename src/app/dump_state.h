#pragma once
// --dump-prefs and --dump-save: print the stored state as JSON without
// changing anything on disk.
#include "app/options.h"

namespace ov::app {

// Both print one JSON object on stdout and return kExitOk, or print one line
// on stderr and return kExitFailure when the file cannot be read as stored
// state. Neither ever writes, moves or creates a file.
int dumpPrefs(const Options& options);
int dumpSave(const Options& options);

}  // namespace ov::app
