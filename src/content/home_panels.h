#pragma once
// The home scene's interface: main screen, garage, job set-up maps, job
// search, settings, feedback, pop-ups, loading and the intro's fade. Builds
// the panels and wires their buttons to the home controller, whose scene
// references it fills.
#include <string>
#include <vector>

#include "platform/object.h"

namespace ov {
class Engine;
class SceneObject;
class GamePlayUIController;
}  // namespace ov

namespace ov::content {

struct HomeInterfaceOptions {
  std::vector<std::string> locations;  // names of the world's locations, in table order
  std::vector<Ref<SceneObject>> vehicleLights;  // switched on at night by the day control
};

// Everything the controller refers to on screen is set on `ui`; the fade
// image is what the intro timeline fades.
struct HomeInterface {
  SceneObject* fadeImage = nullptr;
};

HomeInterface buildHomeInterface(Engine& engine, GamePlayUIController& ui, const HomeInterfaceOptions& options);

}  // namespace ov::content
