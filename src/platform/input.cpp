#include "platform/input.h"

namespace ov {

void Input::setKey(const std::string& key, bool down) {
  KeyState& k = keys_[key];
  if (down && !k.down) k.pressed = true;
  if (!down && k.down) k.released = true;
  k.down = down;
}

bool Input::keyHeld(const std::string& key) const {
  auto it = keys_.find(key);
  return it != keys_.end() && it->second.down;
}

bool Input::keyPressed(const std::string& key) const {
  auto it = keys_.find(key);
  return it != keys_.end() && it->second.pressed;
}

bool Input::keyReleased(const std::string& key) const {
  auto it = keys_.find(key);
  return it != keys_.end() && it->second.released;
}

void Input::setPointer(Vec2 position, bool down) {
  pointer_ = position;
  pointerDown_ = down;
}

void Input::endFrame() {
  for (auto& [name, k] : keys_) k.pressed = k.released = false;
  pointerWasDown_ = pointerDown_;
}

}  // namespace ov
