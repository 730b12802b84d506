#pragma once
// Game controllers through SDL's game-controller interface, plugged in before
// the start or at any time after. The first one plugged in drives: its
// triggers and left stick become the input's GamepadState, its buttons press
// the keys of gamepadKeyFor(). When it is unplugged, what it held is let go
// and the next plugged-in controller takes over.
#include <vector>

#include "platform/input.h"

union SDL_Event;
struct _SDL_GameController;

namespace ov::app {

class Gamepads {
 public:
  // Starts SDL's controller subsystem and opens what is plugged in. Without
  // the subsystem (it can fail) the game simply has no controller.
  explicit Gamepads(Input& input);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Handles controller events (plug, unplug, buttons); true when it was one.
  bool handle(const SDL_Event& event);
  // Writes the driving controller's triggers and stick into the input.
  void apply();
  int connectedCount() const { return static_cast<int>(open_.size()); }

 private:
  struct Pad {
    _SDL_GameController* controller;
    int instanceId;
  };
  void open(int deviceIndex);
  void close(int instanceId);
  void releaseHeld();

  Input& input_;
  bool started_ = false;
  std::vector<Pad> open_;  // plug-in order; the front one drives
  bool held_[static_cast<int>(GamepadButton::Count)] = {};
};

}  // namespace ov::app
