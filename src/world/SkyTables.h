#pragma once
// The time-of-day and weather tables: which clock and which weather preset
// each stored choice sets, and the order the buttons cycle them in. The home
// scene's day-and-weather buttons and the driving scene's start-up both
// apply the stored choices through these, so the two never disagree.
#include <array>
#include <string_view>

namespace ov {

class SkySystem;

enum class VehicleLightsChange { Unchanged, SwitchOn, SwitchOff };

struct TimeOfDayEntry {
  std::string_view value;  // the stored "TimeOfDay" word
  std::string_view next;
  int hour;                // 24 is midnight at the end of the day, not 0
  int minute;
  VehicleLightsChange lights;  // what reaching this value does to the vehicle lights
};

struct WeatherEntry {
  std::string_view value;  // the stored "Weather" word
  std::string_view next;
  std::string_view presetName;
};

// Every clock the tables set is on this day, at second 0.
inline constexpr int kSkyYear = 2021;
inline constexpr int kSkyDayOfYear = 1;
inline constexpr int kSkySecond = 0;

inline constexpr std::array<TimeOfDayEntry, 4> kTimesOfDay{{
    {"Noon", "Sunset", 12, 0, VehicleLightsChange::Unchanged},
    {"Sunset", "Night", 17, 45, VehicleLightsChange::Unchanged},
    {"Night", "Sunrise", 24, 0, VehicleLightsChange::SwitchOn},
    {"Sunrise", "Noon", 8, 0, VehicleLightsChange::SwitchOff},
}};

inline constexpr std::array<WeatherEntry, 8> kWeathers{{
    {"Clear", "LightClouds", "Clear Sky"},
    {"LightClouds", "MediumClouds", "Cloudy 2"},
    {"MediumClouds", "HeavyClouds", "Cloudy 3"},
    {"HeavyClouds", "Foggy", "Cloudy 4"},
    {"Foggy", "LightRain", "Foggy 1"},
    {"LightRain", "HeavyRain", "Light Rain"},
    {"HeavyRain", "RainStorm", "Heavy Rain"},
    {"RainStorm", "Clear", "Storm"},
}};

// Exact, case-sensitive look-ups; null for a word that is in no table.
const TimeOfDayEntry* findTimeOfDay(std::string_view value);
const WeatherEntry* findWeather(std::string_view value);

// Holds the sky still: stops its own time progress, season changes and
// weather changes, in that order.
void holdSky(SkySystem& sky);
// Sets the clock of a time-of-day word. An unlisted word changes nothing and
// returns false.
bool setSkyClockFor(SkySystem& sky, std::string_view timeOfDay);
// Changes the weather to the preset of a weather word. An unlisted word
// changes nothing and returns false.
bool setSkyWeatherFor(SkySystem& sky, std::string_view weather);

}  // namespace ov
