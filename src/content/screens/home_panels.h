#pragma once
#include <functional>
// The home scene's interface: main screen, garage, job set-up maps, job
// search, settings, feedback, pop-ups, loading and the intro's fade, read
// from data/ui/home.json and the files it includes. Builds the panels, binds
// the home controller's references to them and wires their buttons to its
// operations by the names the files use.
#include <string>
#include <vector>

#include "content/kit/layout.h"
#include "platform/object.h"

namespace ov {
class Engine;
class SceneObject;
class GamePlayUIController;
}  // namespace ov

namespace ov::content {

struct DayWeatherControl;

inline constexpr const char* kHomeLayout = "home.json";

struct HomeInterfaceOptions {
  std::vector<std::string> locations;  // names of the world's locations, in table order
  std::vector<Ref<SceneObject>> vehicleLights;  // switched on at night by the day control
  std::function<int()> trailerOnDisplay = {};    // the trailer choice's mark follows it (from 1)
};

// Everything the controller refers to on screen is set on `ui`; the fade
// image is what the intro timeline fades.
struct HomeInterface {
  SceneObject* fadeImage = nullptr;
};

// The home controller's operations and interface fields, the day-and-weather
// control's parts and the intro's fade image, by the names the layout uses.
void publishHomeTargets(LayoutTargets& targets, GamePlayUIController& ui, DayWeatherControl& dayWeather,
                        HomeInterface& out);
// The home layout's own element kinds: gold read-outs, upgrade cards, the
// location maps, the job map and the control-side pictures.
LayoutKinds homeLayoutKinds(const HomeInterfaceOptions& options);

HomeInterface buildHomeInterface(Engine& engine, GamePlayUIController& ui, const HomeInterfaceOptions& options);

}  // namespace ov::content
