/*
 * Runs a scene's clock, season, weather and lightning, and boils them down to one look that the
 * environment, the sun and the listeners receive. Frame updates advance the state in a fixed
 * order, while setting the clock or changing the weather refreshes the look at once, without
 * waiting for the next frame. Weather is an index into the preset list plus a separately kept
 * shown state that blends towards that preset. One file-wide reference records the live sky, so a
 * second sky in the same engine is refused and lookups know which one to return.
 */
#include "platform/sky.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/engine.h"

namespace ov {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr float kFlashLength = 0.4f;  // seconds one lightning flash lights the sky

float smoothstep(float t) {
  t = clamp01(t);
  // Eases in and out with zero slope at both ends: 0.25 gives about 0.16, 0.5 gives 0.5.
  return t * t * (3.0f - 2.0f * t);
}

// A flash flickers: a bright stroke, a dip, a second stroke, then fades.
float flashBrightness(float age) {
  if (age < 0 || age >= kFlashLength) return 0;
  if (age < 0.08f) return 1.0f;
  if (age < 0.14f) return 0.25f;
  if (age < 0.22f) return 0.8f;
  // Falls in a straight line from 0.8 to 0; at age 0.31, halfway through the fade, the result is
  // 0.4.
  return 0.8f * (1.0f - (age - 0.22f) / (kFlashLength - 0.22f));
}

std::string describeClock(int year, int day, int hour, int minute, int second) {
  char text[64];
  std::snprintf(text, sizeof text, "%d day %d %02d:%02d:%02d", year, day, hour, minute, second);
  return text;
}

// Shared by all engines in the process, which is why its users compare the sky's engine before
// relying on it.
Ref<SkySystem> liveSky;

}  // namespace

// --- Clock -------------------------------------------------------------------

int SkyClock::hour() const { return static_cast<int>(std::floor(secondsOfDay / 3600.0)); }
int SkyClock::minute() const { return static_cast<int>(std::floor(std::fmod(secondsOfDay, 3600.0) / 60.0)); }
int SkyClock::second() const { return static_cast<int>(std::floor(std::fmod(secondsOfDay, 60.0))); }

// --- SkySystem ------------------------------------------------------------

SkySystem::SkySystem() : presets_(standardWeatherPresets()) {
  // An index, not a pointer, so it survives growth of the list. The preset must exist, because a
  // missing name yields an index one past the end.
  active_ = presetIndex("Clear Sky");
  shown_ = presets_[active_].state;
  blendFrom_ = shown_;
  refreshLook();
}

void SkySystem::onCreate() {
  if (!SkyManager::enlist(*this)) {
    engine().log().warning("a second sky system in scene '" + engine().activeScene() + "' on '" + name() +
                           "' is ignored");
    // Returning here leaves inScene_ false, so this sky's look never reaches the environment or
    // the sun.
    setEnabled(false);
    return;
  }
  createSunAndPrecipitation();
  random_.seed(engine().random().nextSeed());
  untilWeatherSwitch_ = weatherChangeSeconds;
  // With no wait left, the first weather that has lightning flashes on its first frame.
  untilLightning_ = 0;
  // Set only once the sun exists, and before the refresh below, which then writes the first look
  // into the scene.
  inScene_ = true;
  updateSeason();
  refreshLook();
}

void SkySystem::onDestroy() { SkyManager::withdraw(*this); }

// The order matters: the clock decides the season, the season limits the automatic weather choice,
// the blend then moves the shown weather, and lightning reads its rate from that. Blend and
// lightning use unscaled time, so they continue while the time scale is 0.
void SkySystem::onFrame() {
  const Time& t = engine().time();
  switch (timeProgress_) {
    case TimeProgressMode::None: break;
    case TimeProgressMode::Realtime: advanceClock(t.deltaTime); break;
    case TimeProgressMode::Custom:
      // With a 24 minute day this is 86400 / 1440, so 60 game seconds pass per scaled second.
      if (dayLengthMinutes > 0) advanceClock(t.deltaTime * kSecondsPerDay / (dayLengthMinutes * 60.0));
      break;
  }
  updateSeason();
  updateAutomaticWeather(t.deltaTime);
  updateBlend(t.unscaledDeltaTime);
  updateLightning(t.unscaledDeltaTime);
  if (started_)
    if (SceneObject* p = player_.get()) transform().setPosition(p->transform().position());
  refreshLook();
  applyToPrecipitation();
}

