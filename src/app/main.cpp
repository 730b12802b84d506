// ostrevine: the game's executable.
#include <cstdio>
#include <iostream>

#include "app/dump_state.h"
#include "app/options.h"
#include "app/runtime.h"
#include "platform/engine.h"

using namespace ov;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "ostrevine: %s\n", parsed.error.c_str());
    return app::kExitUsage;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::cout << app::usage();
    return app::kExitOk;
  }
  if (options.dumpPrefs) return app::dumpPrefs(options);
  if (options.dumpSave) return app::dumpSave(options);
  try {
    auto engine = app::makeEngine(options);
    if (!engine) return app::kExitUsage;
    return options.headless ? app::runHeadless(*engine, options) : app::runWindow(*engine, options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ostrevine: %s\n", e.what());
    return app::kExitFailure;
  }
}
