#pragma once
// An SDL2 window with an OpenGL 3.3 core context.
#include <memory>
#include <string>

struct SDL_Window;

namespace ov::app {

// Why no window can be shown here, in one line, or empty when one can: SDL
// falls back to an invisible offscreen driver when there is no display, and
// a game nobody can see is no start. Asking for that driver on purpose
// (SDL_VIDEODRIVER=offscreen) is allowed. Once a display has answered, the
// video system stays started and later calls answer at once.
std::string displayProblem();

class GlWindow {
 public:
  // Null (and `error` set) when no display, window or context is available.
  static std::unique_ptr<GlWindow> open(int width, int height, bool hidden, std::string& error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  void* context() const { return context_; }
  // The drawable size in pixels (may differ from the window size on high-DPI screens).
  void drawableSize(int& width, int& height) const;
  // The window's size in screen coordinates.
  void size(int& width, int& height) const;
  void resize(int width, int height);
  void swap();

  // Desktop-sized borderless fullscreen, so switching is quick and keeps the mode.
  void setFullscreen(bool on);
  bool fullscreen() const;
  // Asks the driver to wait for the display on every swap; false when it refuses.
  bool enableVsync();
  // The refresh rate of the window's display in Hz, or 0 when it does not say.
  double refreshRate() const;

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace ov::app
