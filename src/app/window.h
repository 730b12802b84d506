#pragma once
// An SDL2 window with an OpenGL 3.3 core context.
#include <memory>
#include <string>

struct SDL_Window;

namespace ov::app {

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
  void swap();

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace ov::app
