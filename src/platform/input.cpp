/*
 * Folds raw device reports into per-frame key, pointer and controller state. setKey() turns up and
 * down reports into a held flag plus pressed and released edges, and these edges last until
 * endFrame() clears them, so reports must arrive before the frame's reads and endFrame() after
 * them. Taking the keys hides this state from the ordinary queries while the recording goes on
 * underneath.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace ov {

const char* gamepadKeyFor(GamepadButton button) {
  switch (button) {
    case GamepadButton::South: return "Space";
    case GamepadButton::East: return "Escape";
    case GamepadButton::West: return "H";
    case GamepadButton::North: return "V";
    case GamepadButton::Back: return "L";
    case GamepadButton::Start: return "Escape";
    case GamepadButton::LeftStick: return "I";
    case GamepadButton::RightStick: return "M";
    case GamepadButton::LeftShoulder: return "Z";
    case GamepadButton::RightShoulder: return "C";
    case GamepadButton::DpadUp: return "F";
    case GamepadButton::DpadDown: return "R";
    case GamepadButton::DpadLeft: return "X";
    case GamepadButton::DpadRight: return "B";
    case GamepadButton::Guide:  // the system's own button
    case GamepadButton::Count: break;
  }
  return "";
}

float shapeStick(float raw) {
  float magnitude = std::fabs(raw);
  if (!(magnitude > kStickDeadZone)) return 0;  // NaN reads as centred
  float t = std::min(1.0f, (magnitude - kStickDeadZone) / (1 - kStickDeadZone));
  return std::copysign(t, raw);
}

float shapeTrigger(float raw) {
  // Negated so that NaN fails the test and yields 0, as in shapeStick().
  if (!(raw > kTriggerDeadZone)) return 0;
  return std::min(1.0f, (raw - kTriggerDeadZone) / (1 - kTriggerDeadZone));
}

void Input::setKey(const std::string& key, bool down) {
  KeyState& k = keys_[key];
  // Edges come only from a change, so a repeated down report is no new press. A tap within one
  // frame leaves both edges set.
  if (down && !k.down) k.pressed = true;
  if (!down && k.down) k.released = true;
  k.down = down;
}

bool Input::keyHeld(const std::string& key) const {
  auto it = keys_.find(key);
  return !keysTaken_ && it != keys_.end() && it->second.down;
}

bool Input::keyPressed(const std::string& key) const {
  auto it = keys_.find(key);
  return !keysTaken_ && it != keys_.end() && it->second.pressed;
}

bool Input::keyReleased(const std::string& key) const {
  auto it = keys_.find(key);
  return !keysTaken_ && it != keys_.end() && it->second.released;
}

bool Input::takenKeyPressed(const std::string& key) const {
  auto it = keys_.find(key);
  return it != keys_.end() && it->second.pressed;
}

bool Input::anyKeyPressed() const {
  return !keysTaken_ && std::any_of(keys_.begin(), keys_.end(), [](const auto& k) { return k.second.pressed; });
}

void Input::setGamepad(const GamepadState& state) {
  gamepad_ = state;
  // The idle copy keeps the connected flag, so a taken controller still looks plugged in.
  idleGamepad_ = GamepadState{};
  idleGamepad_.connected = state.connected;
}

void Input::setPointer(Vec2 position, bool down) {
  pointer_ = position;
  pointerDown_ = down;
}

void Input::setFocused(bool focused) {
  // setKey() is called below with names already in the map, so nothing is inserted while the map
  // is walked.
  if (focused_ && !focused) {
    focusLost_ = true;
    // A key let go while another window has the focus sends no release here.
    for (auto& [name, k] : keys_)
      if (k.down) setKey(name, false);
    gamepad_.gas = gamepad_.brake = gamepad_.steer = 0;
  }
  focused_ = focused;
}

void Input::endFrame() {
  if (givingBack_) keysTaken_ = givingBack_ = false;
  // Clears the edges in the same call that gives the keys back; k.down survives, so a held key
  // still reads held.
  for (auto& [name, k] : keys_) k.pressed = k.released = false;
  pointerWasDown_ = pointerDown_;
  focusLost_ = false;
}

}  // namespace ov
