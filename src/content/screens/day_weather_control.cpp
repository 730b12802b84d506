/*
 * Fills one DaySeasonWeatherSystem from parts a scene has already drawn. Two tables of member
 * pointers pair each position in the caller's indicator lists with a field of the system, so list
 * order alone decides what an indicator stands for. The lists and buttons are checked first, then
 * the fields are filled, and the clicks are bound last because they need the finished component.
 */
#include "content/screens/day_weather_control.h"

#include <iterator>
#include <stdexcept>
#include <utility>

#include "platform/engine.h"
#include "platform/ui.h"
#include "world/DaySeasonWeatherSystem.h"

namespace ov::content {

namespace {

using Slot = Ref<SceneObject> DaySeasonWeatherSystem::*;
using S = DaySeasonWeatherSystem;
// The system's indicators in the order the control lists them.
constexpr Slot kTimeOfDaySlots[] = {&S::NoonObj, &S::SunsetObj, &S::NightObj, &S::SunriseObj};
// Position is the only link: weatherIndicators[4] lands in FoggyObj. Reordering this table without
// the callers' lists swaps indicators unnoticed, since only the sizes are compared.
constexpr Slot kWeatherSlots[] = {&S::ClearObj,     &S::LightCloudsObj, &S::MediumCloudsObj, &S::HeavyCloudsObj,
                                  &S::FoggyObj,     &S::LightRainObj,   &S::HeavyRainObj,    &S::RainStormObj};

}  // namespace

DaySeasonWeatherSystem& buildDayWeatherSystem(Engine& e, DayWeatherControl control) {
  // Throws before any object is created; the loops below index both lists without a bounds check
  // and rely on this.
  if (control.timeOfDayIndicators.size() != std::size(kTimeOfDaySlots) ||
      control.weatherIndicators.size() != std::size(kWeatherSlots) || !control.nextTimeOfDay || !control.nextWeather)
    throw std::logic_error("the day-and-weather control needs 4 time-of-day and 8 weather indicators and two buttons");
  SceneObject& holder = e.createObject("DaySeasonWeatherSystem");
  auto& system = holder.addWith<DaySeasonWeatherSystem>([&](DaySeasonWeatherSystem& s) {
    s.ChangingTimeOfDayPanel = control.changingTimeOfDayPanel;
    s.ChangingWeatherPanel = control.changingWeatherPanel;
    s.VehicleLights = std::move(control.vehicleLights);
    for (size_t i = 0; i < std::size(kTimeOfDaySlots); ++i) s.*kTimeOfDaySlots[i] = control.timeOfDayIndicators[i];
    for (size_t i = 0; i < std::size(kWeatherSlots); ++i) s.*kWeatherSlots[i] = control.weatherIndicators[i];
  });
  control.nextTimeOfDay->bindClick(system, &DaySeasonWeatherSystem::ChangeDayNight);
  control.nextWeather->bindClick(system, &DaySeasonWeatherSystem::ChangeWeather);
  return system;
}

}  // namespace ov::content
