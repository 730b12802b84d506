/*
 * Turns an hour, a weather state and a flash strength into colours, light strengths and fall
 * values by plain arithmetic. computeSkyLook gets the sun's direction from the hour, its elevation
 * from that direction and base colours from the elevation; clouds then grey those colours,
 * lightning adds to them and fog covers the result, in that order. precipitationFor reads a
 * finished look, so it comes after. Season and temperature are worked out apart from this and do
 * not touch the colours. Nothing is kept between calls except the preset table, built on first
 * use.
 */
#include "platform/sky_model.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace ov {

namespace {

// Latitude of the world: sets how high the noon sun stands (90 - 40 = 50 degrees).
constexpr float kLatitudeDeg = 40.0f;
// Fog at least this dense (per metre) veils the whole sky.
constexpr float kFogThatHidesTheSky = 0.02f;

// Colours of a clear sky by the sun's elevation, interpolated between keys.
struct LightKey {
  float elevationDeg;
  Color zenith, horizon, ambient, sun;
};

// Elevations must rise strictly from row to row: lightAt takes the first key at or above the sun
// and divides by the gap to the key before it.
constexpr std::array<LightKey, 6> kLightKeys{{
    {-18, {0.010f, 0.014f, 0.040f}, {0.020f, 0.030f, 0.070f}, {0.040f, 0.050f, 0.090f}, {0.0f, 0.0f, 0.0f}},
    {-6, {0.040f, 0.050f, 0.140f}, {0.200f, 0.140f, 0.220f}, {0.100f, 0.100f, 0.160f}, {0.8f, 0.3f, 0.2f}},
    {0, {0.180f, 0.260f, 0.500f}, {0.950f, 0.500f, 0.280f}, {0.380f, 0.300f, 0.320f}, {1.0f, 0.45f, 0.25f}},
    {8, {0.260f, 0.440f, 0.780f}, {0.900f, 0.720f, 0.600f}, {0.550f, 0.520f, 0.550f}, {1.0f, 0.78f, 0.6f}},
    {25, {0.240f, 0.480f, 0.920f}, {0.680f, 0.780f, 0.920f}, {0.680f, 0.700f, 0.760f}, {1.0f, 0.95f, 0.88f}},
    {90, {0.200f, 0.450f, 0.950f}, {0.650f, 0.780f, 0.950f}, {0.720f, 0.740f, 0.800f}, {1.0f, 0.98f, 0.95f}},
}};

// Clamps to the end keys outside -18..90 and blends linearly between neighbours inside. A sun at 4
// degrees lies between the keys 0 and 8, so t = 0.5 and the zenith red is (0.18 + 0.26) / 2 =
// 0.22.
LightKey lightAt(float elevationDeg) {
  if (elevationDeg <= kLightKeys.front().elevationDeg) return kLightKeys.front();
  for (size_t i = 1; i < kLightKeys.size(); ++i) {
    const LightKey& a = kLightKeys[i - 1];
    const LightKey& b = kLightKeys[i];
    if (elevationDeg <= b.elevationDeg) {
      float t = (elevationDeg - a.elevationDeg) / (b.elevationDeg - a.elevationDeg);
      return {elevationDeg, lerp(a.zenith, b.zenith, t), lerp(a.horizon, b.horizon, t), lerp(a.ambient, b.ambient, t),
              lerp(a.sun, b.sun, t)};
    }
  }
  return kLightKeys.back();
}

float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Clouds pull a colour towards a grey of about the same brightness, a little
// darker the thicker they are.
Color overcast(Color clear, float cloudCover) {
  // At full cover the grey has 65% of the clear brightness, and the 0.85 below still leaves 15% of
  // the original colour, so a sunset shows faintly through clouds.
  float grey = luminance(clear) * (1.0f - 0.35f * cloudCover);
  return lerp(clear, Color{grey, grey, grey * 1.04f}, 0.85f * cloudCover);
}

Color scaled(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
Color plus(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a}; }

// Rounding can push y of a unit vector just past 1, where asin gives NaN; the clamp prevents that.
float elevationDeg(Vec3 direction) { return std::asin(std::clamp(direction.y, -1.0f, 1.0f)) * kRadToDeg; }

// Takes seasons before the cap, the reverse of the struct's order, so that the cap can be left out
// for presets without one.
WeatherPreset preset(const char* name, WeatherState state, float temperatureOffset, uint8_t seasons,
                     float temperatureCap = 100) {
  return WeatherPreset{name, state, temperatureOffset, temperatureCap, seasons};
}

}  // namespace