void SkySystem::setClock(int year, int dayOfYear, int hour, int minute, int second) {
  const bool dayOk = dayOfYear >= 1 && dayOfYear <= daysInYear(year);
  const bool timeOk = hour >= 0 && hour <= 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
                      (hour < 24 || (minute == 0 && second == 0));
  // Throws before any field is written, so a rejected time leaves the clock as it was.
  if (!dayOk || !timeOk)
    throw std::invalid_argument("the sky clock cannot be set to " + describeClock(year, dayOfYear, hour, minute, second));
  clock_.year = year;
  clock_.dayOfYear = dayOfYear;
  // Hour 24 stores 86400 on the same day; the date rolls over only when advanceClock next adds
  // time.
  clock_.secondsOfDay = hour * 3600.0 + minute * 60.0 + second;
  updateSeason();
  refreshLook();
}

void SkySystem::advanceClock(double gameSeconds) {
  if (gameSeconds <= 0) return;
  clock_.secondsOfDay += gameSeconds;
  // Loops because one step may span several days. Ten seconds before midnight on the last day of a
  // year, adding 20 leaves second 10 of day 1 of the next year.
  while (clock_.secondsOfDay >= kSecondsPerDay) {
    clock_.secondsOfDay -= kSecondsPerDay;
    if (++clock_.dayOfYear > daysInYear(clock_.year)) {
      clock_.dayOfYear = 1;
      ++clock_.year;
    }
  }
}

void SkySystem::setSeasonCalculation(bool on) {
  seasonCalculation_ = on;
  updateSeason();
}

void SkySystem::updateSeason() {
  // While calculation is on, this overwrites a season given to setSeason on the next frame.
  if (seasonCalculation_) season_ = seasonFromDayOfYear(clock_.year, clock_.dayOfYear);
}

// --- Weather -----------------------------------------------------------------

size_t SkySystem::presetIndex(const std::string& name) const {
  for (size_t i = 0; i < presets_.size(); ++i)
    if (presets_[i].name == name) return i;
  // The list size stands for "not found"; callers compare against it before indexing.
  return presets_.size();
}

const WeatherPreset* SkySystem::findPreset(const std::string& name) const {
  size_t i = presetIndex(name);
  // Points into the preset vector, so adding a new preset can invalidate it.
  return i < presets_.size() ? &presets_[i] : nullptr;
}

void SkySystem::addPreset(const WeatherPreset& preset) {
  size_t i = presetIndex(preset.name);
  if (i == presets_.size()) {
    presets_.push_back(preset);
    return;
  }
  presets_[i] = preset;
  if (i == active_) {  // the active weather changed its values: blend to them
    blendFrom_ = shown_;
    blendElapsed_ = 0;
    blending_ = true;
  }
}

bool SkySystem::changeWeather(const std::string& presetName) {
  size_t i = presetIndex(presetName);
  if (i == presets_.size()) {
    if (Engine::hasCurrent())
      Engine::current().log().warning("the sky has no weather preset named '" + presetName + "'");
    return false;
  }
  // Asking for the active weather again succeeds without restarting a running blend.
  if (i == active_) return true;
  // Starts from what is shown, not from the old preset, so a change in the middle of a blend does
  // not jump.
  blendFrom_ = shown_;
  active_ = i;
  blendElapsed_ = 0;
  blending_ = true;
  // Without a blend time, a zero step finishes the change now, so the refresh below already shows
  // the new weather.
  if (weatherBlendSeconds <= 0) updateBlend(0);
  refreshLook();
  return true;
}

void SkySystem::setAutomaticWeather(bool on) {
  automaticWeather_ = on;
  untilWeatherSwitch_ = weatherChangeSeconds;
}

