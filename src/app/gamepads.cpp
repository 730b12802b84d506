/*
 * Turns SDL controller input into the engine's Input by two routes: handle() passes button events
 * on as key presses, and apply() polls the triggers and the stick. Both listen only to the front
 * of open_, so the order of that list decides who drives. held_ remembers which buttons that pad
 * has down, so that they can be released when it goes.
 */
#include "app/gamepads.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace ov::app {

namespace {

// SDL numbers its buttons in the order of GamepadButton.
static_assert(SDL_CONTROLLER_BUTTON_A == static_cast<int>(GamepadButton::South));
// handle() casts SDL's number straight to GamepadButton, so a shift between the two orders has to
// stop the build.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(GamepadButton::DpadRight));

float axis(SDL_GameController* c, SDL_GameControllerAxis a) {
  // SDL's range is lopsided: -32768 / 32767 falls just below -1 and is clamped.
  return std::max(-1.0f, SDL_GameControllerGetAxis(c, a) / 32767.0f);
}

}  // namespace

Gamepads::Gamepads(Input& input) : input_(input) {
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
  if (!started_) return;
  // Devices present at the start also arrive as "added" events; opening them
  // here as well is harmless (open() skips what is already open).
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

Gamepads::~Gamepads() {
  for (auto& p : open_) SDL_GameControllerClose(p.controller);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

void Gamepads::open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // A device index shifts as controllers come and go; the instance id stays with one connection,
  // so pads are matched by it.
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (std::any_of(open_.begin(), open_.end(), [&](const Pad& p) { return p.instanceId == id; })) return;
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) open_.push_back({c, id});
}

void Gamepads::close(int instanceId) {
  auto it = std::find_if(open_.begin(), open_.end(), [&](const Pad& p) { return p.instanceId == instanceId; });
  if (it == open_.end()) return;
  // held_ describes the front pad alone, so unplugging another one must not release its keys. The
  // release comes before the erase puts a new pad in front.
  if (it == open_.begin()) releaseHeld();
  SDL_GameControllerClose(it->controller);
  open_.erase(it);
}

void Gamepads::releaseHeld() {
  for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
    if (held_[b]) {
      held_[b] = false;
      // An empty name marks a button without a key; the name is dereferenced, so it must not be
      // null.
      if (const char* key = gamepadKeyFor(static_cast<GamepadButton>(b)); *key) input_.setKey(key, false);
    }
}

bool Gamepads::handle(const SDL_Event& e) {
  switch (e.type) {
    // For this event "which" is a device index; for removal and buttons it is an instance id.
    case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: close(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (open_.empty() || e.cbutton.which != open_.front().instanceId) return true;  // only the driving pad
      int b = e.cbutton.button;
      // A number from Count upwards would index past held_.
      if (b < 0 || b >= static_cast<int>(GamepadButton::Count)) return true;
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      held_[b] = down;
      if (const char* key = gamepadKeyFor(static_cast<GamepadButton>(b)); *key) input_.setKey(key, down);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: return true;  // read in apply()
    default: return false;
  }
}

void Gamepads::apply() {
  // Built anew at each call, so nothing read from an unplugged pad lingers.
  GamepadState s;
  if (!open_.empty()) {
    SDL_GameController* c = open_.front().controller;
    s.connected = true;
    s.gas = shapeTrigger(axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    s.brake = shapeTrigger(axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    s.steer = shapeStick(axis(c, SDL_CONTROLLER_AXIS_LEFTX));
  }
  if (!input_.focused()) s.gas = s.brake = s.steer = 0;  // another window has the player's hands
  input_.setGamepad(s);
}

}  // namespace ov::app
