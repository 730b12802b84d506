#pragma once
// Decides whether a frame needs drawing at all. A screen without a camera
// (loading, about-us, menus over a plain backdrop) looks the same from frame
// to frame until its interface changes; redrawing it anyway keeps a software
// rasteriser busy for nothing. The gate compares what the interface would
// draw with what it drew last and lets the frame through only on a change,
// while a camera draws a world that can be seen (no opaque screen covers
// it), or when the window asks (forceNext()).
#include <cstdint>

namespace ov {
class Engine;
}

namespace ov::app {

class RedrawGate {
 public:
  // Whether this frame should be drawn; remembers the interface it saw.
  bool shouldDraw(const Engine& engine);
  // The next frame is drawn whatever it shows (exposed window, resize, input,
  // a screenshot due).
  void forceNext() { forced_ = true; }

  // A fingerprint of what the interface draws: positions, colours, texts,
  // fills and textures of every item.
  static uint64_t interfaceFingerprint(const Engine& engine);

 private:
  bool forced_ = true;  // the first frame is always drawn
  uint64_t last_ = 0;
};

}  // namespace ov::app
