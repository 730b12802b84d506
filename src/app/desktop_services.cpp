/*
 * Hands the engine's OS service a backend whose callbacks reach the SDL clipboard and the
 * service's own notices.
 */
#include "app/desktop_services.h"

#include <SDL2/SDL.h>

#include "platform/engine.h"
#include "platform/os.h"

namespace ov::app {

namespace {

bool copyToClipboard(Log& log, const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  log.error(std::string("clipboard: ") + SDL_GetError());
  return false;
}

}  // namespace

void installDesktopServices(Engine& engine) {
  Log& log = engine.log();
  // The callbacks hold the log and the engine by reference, so both must outlive the backend.
  os::service(engine).setBackend(std::make_unique<os::DesktopBackend>(
      log, "xdg-open", [&log](const std::string& text) { return copyToClipboard(log, text); },
      [&engine](const std::string& notice) { os::service(engine).showNotice(notice); }));
}

}  // namespace ov::app
