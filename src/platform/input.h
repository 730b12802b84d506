#pragma once
// Keyboard, pointer, game-controller and window-focus state for one frame.
// The window (or a script) feeds it; game code and the platform read it.
#include <string>
#include <unordered_map>

#include "platform/math.h"

namespace ov {

// The analog part of a game controller, already shaped for driving: gas and
// brake 0..1 from the triggers, steer -1 (left) .. 1 (right) from the left
// stick with its dead zone taken out. The controller's buttons arrive as the
// keys of gamepadKeyFor() instead, so shortcuts and the vehicle read one
// set of names.
struct GamepadState {
  bool connected = false;
  float gas = 0;
  float brake = 0;
  float steer = 0;
};

// A controller's buttons by their position on a standard pad.
enum class GamepadButton {
  South, East, West, North,          // A, B, X, Y on most pads
  Back, Guide, Start,
  LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  Count
};

// The key name a controller button presses (empty: none). One table for the
// whole game: the heads-up display's shortcuts use the same keys.
//   South "Space" (handbrake)      East "Escape" (back, pause)
//   West "H" (horn)                North "V" (camera view)
//   LeftShoulder "Z" / RightShoulder "C" (left / right indicator)
//   Start "Escape"                 Back "L" (headlights)
//   DpadUp "F" (drive)             DpadDown "R" (reverse)
//   DpadLeft "X" (hazard lights)   DpadRight "B" (seat belt)
//   LeftStick "I" (engine)         RightStick "M" (the big map)
const char* gamepadKeyFor(GamepadButton button);

// Stick and trigger shaping: raw axis values -1..1 (triggers 0..1) to the
// driving values. Inside the dead zone the stick reads 0; outside it the
// value rises from 0 so that small corrections stay possible.
constexpr float kStickDeadZone = 0.15f;
constexpr float kTriggerDeadZone = 0.05f;
float shapeStick(float raw);
float shapeTrigger(float raw);

class Input {
 public:
  // Key names: "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space",
  // "Escape", "Return", "Tab", "F1".."F12", letters and digits as themselves.
  void setKey(const std::string& key, bool down);
  bool keyHeld(const std::string& key) const;
  bool keyPressed(const std::string& key) const;   // went down this frame
  bool keyReleased(const std::string& key) const;  // went up this frame
  bool anyKeyPressed() const;

  // Pointer in window pixels, origin top left.
  void setPointer(Vec2 position, bool down);
  Vec2 pointer() const { return pointer_; }
  bool pointerHeld() const { return pointerDown_; }
  bool pointerPressed() const { return pointerDown_ && !pointerWasDown_; }
  bool pointerReleased() const { return !pointerDown_ && pointerWasDown_; }

  // The analog state of the game controller in use (the first one plugged in).
  void setGamepad(const GamepadState& state);
  const GamepadState& gamepad() const { return keysTaken_ ? idleGamepad_ : gamepad_; }

  // Something in front of the whole game (a full-screen video) takes the
  // keys and the controller: while taken, every key reads up and the
  // controller reads centred. The devices are still followed, so a key held
  // through it reads held, but not pressed, once it is given back. Giving
  // them back takes effect when the frame ends, so the key press that closed
  // the front thing does not reach the game in the same frame.
  void takeKeys() { keysTaken_ = true, givingBack_ = false; }
  void giveKeysBack() { givingBack_ = keysTaken_; }
  bool keysTaken() const { return keysTaken_; }
  // For what took them: the key went down this frame, taken or not.
  bool takenKeyPressed(const std::string& key) const;

  // Window focus. Losing it lets go of every held key and of the controller
  // (their releases arrive elsewhere), and focusLost() is true for that frame.
  void setFocused(bool focused);
  bool focused() const { return focused_; }
  bool focusLost() const { return focusLost_; }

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
  GamepadState gamepad_;
  GamepadState idleGamepad_;  // what the game reads while the keys are taken
  bool keysTaken_ = false;
  bool givingBack_ = false;  // keysTaken_ ends with this frame
  bool focused_ = true;
  bool focusLost_ = false;
};

}  // namespace ov
