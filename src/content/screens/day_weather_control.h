#pragma once
// The day-and-weather control a scene puts on screen: its parts (drawn in the
// scene's own look) wired to one DaySeasonWeatherSystem.
#include <vector>

#include "platform/object.h"

namespace ov {
class Button;
class DaySeasonWeatherSystem;
class Engine;
}  // namespace ov

namespace ov::content {

struct DayWeatherControl {
  Ref<SceneObject> changingTimeOfDayPanel;
  Ref<SceneObject> changingWeatherPanel;
  // Noon, Sunset, Night, Sunrise.
  std::vector<Ref<SceneObject>> timeOfDayIndicators;
  // Clear, LightClouds, MediumClouds, HeavyClouds, Foggy, LightRain, HeavyRain, RainStorm.
  std::vector<Ref<SceneObject>> weatherIndicators;
  std::vector<Ref<SceneObject>> vehicleLights;  // switched on at night
  Button* nextTimeOfDay = nullptr;
  Button* nextWeather = nullptr;
};

// The system on a new root object "DaySeasonWeatherSystem"; the two buttons step its cycles.
DaySeasonWeatherSystem& buildDayWeatherSystem(Engine& engine, DayWeatherControl control);

}  // namespace ov::content
