/*
 * Creates the day-and-weather system and wires it to indicators and buttons built elsewhere. The
 * counts are checked before the object is created, because the lists are then read by fixed
 * positions.
 */
#include "content/day_weather_control.h"

#include <stdexcept>
#include <utility>

#include "platform/engine.h"
#include "platform/ui.h"
#include "world/DaySeasonWeatherSystem.h"

namespace ov::content {

DaySeasonWeatherSystem& buildDayWeatherSystem(Engine& e, DayWeatherControl control) {
  if (control.timeOfDayIndicators.size() != 4 || control.weatherIndicators.size() != 8 || !control.nextTimeOfDay ||
      !control.nextWeather)
    throw std::logic_error("the day-and-weather control needs 4 time-of-day and 8 weather indicators and two buttons");
  const auto& times = control.timeOfDayIndicators;
  const auto& weathers = control.weatherIndicators;
  SceneObject& holder = e.createObject("DaySeasonWeatherSystem");
  auto& system = holder.addWith<DaySeasonWeatherSystem>([&](DaySeasonWeatherSystem& s) {
    s.ChangingTimeOfDayPanel = control.changingTimeOfDayPanel;
    s.ChangingWeatherPanel = control.changingWeatherPanel;
    // The control was passed by value, so its lights can be moved out without touching the
    // caller's.
    s.VehicleLights = std::move(control.vehicleLights);
    // Only the counts are checked, so the caller must keep this order: time index 2 is night,
    // weather index 4 is fog.
    s.NoonObj = times[0];
    s.SunsetObj = times[1];
    s.NightObj = times[2];
    s.SunriseObj = times[3];
    s.ClearObj = weathers[0];
    s.LightCloudsObj = weathers[1];
    s.MediumCloudsObj = weathers[2];
    s.HeavyCloudsObj = weathers[3];
    s.FoggyObj = weathers[4];
    s.LightRainObj = weathers[5];
    s.HeavyRainObj = weathers[6];
    s.RainStormObj = weathers[7];
  });
  control.nextTimeOfDay->bindClick(system, &DaySeasonWeatherSystem::ChangeDayNight);
  control.nextWeather->bindClick(system, &DaySeasonWeatherSystem::ChangeWeather);
  return system;
}

}  // namespace ov::content
