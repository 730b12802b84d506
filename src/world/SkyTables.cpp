/*
 * Turns stored words into sky settings by searching two small constant tables from the front. The
 * returned pointers refer to those tables, so they stay valid for the whole run and need no
 * release.
 */
#include "world/SkyTables.h"

#include <string>

#include "platform/sky.h"

namespace ov {

const TimeOfDayEntry* findTimeOfDay(std::string_view value) {
  for (const auto& entry : kTimesOfDay)
    if (entry.value == value) return &entry;
  return nullptr;
}

const WeatherEntry* findWeather(std::string_view value) {
  for (const auto& entry : kWeathers)
    if (entry.value == value) return &entry;
  return nullptr;
}

void holdSky(SkySystem& sky) {
  sky.stopTimeProgress();
  sky.stopSeasonCalculation();
  sky.setAutomaticWeather(false);
}

bool setSkyClockFor(SkySystem& sky, std::string_view timeOfDay) {
  const TimeOfDayEntry* entry = findTimeOfDay(timeOfDay);
  if (!entry) return false;
  // "Sunset" sets day 1 of 2021 to 17:45:00; "Night" passes hour 24.
  sky.setClock(kSkyYear, kSkyDayOfYear, entry->hour, entry->minute, kSkySecond);
  return true;
}

bool setSkyWeatherFor(SkySystem& sky, std::string_view weather) {
  const WeatherEntry* entry = findWeather(weather);
  if (!entry) return false;
  sky.changeWeather(std::string(entry->presetName));
  return true;
}

}  // namespace ov