const char* seasonName(Season season) {
  switch (season) {
    case Season::Spring: return "Spring";
    case Season::Summer: return "Summer";
    case Season::Autumn: return "Autumn";
    case Season::Winter: return "Winter";
  }
  return "";
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
int daysInYear(int year) { return isLeapYear(year) ? 366 : 365; }

Season seasonFromDayOfYear(int year, int dayOfYear) {
  const int leap = isLeapYear(year) ? 1 : 0;
  // Day numbers of the first of each month, one later in leap years. Day 60 is 1 March in 2021, so
  // spring, but 29 February in 2020, so still winter.
  const int march1 = 60 + leap, june1 = 152 + leap, september1 = 244 + leap, december1 = 335 + leap;
  if (dayOfYear < march1 || dayOfYear >= december1) return Season::Winter;
  if (dayOfYear < june1) return Season::Spring;
  if (dayOfYear < september1) return Season::Summer;
  return Season::Autumn;
}

WeatherState blend(const WeatherState& from, const WeatherState& to, float t) {
  // Clamped so that a blend running past its end stays at `to` instead of overshooting.
  t = clamp01(t);
  return {lerp(from.cloudCover, to.cloudCover, t), lerp(from.fogDensity, to.fogDensity, t), lerp(from.rain, to.rain, t),
          lerp(from.snow, to.snow, t),             lerp(from.sunlight, to.sunlight, t),     lerp(from.lightning, to.lightning, t)};
}

const std::vector<WeatherPreset>& standardWeatherPresets() {
  //                                  clouds  fog     rain  snow  sun   flashes/min
  static const std::vector<WeatherPreset> presets{
      preset("Clear Sky", {0.05f, 0.0012f, 0, 0, 1.00f, 0}, 2, kAllSeasons),
      preset("Cloudy 1", {0.25f, 0.0016f, 0, 0, 0.92f, 0}, 1, kAllSeasons),
      preset("Cloudy 2", {0.45f, 0.0020f, 0, 0, 0.82f, 0}, 0, kAllSeasons),
      preset("Cloudy 3", {0.65f, 0.0026f, 0, 0, 0.68f, 0}, -1, kAllSeasons),
      preset("Cloudy 4", {0.85f, 0.0034f, 0, 0, 0.52f, 0}, -2, kAllSeasons),
      preset("Foggy 1", {0.70f, 0.0300f, 0, 0, 0.45f, 0}, -3, kAllSeasons),
      preset("Light Rain", {0.80f, 0.0050f, 0.35f, 0, 0.50f, 0}, -4, kNotWinter),
      preset("Heavy Rain", {0.95f, 0.0090f, 0.85f, 0, 0.35f, 0}, -6, kNotWinter),
      preset("Storm", {1.00f, 0.0110f, 1.00f, 0, 0.25f, 6}, -7, kNotWinter),
      preset("Light Snow", {0.80f, 0.0070f, 0, 0.35f, 0.55f, 0}, -6, seasonBit(Season::Winter), 1),
      preset("Heavy Snow", {0.95f, 0.0140f, 0, 0.90f, 0.40f, 0}, -9, seasonBit(Season::Winter), -1),
  };
  return presets;
}

Vec3 sunDirection(float hours) {
  // 15 degrees per hour from noon: 06:00 gives -90, so x = 1 and y = 0, the eastern horizon. At
  // midnight the sun is 50 degrees below the ground.
  const float hourAngle = (hours - 12.0f) * 15.0f * kDegToRad;
  const float latitude = kLatitudeDeg * kDegToRad;
  return Vec3{-std::sin(hourAngle), std::cos(hourAngle) * std::cos(latitude), -std::cos(hourAngle) * std::sin(latitude)}
      .normalized();
}

SkyLook computeSkyLook(float hours, const WeatherState& weather, float lightningFlash) {
  SkyLook look;
  look.sunDirection = sunDirection(hours);
  look.moonDirection = -look.sunDirection;  // a full moon, opposite the sun
  const float sunElevation = elevationDeg(look.sunDirection);
  const float moonElevation = elevationDeg(look.moonDirection);
  const LightKey light = lightAt(sunElevation);
  const float clouds = clamp01(weather.cloudCover);

  // Reaches 0 with the sun 6 degrees below the horizon and 1 at 25 degrees above; at the horizon
  // itself it is 6 / 31, about 0.19.
  look.daylight = clamp01((sunElevation + 6.0f) / 31.0f);
  look.zenithColor = overcast(light.zenith, clouds);
  look.horizonColor = overcast(light.horizon, clouds);
  look.ambientColor = scaled(overcast(light.ambient, clouds), 0.75f + 0.25f * weather.sunlight);
  look.sunColor = light.sun;
  // Fades in over the first 6 degrees, so the light does not pop on at sunrise: at 3 degrees it
  // has half its strength.
  look.sunIntensity = clamp01(sunElevation / 6.0f) * weather.sunlight;
  // The moon stands as high as the sun is low, so it rises while some daylight is left; the last
  // factor holds it back until that is gone. Full cloud leaves 30% of it.
  look.moonIntensity = 0.18f * clamp01(moonElevation / 6.0f) * (1.0f - 0.7f * clouds) * (1.0f - look.daylight);

  const float flash = clamp01(lightningFlash);
  // Added after the clouds have greyed the colours, so they do not dim the flash, and before the
  // haze, so the fog colour below lights up with it.
  if (flash > 0) {
    const Color flashLight{0.75f * flash, 0.80f * flash, 0.95f * flash};
    look.zenithColor = plus(look.zenithColor, flashLight);
    look.horizonColor = plus(look.horizonColor, flashLight);
    look.ambientColor = plus(look.ambientColor, scaled(flashLight, 0.8f));
  }
  // Thick fog hides the sky too: it all turns the colour of the fog, so far
  // things fade into it instead of standing out lighter or darker.
  look.haze = clamp01(weather.fogDensity / kFogThatHidesTheSky);
  // Must precede nothing that still changes the horizon colour, since zenith and fog both take it
  // from here. At density 0.014 haze is 0.7; at 0.03 it is capped at 1 and the zenith equals the
  // fog colour.
  look.zenithColor = lerp(look.zenithColor, look.horizonColor, look.haze);
  look.fogColor = look.horizonColor;
  look.fogDensity = weather.fogDensity;
  look.cloudCover = clouds;
  look.rain = clamp01(weather.rain);
  look.snow = clamp01(weather.snow);
  look.lightningFlash = flash;
  return look;
}

PrecipitationLook precipitationFor(const SkyLook& look) {
  PrecipitationLook p;
  const float amount = std::max(look.rain, look.snow);
  if (amount < 0.01f) return p;
  // Lit by the sky: dim at night, brighter in a lightning flash.
  const float light = 0.25f + 0.75f * std::max(look.daylight, look.lightningFlash);
  p.boxHalfExtent = {18, 4, 18};
  // Equal amounts count as rain. Particle counts follow from rate times lifetime: full snow keeps
  // about 400 * 8.9 = 3560 alive, so higher rates or slower falls need a look at the particle
  // limit in the renderer.
  if (look.rain >= look.snow) {
    p.kind = PrecipitationLook::Kind::Rain;
    p.heightAboveViewer = 14;
    p.particlesPerSecond = 400 + 1600 * look.rain;
    p.fallSpeed = 16 + 6 * look.rain;
    p.drift = 0.5f;
    p.size = 0.07f;
    p.color = Color{0.78f * light, 0.82f * light, 0.90f * light, 0.7f};
  } else {
    p.kind = PrecipitationLook::Kind::Snow;
    p.heightAboveViewer = 8;
    p.particlesPerSecond = 120 + 280 * look.snow;
    p.fallSpeed = 1.2f + 0.6f * look.snow;
    p.drift = 0.8f;
    p.size = 0.12f;
    p.color = Color{0.95f * light, 0.95f * light, 1.0f * light, 0.9f};
  }
  // Time to fall from the top of the spawn box to 4 metres below the viewer. Full rain: (14 + 4 +
  // 4) / 22 = 1 second. Needs the height, box and speed set above.
  p.lifetime = (p.heightAboveViewer + p.boxHalfExtent.y + 4) / p.fallSpeed;
  return p;
}

float temperatureCelsius(Season season, float hours, const WeatherPreset& preset) {
  // Indexed by the Season value, so the order must match the enum.
  static constexpr std::array<float, 4> kSeasonBase{12.0f, 24.0f, 13.0f, 2.0f};  // spring, summer, autumn, winter
  const float swing = 5.0f * (1.0f - 0.6f * clamp01(preset.state.cloudCover));
  const float daily = swing * std::cos((hours - 15.0f) / 24.0f * 2.0f * kPi);
  const float t = kSeasonBase[static_cast<size_t>(season)] + daily + preset.temperatureOffset;
  // The cap matters when snow is set outside winter: Light Snow on a summer afternoon at 15:00
  // works out as 24 + 2.6 - 6 = 20.6 and is cut to 1.
  return std::min(t, preset.temperatureCap);
}

std::string temperatureDisplayText(float celsius) {
  // Halves round away from zero, so -2.5 shows as -3. Going through an integer also means -0.4
  // shows as 0, without a minus sign.
  long whole = std::lround(celsius);
  return std::to_string(whole) + "\u00B0C";
}

}  // namespace ov
