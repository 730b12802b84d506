#pragma once
// The window's renderer. Each frame, at the engine's drawing step (see
// RenderHook), it draws the world (through multisampling when the quality
// asks for it), then the interface in canvas order, then the F3 debug overlay.
#include <deque>
#include <functional>
#include <memory>

#include "app/interface_renderer.h"
#include "app/window.h"
#include "app/world_renderer.h"
#include "platform/engine.h"

union SDL_Event;
struct ImFontAtlas;

namespace ov::app {

// Calls the window's renderer at the engine's drawing step. The engine owns
// its systems for its whole life, so the window clears `draw` before it goes.
class RenderHook : public EngineSystem {
 public:
  std::function<void()> draw;
  void render() override {
    if (draw) draw();
  }
};

class Renderer {
 public:
  Renderer(Engine& engine, GlWindow& window);
  // Starts rasterising the interface's fonts on a worker, for the next
  // Renderer made (a window's start calls it before it opens its window).
  static void prepareFonts();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void drawFrame();
  // Passes a window event to the overlay's widgets.
  void processEvent(const SDL_Event& event);
  // True while the overlay's widgets take the mouse (the game does not get it).
  bool overlayWantsPointer() const;
  bool overlayVisible() const { return overlayVisible_; }
  void setOverlayVisible(bool visible) { overlayVisible_ = visible; }
  const WorldStats& worldStats() const { return world_->stats(); }

 private:
  void keepFontAtlasAsCoverage();
  void resolveTarget(int width, int height, int samples);
  void drawOverlay();

  Engine& engine_;
  GlWindow& window_;
  std::unique_ptr<ImFontAtlas> fontAtlas_;
  std::unique_ptr<WorldRenderer> world_;
  std::unique_ptr<InterfaceRenderer> interface_;
  GLuint msaaFramebuffer_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  int msaaWidth_ = 0, msaaHeight_ = 0, msaaSamples_ = 0;
  bool overlayVisible_ = false;
  std::deque<float> frameTimes_;
  double lastTime_ = -1;
};

}  // namespace ov::app
