// ostrevine: the game's executable.
#include <cstdio>
#include <iostream>
#include <optional>

#include "app/dump_state.h"
#include "app/options.h"
#include "app/runtime.h"
#include "content/tables/tables.h"
#include "platform/engine.h"
#include "platform/files.h"

using namespace ov;

namespace {

void say(const std::string& line) { std::fprintf(stderr, "ostrevine: %s\n", line.c_str()); }

// Takes the data directory for this copy of the game; an exit code (said in
// one line) when another copy already holds it or no lock can be taken.
std::optional<int> claimDataDirectory(const app::Options& options, std::unique_ptr<files::DirectoryLock>& lock) {
  files::ensureDirectory(options.dataDir);
  lock = std::make_unique<files::DirectoryLock>(options.dataDir);
  switch (lock->state()) {
    case files::DirectoryLock::State::Held: break;
    case files::DirectoryLock::State::InUse:
      say("the data directory " + options.dataDir + " is in use by another copy of the game" +
          (lock->detail().empty() ? "" : " (" + lock->detail() + ")") + "; quit that one first");
      return app::kExitFailure;
    case files::DirectoryLock::State::NoNewFiles:
      // Nothing can be written there, by this copy or alongside another:
      // the failing writes are reported when they happen and at the end.
      say("warning: " + lock->detail() + "; running without the data directory lock");
      break;
    case files::DirectoryLock::State::Unavailable:
      // Unlocked, a second copy could write the same files at the same time.
      say("the data directory " + options.dataDir + " cannot be locked (" + lock->detail() + "); not started");
      return app::kExitFailure;
  }
  // Only this copy writes here now: what a killed earlier run left is stale.
  for (const std::string& name : files::removeStaleTemporaries(options.dataDir))
    say("removed " + name + ", left in " + options.dataDir + " by an interrupted write");
  return std::nullopt;
}

// A run whose files were not all written does not end as a success.
int withWriteReport(int code, bool prefsUnsaved) {
  size_t failures = files::writeFailures();
  if (failures == 0 && !prefsUnsaved) return code;
  if (failures > 0)
    say(std::to_string(failures) + " file write" + (failures == 1 ? "" : "s") + " failed in this run (first: " +
        files::firstWriteFailure() + ")");
  if (prefsUnsaved) say("the last preference changes are not saved");
  return code == app::kExitOk ? app::kExitFailure : code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::parseOptions(args);
  if (!parsed.error.empty()) {
    say(parsed.error);
    return app::kExitUsage;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::cout << app::usage();
    return app::kExitOk;
  }
  if (options.version) {
    std::cout << "ostrevine " << OV_VERSION << "\n";
    return app::kExitOk;
  }
  if (options.dumpPrefs) return app::dumpPrefs(options);
  if (options.dumpSave) return app::dumpSave(options);
  try {
    // A damaged table stops the game here with its one line, before the data
    // directory (save, preferences, lock) is touched or any scene is built.
    content::loadAllTables();
    std::unique_ptr<files::DirectoryLock> lock;
    if (auto refused = claimDataDirectory(options, lock)) return *refused;
    // A window's run reads the world's tables while its window opens.
    auto engine = app::makeEngine(options, options.headless ? app::Start::Now : app::Start::Later);
    if (!engine) return app::kExitUsage;
    int code = options.headless ? app::runHeadless(*engine, options) : app::runWindow(*engine, options);
    engine->prefs().flush();
    bool prefsUnsaved = engine->prefs().unsaved();
    engine.reset();
    return withWriteReport(code, prefsUnsaved);
  } catch (const std::exception& e) {
    say(e.what());
    return app::kExitFailure;
  }
}