void SkySystem::updateAutomaticWeather(float dt) {
  if (!automaticWeather_) return;
  untilWeatherSwitch_ -= dt;
  if (untilWeatherSwitch_ > 0) return;
  // Restarted before the search, so a season with no other fitting preset waits a full interval
  // before trying again.
  untilWeatherSwitch_ = weatherChangeSeconds;
  std::vector<size_t> candidates;
  for (size_t i = 0; i < presets_.size(); ++i)
    if (i != active_ && (presets_[i].seasons & seasonBit(season_))) candidates.push_back(i);
  if (candidates.empty()) return;
  std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
  changeWeather(presets_[candidates[pick(random_)]].name);
}

float SkySystem::weatherBlendProgress() const {
  if (!blending_ || weatherBlendSeconds <= 0) return 1.0f;
  return clamp01(blendElapsed_ / weatherBlendSeconds);
}

void SkySystem::updateBlend(float realDt) {
  if (!blending_) return;
  blendElapsed_ += realDt;
  const WeatherState& target = presets_[active_].state;
  // Tested before the division below, which therefore never sees a zero blend time.
  if (weatherBlendSeconds <= 0 || blendElapsed_ >= weatherBlendSeconds) {
    shown_ = target;
    blending_ = false;
    return;
  }
  shown_ = blend(blendFrom_, target, smoothstep(blendElapsed_ / weatherBlendSeconds));
}

void SkySystem::updateLightning(float dt) {
  if (flashAge_ >= 0) {
    flashAge_ += dt;
    if (flashAge_ >= kFlashLength) flashAge_ = -1;
  }
  const float perMinute = shown_.lightning;
  // Keeps the rate away from zero for the division below; the countdown also stands still in such
  // weather.
  if (perMinute < 0.05f) return;
  untilLightning_ -= dt;
  if (untilLightning_ > 0) return;
  std::uniform_real_distribution<float> spread(0.4f, 1.6f);
  // The random factor averages 1, keeping the mean rate: 6 flashes per minute gives waits of 4 to
  // 16 seconds, 10 on average.
  untilLightning_ = spread(random_) * 60.0f / perMinute;
  flashAge_ = 0;
}

// --- Temperature, viewer, look ---------------------------------------------

float SkySystem::temperature() const { return temperatureCelsius(season_, timeOfDay(), currentWeatherPreset()); }

std::string SkySystem::temperatureText() const { return temperatureDisplayText(temperature()); }

void SkySystem::assignPlayerAndCamera(SceneObject& player, Camera& camera) {
  player_.reset(&player);
  camera_.reset(&camera);
}

Vec3 SkySystem::viewerPosition() const {
  if (Camera* c = camera_.get()) return c->transform().position();
  if (Camera* c = Camera::main(engine())) return c->transform().position();
  if (SceneObject* p = player_.get()) return p->transform().position();
  return transform().position();
}

void SkySystem::refreshLook() {
  look_ = computeSkyLook(timeOfDay(), shown_, flashBrightness(flashAge_));
  if (inScene_) {  // shows in the frame it changed in, whenever in the frame that is
    applyToEnvironment();
    applyToSun();
  }
  for (auto& listener : lookListeners_) listener(look_);
}

// --- SkyManager ----------------------------------------------------------------

bool SkyManager::enlist(SkySystem& sky) {
  SkySystem* live = liveSky.get();
  // A live sky of another engine does not block this one; its place is simply taken over.
  if (live && live != &sky && &live->engine() == &sky.engine()) return false;
  liveSky.reset(&sky);
  return true;
}

void SkyManager::withdraw(SkySystem& sky) {
  // A refused second sky also comes through here when destroyed, and must not clear the live one.
  if (liveSky.get() == &sky) liveSky.reset();
}

SkySystem* SkyManager::find() {
  if (!Engine::hasCurrent()) return nullptr;
  Engine& engine = Engine::current();
  if (SkySystem* live = liveSky.get(); live && &live->engine() == &engine) return live;
  // Covers a sky that has not enlisted yet. Skipping disabled ones passes over a sky that onCreate
  // refused.
  for (SkySystem* sky : engine.findObjectsOfType<SkySystem>(true))
    if (sky->enabled()) return sky;
  return nullptr;
}

SkySystem& SkyManager::instance() {
  if (SkySystem* sky = find()) return *sky;
  throw MissingReference("the scene has no sky system");
}

}  // namespace ov
