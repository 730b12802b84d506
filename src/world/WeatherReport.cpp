/*
 * Shows the sky's state on a panel as a snapshot taken each time the panel is enabled. onCreate
 * and onDisable blank every indicator, so onEnable only has to switch on those that apply. Time,
 * weather and season each go through their own mapping to an indicator, and the temperature is
 * shown as the sky's own text.
 */
#include "world/WeatherReport.h"

#include <stdexcept>
#include <string>

#include "platform/sky.h"
#include "presentation/AudioController.h"

namespace ov {

namespace {

// Day from 06:00 to 18:00, both included.
constexpr float kDayStarts = 6.0f;
// 18.0 still counts as day, while 18.25 and 5.5 are night.
constexpr float kDayEnds = 18.0f;

}  // namespace

void WeatherReport::onCreate() { clear(false); }

// When the scene is unloaded with the panel open, the indicators may already
// be gone: nothing is left to hide then.
void WeatherReport::onDisable() { clear(true); }

void WeatherReport::clear(bool skipDestroyed) {
  for (Ref<SceneObject>* indicator :
       {&TimeOfDay_Day, &TimeOfDay_Night, &Weather_ClearSky, &Weather_Clouds, &Weather_Fog, &Weather_Snow,
        &Weather_Rain, &Weather_Storm, &Season_Spring, &Season_Summer, &Season_Winter, &Season_Autumn}) {
    // At creation a missing indicator is not skipped; only the clearing on disable tolerates one.
    if (skipDestroyed && !*indicator) continue;
    (*indicator)->setActive(false);
  }
  if (skipDestroyed && !TemperatureText) return;
  TemperatureText->text = "--";
}

// Several presets share one indicator: "Cloudy 1" to "Cloudy 4" all give Weather_Clouds. An
// unknown preset yields null, and the panel then shows no weather.
Ref<SceneObject>* WeatherReport::weatherIndicator(const std::string& presetName) {
  if (presetName == "Clear Sky") return &Weather_ClearSky;
  if (presetName == "Cloudy 1" || presetName == "Cloudy 2" || presetName == "Cloudy 3" || presetName == "Cloudy 4")
    return &Weather_Clouds;
  if (presetName == "Foggy 1") return &Weather_Fog;
  if (presetName == "Heavy Rain" || presetName == "Light Rain") return &Weather_Rain;
  if (presetName == "Heavy Snow" || presetName == "Light Snow") return &Weather_Snow;
  if (presetName == "Storm") return &Weather_Storm;
  return nullptr;
}

Ref<SceneObject>& WeatherReport::seasonIndicator(const char* seasonName) {
  // Copied into a string so that the comparisons below test the text, not the pointer.
  const std::string name = seasonName;
  if (name == "Spring") return Season_Spring;
  if (name == "Summer") return Season_Summer;
  if (name == "Autumn") return Season_Autumn;
  if (name == "Winter") return Season_Winter;
  throw std::logic_error("the sky reports an unknown season '" + name + "'");
}

void WeatherReport::onEnable() {
  AudioController::Instance().PlaySFX("Transition");
  SkySystem& sky = SkyManager::instance();

  const float hour = sky.timeOfDay();
  const bool day = hour >= kDayStarts && hour <= kDayEnds;
  (day ? TimeOfDay_Day : TimeOfDay_Night)->setActive(true);

  if (Ref<SceneObject>* weather = weatherIndicator(sky.currentWeatherPresetName())) (*weather)->setActive(true);

  seasonIndicator(seasonName(sky.currentSeason()))->setActive(true);

  TemperatureText->text = sky.temperatureText();
}

}  // namespace ov
