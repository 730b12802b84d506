#pragma once
// The day-and-weather buttons of a scene: applies the stored time of day and
// weather to the sky two seconds after the scene starts, and moves each one
// step along its cycle when its button is pressed.
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "state/PrefKeys.h"

namespace ov {

class SkySystem;

class DaySeasonWeatherSystem : public Component {
 public:
  Ref<SceneObject> ChangingTimeOfDayPanel;
  Ref<SceneObject> ChangingWeatherPanel;
  std::vector<Ref<SceneObject>> VehicleLights;
  std::string CurrentTimeOfDay = pref::kDefaultTimeOfDay;
  std::string CurrentWeather = pref::kDefaultWeather;
  Ref<SceneObject> NoonObj, SunsetObj, NightObj, SunriseObj;
  Ref<SceneObject> ClearObj, LightCloudsObj, MediumCloudsObj, HeavyCloudsObj, FoggyObj, LightRainObj, HeavyRainObj,
      RainStormObj;

  void onCreate() override;
  void onFirstFrame() override;

  void SetUp();
  void ChangeDayNight();
  void ChangeWeather();

 private:
  Sequence ChangingTimeOfDayCo();
  Sequence ChangingWeatherCo();
  Ref<SceneObject>& timeOfDayIndicator(std::string_view value);
  Ref<SceneObject>& weatherIndicator(std::string_view value);
  void showVehicleLights(bool on);
};

}  // namespace ov
