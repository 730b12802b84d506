#pragma once
// Keyboard and pointer state for one frame. The window (or a script) feeds
// it; game code and the platform read it.
#include <string>
#include <unordered_map>

#include "platform/math.h"

namespace ov {

class Input {
 public:
  // Key names: "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space",
  // "Escape", "Return", "F3", letters and digits as themselves.
  void setKey(const std::string& key, bool down);
  bool keyHeld(const std::string& key) const;
  bool keyPressed(const std::string& key) const;   // went down this frame
  bool keyReleased(const std::string& key) const;  // went up this frame

  // Pointer in window pixels, origin top left.
  void setPointer(Vec2 position, bool down);
  Vec2 pointer() const { return pointer_; }
  bool pointerHeld() const { return pointerDown_; }
  bool pointerPressed() const { return pointerDown_ && !pointerWasDown_; }
  bool pointerReleased() const { return !pointerDown_ && pointerWasDown_; }

  // Called by the engine at the end of every frame.
  void endFrame();

 private:
  struct KeyState {
    bool down = false;
    bool pressed = false;
    bool released = false;
  };
  std::unordered_map<std::string, KeyState> keys_;
  Vec2 pointer_{};
  bool pointerDown_ = false;
  bool pointerWasDown_ = false;
};

}  // namespace ov
