#include "app/window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

namespace ov::app {

namespace {

bool invisibleDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

// A display server that is starting or busy (many windows opening at once)
// may turn a connection away for a moment: try again for about two seconds.
bool initVideo(Uint32 subsystems) {
  // Makes up to 41 attempts with 40 pauses of 50 ms between them, blocking the caller meanwhile.
  // After a failure, SDL_GetError still describes the last attempt.
  for (int tries = 0;; ++tries) {
    if (SDL_InitSubSystem(subsystems) == 0) return true;
    if (tries >= 40) return false;
    SDL_Delay(50);
  }
}

// Set once a display has answered; the video system is then kept started.
bool displayAnswered = false;

}  // namespace

std::string displayProblem() {
  if (displayAnswered) return {};
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
#if defined(__EMSCRIPTEN__)
  // The page's canvas is the display.
  (void)set;
#else
  // Nothing to try: answer before the drivers' probes print their own noise.
  if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
    return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
           "run with --headless to play without one";
  // Try only the kind of display that is named, so no other driver's probe
  // prints its complaints and no invisible fallback is taken.
  if (!set("SDL_VIDEODRIVER")) {
    if (!set("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    else if (!set("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  }
#endif
  if (!initVideo(SDL_INIT_VIDEO))
    return std::string("no display to open a window on (") + SDL_GetError() + "); run with --headless to play without one";
  const char* driver = SDL_GetCurrentVideoDriver();
  bool invisible = invisibleDriver(driver) && !(asked && *asked && invisibleDriver(asked));
  if (invisible) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY name none that answers); "
           "run with --headless to play without one";
  }
  // A display that answered stays connected for the window that follows:
  // each connection costs tens of milliseconds of the start.
  displayAnswered = true;
  return {};
}

std::unique_ptr<GlWindow> GlWindow::open(int width, int height, bool hidden, std::string& error) {
  if (std::string problem = displayProblem(); !problem.empty()) {
    error = problem;
    return nullptr;
  }
  if (!initVideo(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
#if defined(OV_GLES)
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (hidden) flags |= SDL_WINDOW_HIDDEN;
  std::unique_ptr<GlWindow> w(new GlWindow);
  w->window_ = SDL_CreateWindow("Ostrevine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_SetSwapInterval(0);
  return w;
}

GlWindow::~GlWindow() {
  // The context goes before the window it was made for. It is null when its creation failed and
  // just the window exists.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Size in pixels, for viewports and screenshots. On a high-DPI display it can exceed size(): a
// 1280x720 window at double scale has 2560x1440 pixels.
void GlWindow::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void GlWindow::size(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void GlWindow::resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

// The back buffer's contents are undefined after this, so pixels must be read before it.
void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

// Uses the desktop's own resolution, so the display mode does not change.
void GlWindow::setFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

// The desktop fullscreen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test covers the mode
// set above.
bool GlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

// False means the driver refused, and the caller must pace frames some other way.
bool GlWindow::enableVsync() { return SDL_GL_SetSwapInterval(1) == 0; }

double GlWindow::refreshRate() const {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window_);
  // Zero stands for an unknown rate, so check for it before dividing by the result.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

}  // namespace ov::app
