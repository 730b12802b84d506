#pragma once
// The sky, time-of-day, season and weather system: one SkySystem component
// per scene, reached through SkyManager. It keeps a clock, lets time, season
// and weather run on their own or holds them, and turns clock and weather
// into a SkyLook each frame (sun, moon, sky colours, fog, clouds, rain, snow,
// lightning). A change of weather preset blends over a few seconds; a change
// of clock shows at once. Every frame it writes the look into the scene's
// RenderEnvironment, turns its sun light and lets rain or snow fall around
// the camera.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/render.h"
#include "platform/sky_model.h"

namespace ov {

enum class TimeProgressMode {
  None,      // the clock stays where it was set
  Realtime,  // one game second per second of scaled time
  Custom,    // a whole day lasts dayLengthMinutes of scaled time
};

struct SkyClock {
  int year = 2021;
  int dayOfYear = 172;          // 1-based
  double secondsOfDay = 12 * 3600.0;  // 0 .. 86400; 86400 is midnight at the end of the day
  int hour() const;             // 0..24 (24 only at that midnight)
  int minute() const;
  int second() const;
  float hours() const { return static_cast<float>(secondsOfDay / 3600.0); }
};

class SkySystem : public Component {
 public:
  // --- Construction values (scene data) ---------------------------------
  float dayLengthMinutes = 24;       // for TimeProgressMode::Custom
  float weatherBlendSeconds = 4;     // real seconds a preset change takes to show fully
  float weatherChangeSeconds = 180;  // scaled seconds between automatic weather switches
  // The directional light the sky turns into its sun; when empty the sky
  // makes its own ("Sun", a child of its object).
  Ref<Light> sunLight;

  SkySystem();

  void onCreate() override;
  void onFrame() override;
  void onDestroy() override;

  // --- Clock ------------------------------------------------------------
  // Throws std::invalid_argument for a time that does not exist; hour 24 with
  // minute and second 0 is midnight at the end of that day.
  void setClock(int year, int dayOfYear, int hour, int minute, int second);
  const SkyClock& clock() const { return clock_; }
  // Current hour as a float, 0 to 24.
  float timeOfDay() const { return clock_.hours(); }

  void setTimeProgressMode(TimeProgressMode mode) { timeProgress_ = mode; }
  TimeProgressMode timeProgressMode() const { return timeProgress_; }
  void stopTimeProgress() { setTimeProgressMode(TimeProgressMode::None); }

  // --- Seasons ----------------------------------------------------------
  // On: the season follows the clock's day of year. Off: it stays.
  void setSeasonCalculation(bool on);
  bool seasonCalculation() const { return seasonCalculation_; }
  void stopSeasonCalculation() { setSeasonCalculation(false); }
  void setSeason(Season season) { season_ = season; }
  Season currentSeason() const { return season_; }

  // --- Weather ----------------------------------------------------------
  void setAutomaticWeather(bool on);
  bool automaticWeather() const { return automaticWeather_; }
  // The named preset becomes the active weather at once and its look blends
  // in. An unknown name changes nothing, is logged, and returns false.
  bool changeWeather(const std::string& presetName);
  const std::string& currentWeatherPresetName() const { return presets_[active_].name; }
  const WeatherPreset& currentWeatherPreset() const { return presets_[active_]; }
  const WeatherPreset* findPreset(const std::string& name) const;
  // Adds a preset, or replaces the one with the same name.
  void addPreset(const WeatherPreset& preset);
  const std::vector<WeatherPreset>& presets() const { return presets_; }
  // 0 right after a change, 1 once the active preset shows fully.
  float weatherBlendProgress() const;
  const WeatherState& shownWeather() const { return shown_; }

  // --- Temperature ------------------------------------------------------
  float temperature() const;
  std::string temperatureText() const;

  // --- Player and camera --------------------------------------------------
  // The sky follows the player and draws its rain or snow around the camera.
  void assignPlayerAndCamera(SceneObject& player, Camera& camera);
  void start() { started_ = true; }
  bool started() const { return started_; }
  SceneObject* player() const { return player_.get(); }
  Camera* camera() const { return camera_.get(); }
  // Where precipitation falls around: the assigned camera, else the window's
  // camera, else the player, else the sky's own object.
  Vec3 viewerPosition() const;

  // --- What is drawn ----------------------------------------------------
  const SkyLook& look() const { return look_; }
  Light* sun() const { return sunLight.get(); }
  ParticleSystem* precipitation() const { return precipitation_.get(); }
  // Called after every look update (the render environment listens here).
  void addLookListener(std::function<void(const SkyLook&)> listener) { lookListeners_.push_back(std::move(listener)); }

 private:
  void advanceClock(double gameSeconds);
  void updateSeason();
  void updateAutomaticWeather(float dt);
  void updateLightning(float dt);
  void updateBlend(float realDt);
  void refreshLook();
  size_t presetIndex(const std::string& name) const;
  // What the player sees (sky_render.cpp).
  void createSunAndPrecipitation();
  void applyToEnvironment() const;
  void applyToSun() const;
  void applyToPrecipitation();

  SkyClock clock_;
  TimeProgressMode timeProgress_ = TimeProgressMode::Custom;
  bool seasonCalculation_ = true;
  Season season_ = Season::Summer;
  bool automaticWeather_ = true;

  std::vector<WeatherPreset> presets_;
  size_t active_ = 0;
  WeatherState blendFrom_{};
  WeatherState shown_{};
  float blendElapsed_ = 0;
  bool blending_ = false;
  float untilWeatherSwitch_ = 0;

  float untilLightning_ = 0;
  float flashAge_ = -1;  // seconds since the last flash began; < 0 when none is showing

  std::mt19937 random_;
  Ref<SceneObject> player_;
  Ref<Camera> camera_;
  Ref<ParticleSystem> precipitation_;
  RenderEnvironment* environment_ = nullptr;
  bool started_ = false;
  bool inScene_ = false;  // created in a scene and the one sky there
  SkyLook look_;
  std::vector<std::function<void(const SkyLook&)>> lookListeners_;
};

// The scene's sky. There is one per scene; a second one is ignored.
class SkyManager {
 public:
  // The live sky of the current engine's scene, or null.
  static SkySystem* find();
  // The same; throws MissingReference when the scene has no sky.
  static SkySystem& instance();

 private:
  friend class SkySystem;
  static bool enlist(SkySystem& sky);
  static void withdraw(SkySystem& sky);
};

}  // namespace ov
