#pragma once
// The sky's model without any scene: seasons, weather presets, the sun's path
// over the day, the colours of sky and light, and the temperature. Pure
// functions, so the look of any hour and weather can be checked on its own.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace ov {

enum class Season { Spring = 0, Summer = 1, Autumn = 2, Winter = 3 };

const char* seasonName(Season season);
// Meteorological seasons of the northern half of the world, by day of year
// (1-based): March to May is spring, June to August summer, and so on.
Season seasonFromDayOfYear(int year, int dayOfYear);
bool isLeapYear(int year);
int daysInYear(int year);

// Bit of a season in WeatherPreset::seasons.
constexpr uint8_t seasonBit(Season s) { return static_cast<uint8_t>(1u << static_cast<int>(s)); }
constexpr uint8_t kAllSeasons = 0x0F;
constexpr uint8_t kNotWinter = kAllSeasons & ~seasonBit(Season::Winter);

// The parts of a weather that blend when the preset changes.
struct WeatherState {
  float cloudCover = 0;   // 0 clear .. 1 overcast
  float fogDensity = 0;   // exponential fog, per metre
  float rain = 0;         // 0 .. 1 intensity
  float snow = 0;         // 0 .. 1 intensity
  float sunlight = 1;     // multiplier of direct sun and moon light
  float lightning = 0;    // flashes per minute
};

WeatherState blend(const WeatherState& from, const WeatherState& to, float t);

struct WeatherPreset {
  std::string name;
  WeatherState state;
  float temperatureOffset = 0;    // degrees added to the season and hour model
  float temperatureCap = 100;     // snow cannot fall in a warm afternoon
  uint8_t seasons = kAllSeasons;  // seasons the automatic switch may pick it in
};

// Clear Sky, Cloudy 1 to 4, Foggy 1, Light and Heavy Rain, Storm, Light and
// Heavy Snow.
const std::vector<WeatherPreset>& standardWeatherPresets();

// Unit vector from the ground towards the sun at `hours` (0..24). The sun
// rises in the east (+x) at 06:00, stands due south (-z) at noon and sets in
// the west at 18:00, so day and night split where the weather report expects.
Vec3 sunDirection(float hours);

// Everything the renderer needs to draw one moment of the sky.
struct SkyLook {
  Color zenithColor;
  Color horizonColor;
  Color ambientColor;       // colour times intensity
  Vec3 sunDirection;
  Color sunColor;
  float sunIntensity = 0;   // 0 below the horizon
  Vec3 moonDirection;
  float moonIntensity = 0;  // 0 below the horizon
  Color fogColor;
  float fogDensity = 0;
  float cloudCover = 0;
  float haze = 0;           // 0..1, how much the fog veils the sky itself
  float rain = 0;
  float snow = 0;
  float lightningFlash = 0; // 0..1, brightens sky and ambient for a moment
  float daylight = 0;       // 0 deep night .. 1 full day
};

SkyLook computeSkyLook(float hours, const WeatherState& weather, float lightningFlash);

// How the rain or snow of a look falls around the viewer: particles spawn in
// a box above the viewer and fall through it.
struct PrecipitationLook {
  enum class Kind { None, Rain, Snow } kind = Kind::None;
  float particlesPerSecond = 0;
  float fallSpeed = 0;       // metres per second
  float drift = 0;           // sideways wander, metres per second
  float size = 0;            // metres
  float lifetime = 0;        // seconds a particle lives (long enough to reach the ground)
  Color color;
  Vec3 boxHalfExtent;        // spawn box around the point above the viewer
  float heightAboveViewer = 0;
};

// The heavier of rain and snow wins; neither gives Kind::None.
PrecipitationLook precipitationFor(const SkyLook& look);

// Degrees Celsius: a base per season, a swing over the day (warmest at 15:00,
// flattened by clouds) and the preset's offset and cap.
float temperatureCelsius(Season season, float hours, const WeatherPreset& preset);
// Rounded to whole degrees: "14°C", "-3°C".
std::string temperatureDisplayText(float celsius);

}  // namespace ov
