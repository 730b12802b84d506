/*
 * Applies the stored time of day and weather to the sky, the indicators and the vehicle lights,
 * then steps through them on request. SetUp runs once after a delay, seeds missing preferences
 * from the scene's values and reads both back. Each button starts a sequence that covers the scene
 * with a panel, waits, looks up the successor in the sky tables, and updates the preference, the
 * indicators and the sky together. CurrentTimeOfDay and CurrentWeather carry the state between
 * these steps and are refreshed from the preferences at the end of each change.
 */
#include "world/DaySeasonWeatherSystem.h"

#include <stdexcept>

#include "platform/engine.h"
#include "platform/sky.h"
#include "presentation/AudioController.h"
#include "state/PrefKeys.h"
#include "world/SkyTables.h"

namespace ov {

namespace {

constexpr const char* kTimeOfDayKey = pref::kTimeOfDay;
constexpr const char* kWeatherKey = pref::kWeather;
constexpr double kSetUpDelay = 2.0;

// Both change sequences cover the switch with their panel for this long.
Sequence coverTheChange() {
  co_await waitRealSeconds(1.0);
  co_await waitFrame();
  co_await waitRealSeconds(0.5);
}

}  // namespace

void DaySeasonWeatherSystem::onCreate() {
  // The delayed call in onFirstFrame refers to SetUp by this string, so the two names must stay
  // identical.
  defineOperation("SetUp", [this] { SetUp(); });
}

void DaySeasonWeatherSystem::onFirstFrame() { callLater("SetUp", kSetUpDelay); }

// Has a branch for each value in kTimesOfDay. A word added to that table needs one here too, or
// showing it throws.
Ref<SceneObject>& DaySeasonWeatherSystem::timeOfDayIndicator(std::string_view value) {
  if (value == "Noon") return NoonObj;
  if (value == "Sunset") return SunsetObj;
  if (value == "Night") return NightObj;
  if (value == "Sunrise") return SunriseObj;
  throw std::logic_error("no indicator for the time of day '" + std::string(value) + "'");
}

Ref<SceneObject>& DaySeasonWeatherSystem::weatherIndicator(std::string_view value) {
  if (value == "Clear") return ClearObj;
  if (value == "LightClouds") return LightCloudsObj;
  if (value == "MediumClouds") return MediumCloudsObj;
  if (value == "HeavyClouds") return HeavyCloudsObj;
  if (value == "Foggy") return FoggyObj;
  if (value == "LightRain") return LightRainObj;
  if (value == "HeavyRain") return HeavyRainObj;
  if (value == "RainStorm") return RainStormObj;
  throw std::logic_error("no indicator for the weather '" + std::string(value) + "'");
}

void DaySeasonWeatherSystem::showVehicleLights(bool on) {
  for (auto& light : VehicleLights) light->setActive(on);
}

void DaySeasonWeatherSystem::SetUp() {
  SkySystem& sky = SkyManager::instance();
  // The sky is held before anything is applied, so its own progress does not move the clock and
  // weather set below.
  holdSky(sky);

  PrefStore& prefs = engine().prefs();
  // Written only when the key is absent, so an earlier choice wins over the scene's value and the
  // reads below find a stored word.
  if (!prefs.hasKey(kTimeOfDayKey)) prefs.setString(kTimeOfDayKey, CurrentTimeOfDay);
  if (!prefs.hasKey(kWeatherKey)) prefs.setString(kWeatherKey, CurrentWeather);
  CurrentTimeOfDay = prefs.getString(kTimeOfDayKey);
  CurrentWeather = prefs.getString(kWeatherKey);

  // A stored word that is not in the table leaves indicators, clock and lights as they are instead
  // of throwing.
  if (const TimeOfDayEntry* time = findTimeOfDay(CurrentTimeOfDay)) {
    timeOfDayIndicator(time->value)->setActive(true);
    setSkyClockFor(sky, time->value);
    // Of the four words only Night carries SwitchOn; starting with another one keeps the lights as
    // the scene set them.
    if (time->lights == VehicleLightsChange::SwitchOn) showVehicleLights(true);
  }
  if (const WeatherEntry* weather = findWeather(CurrentWeather)) {
    weatherIndicator(weather->value)->setActive(true);
    setSkyWeatherFor(sky, weather->value);
  }
}

void DaySeasonWeatherSystem::ChangeDayNight() {
  AudioController::Instance().PlaySFX("BtnClick");
  startSequence("ChangingTimeOfDayCo", ChangingTimeOfDayCo());
}

void DaySeasonWeatherSystem::ChangeWeather() {
  AudioController::Instance().PlaySFX("BtnClick");
  startSequence("ChangingWeatherCo", ChangingWeatherCo());
}

Sequence DaySeasonWeatherSystem::ChangingTimeOfDayCo() {
  ChangingTimeOfDayPanel->setActive(true);
  co_await coverTheChange();

  PrefStore& prefs = engine().prefs();
  // Each running change advances from the value current when it gets here,
  // so two quick presses move two steps.
  if (const TimeOfDayEntry* current = findTimeOfDay(CurrentTimeOfDay)) {
    // Used without a null check, so every next word in the table must itself be a listed value.
    // From Sunset this finds Night: "Night" is stored, the indicators swap, the clock goes to
    // 24:00 and the lights come on.
    const TimeOfDayEntry* next = findTimeOfDay(current->next);
    prefs.setString(kTimeOfDayKey, std::string(next->value));
    timeOfDayIndicator(current->value)->setActive(false);
    timeOfDayIndicator(next->value)->setActive(true);
    setSkyClockFor(SkyManager::instance(), next->value);
    // Noon and Sunset are Unchanged, so lights switched on at Night stay on until Sunrise switches
    // them off.
    if (next->lights == VehicleLightsChange::SwitchOn) showVehicleLights(true);
    if (next->lights == VehicleLightsChange::SwitchOff) showVehicleLights(false);
  }
  // Before the set-up has stored anything the scene's value stays.
  if (prefs.hasKey(kTimeOfDayKey)) CurrentTimeOfDay = prefs.getString(kTimeOfDayKey);
  ChangingTimeOfDayPanel->setActive(false);
}

Sequence DaySeasonWeatherSystem::ChangingWeatherCo() {
  ChangingWeatherPanel->setActive(true);
  co_await coverTheChange();

  PrefStore& prefs = engine().prefs();
  if (const WeatherEntry* current = findWeather(CurrentWeather)) {
    // The eight words form a ring: RainStorm leads back to Clear, so eight changes return to the
    // starting weather.
    const WeatherEntry* next = findWeather(current->next);
    prefs.setString(kWeatherKey, std::string(next->value));
    weatherIndicator(current->value)->setActive(false);
    weatherIndicator(next->value)->setActive(true);
    setSkyWeatherFor(SkyManager::instance(), next->value);
  }
  if (prefs.hasKey(kWeatherKey)) CurrentWeather = prefs.getString(kWeatherKey);
  ChangingWeatherPanel->setActive(false);
}

}  // namespace ov
