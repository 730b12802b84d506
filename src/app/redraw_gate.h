#pragma once
// Decides whether a frame needs drawing at all. A still screen (a menu, the
// home screen after its intro, a paused run behind its panel) looks the same
// from frame to frame; redrawing it anyway keeps a software rasteriser busy
// for nothing. The gate lets a frame through only when the picture can have
// changed since the last drawn one:
// - the interface draws something else (positions, colours, texts, fills);
// - while a camera's world can be seen: a transform moved, an object or a
//   component was shown or hidden (the engine's change stamp), what the
//   renderer reads of cameras, lights, meshes, their materials, the sky and
//   fog or the quality level differs, or a particle system moves;
// - the window asks (forceNext(): input, exposure, resize, a screenshot due).
// Tweens, timelines and animations count through what they move. After the
// last change of a world picture a few more frames are drawn, so that
// double-buffered camera textures (some drawn every n-th frame) and shadow
// maps that lag a frame catch up before the picture is left on screen.
#include <cstdint>

namespace ov {
class Engine;
}

namespace ov::app {

class RedrawGate {
 public:
  // Frames drawn after the last change of a visible world.
  static constexpr int kSettleFrames = 8;

  // Whether this frame should be drawn; remembers what it saw.
  bool shouldDraw(Engine& engine);
  // The next frame is drawn whatever it shows (exposed window, resize, input,
  // a screenshot due).
  void forceNext() { forced_ = true; }

  // A fingerprint of what the interface draws: positions, colours, texts,
  // fills and textures of every item.
  static uint64_t interfaceFingerprint(const Engine& engine);
  // A fingerprint of what the world renderer reads besides transforms and
  // activity: the enabled cameras, lights and mesh renderers with their
  // materials, the environment and the quality level.
  static uint64_t worldFingerprint(Engine& engine);

 private:
  bool worldChanged(Engine& engine);

  bool forced_ = true;  // the first frame is always drawn
  uint64_t lastInterface_ = 0;
  uint64_t lastStamp_ = 0;
  uint64_t lastWorld_ = 0;
  bool worldKnown_ = false;  // lastWorld_ holds the fingerprint at lastStamp_
  bool worldVisible_ = false;
  int settle_ = 0;
};

}  // namespace ov::app
