// The day-and-weather buttons and the shared time-of-day and weather tables.
#include <gtest/gtest.h>

#include "content/assets/audio_setup.h"
#include "platform/sky.h"
#include "presentation/AudioController.h"
#include "state/PrefKeys.h"
#include "support/harness.h"
#include "world/DaySeasonWeatherSystem.h"
#include "world/SkyTables.h"

namespace ov {
namespace {

using testing::Harness;

// A scene with a sky and the component wired to hidden panels, indicators and
// two vehicle lights, as the scene data would have it.
class DayWeatherScene {
 public:
  explicit DayWeatherScene(Engine& e, const std::string& sceneTimeOfDay = "Noon",
                           const std::string& sceneWeather = "LightClouds")
      : engine(e) {
    e.batch([&] {
      // The time-of-day button sounds its click through the shared AudioController, so the scene
      // needs one before a button is pressed.
      content::addAudioController(e);
      sky = &e.createObject("Sky").add<SkySystem>();
      SceneObject& holder = e.createObject("DayWeather");
      // Each object starts inactive under the holder. One that is active later was therefore
      // switched on by the component, and object() can find it by its path.
      auto hidden = [&](const std::string& name) {
        SceneObject& o = e.createObject(name, &holder.transform());
        o.setActive(false);
        return &o;
      };
      system = &holder.addWith<DaySeasonWeatherSystem>([&](DaySeasonWeatherSystem& s) {
        s.ChangingTimeOfDayPanel = hidden("ChangingTimeOfDayPanel");
        s.ChangingWeatherPanel = hidden("ChangingWeatherPanel");
        s.VehicleLights = {hidden("HeadLight"), hidden("TailLight")};
        // Used only while nothing is stored: a saved preference takes the place of these scene
        // values at set-up.
        s.CurrentTimeOfDay = sceneTimeOfDay;
        s.CurrentWeather = sceneWeather;
        s.NoonObj = hidden("Noon");
        s.SunsetObj = hidden("Sunset");
        s.NightObj = hidden("Night");
        s.SunriseObj = hidden("Sunrise");
        s.ClearObj = hidden("Clear");
        s.LightCloudsObj = hidden("LightClouds");
        s.MediumCloudsObj = hidden("MediumClouds");
        s.HeavyCloudsObj = hidden("HeavyClouds");
        s.FoggyObj = hidden("Foggy");
        s.LightRainObj = hidden("LightRain");
        s.HeavyRainObj = hidden("HeavyRain");
        s.RainStormObj = hidden("RainStorm");
      });
    });
  }

  bool shown(const std::string& name) const { return object(name).activeSelf(); }
  SceneObject& object(const std::string& name) const {
    // Most of these objects are hidden most of the time, so the search has to include inactive
    // ones. The name must be one the constructor created, as the result is dereferenced.
    return *engine.findIncludingInactive("DayWeather/" + name);
  }
  bool lightsOn() const { return shown("HeadLight") && shown("TailLight"); }
  // Not the opposite of lightsOn(): with one light on and the other off both return false, so a
  // half-switched pair fails either check.
  bool lightsOff() const { return !shown("HeadLight") && !shown("TailLight"); }
  // Counts the visible names. A count of 1 together with shown(value) proves that the right
  // indicator is up and that the previous one was taken down.
  int shownAmong(std::initializer_list<const char*> names) const {
    int n = 0;
    for (auto* name : names) n += shown(name) ? 1 : 0;
    return n;
  }
  int timeIndicatorsShown() const { return shownAmong({"Noon", "Sunset", "Night", "Sunrise"}); }
  int weatherIndicatorsShown() const {
    return shownAmong({"Clear", "LightClouds", "MediumClouds", "HeavyClouds", "Foggy", "LightRain", "HeavyRain",
                       "RainStorm"});
  }

  // The scene refers to the engine and points at objects living in it, so build it after any
  // restart of the harness.
  Engine& engine;
  SkySystem* sky = nullptr;
  DaySeasonWeatherSystem* system = nullptr;
};

class DayWeatherTest : public ::testing::Test {
 protected:
  Harness h;
  std::string pref(const char* key) { return h.engine().prefs().getString(key); }
  // Past the 2 s set-up delay.
  void setUp() { h.seconds(2.1); }
  // Long enough for one change sequence to finish (1 s + a frame + 0.5 s).
  void settle() { h.seconds(1.7); }
};

TEST_F(DayWeatherTest, FirstStartStoresTheSceneValuesAndSetsNoonWithLightClouds) {
  DayWeatherScene scene(h.engine());
  // Stops just short of the 2 s set-up delay, to see that nothing is stored or applied early. The
  // further 0.2 s below brings the total to 2.1 s and lets the set-up run.
  h.seconds(1.9);
  EXPECT_FALSE(h.engine().prefs().hasKey("TimeOfDay"));
  EXPECT_EQ(scene.sky->timeProgressMode(), TimeProgressMode::Custom);  // not set up yet
  h.seconds(0.2);

  EXPECT_EQ(pref("TimeOfDay"), "Noon");
  EXPECT_EQ(pref("Weather"), "LightClouds");
  EXPECT_EQ(scene.system->CurrentTimeOfDay, "Noon");
  EXPECT_EQ(scene.system->CurrentWeather, "LightClouds");
  const SkyClock& clock = scene.sky->clock();
  EXPECT_EQ(clock.year, 2021);
  EXPECT_EQ(clock.dayOfYear, 1);
  EXPECT_EQ(clock.hour(), 12);
  EXPECT_EQ(clock.minute(), 0);
  EXPECT_EQ(clock.second(), 0);
  EXPECT_EQ(scene.sky->currentWeatherPresetName(), "Cloudy 2");
  EXPECT_TRUE(scene.shown("Noon"));
  EXPECT_TRUE(scene.shown("LightClouds"));
  EXPECT_EQ(scene.timeIndicatorsShown(), 1);
  EXPECT_EQ(scene.weatherIndicatorsShown(), 1);
  EXPECT_TRUE(scene.lightsOff());
  // The sky is held where it was set.
  EXPECT_EQ(scene.sky->timeProgressMode(), TimeProgressMode::None);
  EXPECT_FALSE(scene.sky->seasonCalculation());
  EXPECT_FALSE(scene.sky->automaticWeather());
  // Long enough for a running clock to drift, so an unchanged 12.0 shows that time really is held.
  h.seconds(30);
  EXPECT_FLOAT_EQ(scene.sky->timeOfDay(), 12.0f);
}

TEST_F(DayWeatherTest, StoredChoicesSurviveARestart) {
  h.engine().prefs().setString("TimeOfDay", "Night");
  h.engine().prefs().setString("Weather", "Foggy");
  // Written out before the restart, since the new start has to read the choices back from storage.
  h.engine().prefs().flush();
  h.restart();
  DayWeatherScene scene(h.engine());
  setUp();
  EXPECT_EQ(scene.system->CurrentTimeOfDay, "Night");
  // Night is stored as hour 24 and not wrapped to 0; the scene's own Noon would have given 12.
  EXPECT_FLOAT_EQ(scene.sky->timeOfDay(), 24.0f);
  EXPECT_TRUE(scene.lightsOn());
  EXPECT_TRUE(scene.shown("Night"));
  EXPECT_EQ(scene.sky->currentWeatherPresetName(), "Foggy 1");
  EXPECT_TRUE(scene.shown("Foggy"));
}

TEST_F(DayWeatherTest, FourTimeChangesReturnToNoonWithLightsOnFromNightToSunrise) {
  DayWeatherScene scene(h.engine());
  setUp();
  struct Step { const char* value; int hour, minute; bool lightsOn; };
  AudioSource& click = *AudioController::instance()->BtnClick_AudioSource;
  for (Step s : {Step{"Sunset", 17, 45, false}, Step{"Night", 24, 0, true}, Step{"Sunrise", 8, 0, false},
                 Step{"Noon", 12, 0, false}}) {
    // Silences the previous press's click, so that isPlaying() below can only be true because of
    // this press.
    click.stop();
    scene.system->ChangeDayNight();
    EXPECT_TRUE(click.isPlaying());
    // The panel goes up when the change sequence starts and stays for its whole length, so it is
    // checked after one frame and again once the sequence has ended.
    h.frames(1);
    EXPECT_TRUE(scene.shown("ChangingTimeOfDayPanel"));
    settle();
    EXPECT_FALSE(scene.shown("ChangingTimeOfDayPanel"));
    EXPECT_EQ(pref("TimeOfDay"), s.value);
    EXPECT_EQ(scene.system->CurrentTimeOfDay, s.value);
    EXPECT_EQ(scene.sky->clock().hour(), s.hour) << s.value;
    EXPECT_EQ(scene.sky->clock().minute(), s.minute) << s.value;
    EXPECT_TRUE(scene.shown(s.value));
    EXPECT_EQ(scene.timeIndicatorsShown(), 1) << s.value;
    // Each branch checks both lights. Of the four times only Night has them on, so the step to
    // Sunrise must switch them off.
    EXPECT_EQ(s.lightsOn ? scene.lightsOn() : scene.lightsOff(), true) << s.value;
  }
}

TEST_F(DayWeatherTest, WeatherCyclesThroughEveryPresetAndFromRainStormToClear) {
  // Starts on the last weather, so the first press has to wrap round to Clear and the eighth ends
  // on RainStorm again.
  h.engine().prefs().setString("Weather", "RainStorm");
  DayWeatherScene scene(h.engine());
  setUp();
  EXPECT_EQ(scene.sky->currentWeatherPresetName(), "Storm");
  struct Step { const char* value; const char* preset; };
  for (Step s : {Step{"Clear", "Clear Sky"}, Step{"LightClouds", "Cloudy 2"}, Step{"MediumClouds", "Cloudy 3"},
                 Step{"HeavyClouds", "Cloudy 4"}, Step{"Foggy", "Foggy 1"}, Step{"LightRain", "Light Rain"},
                 Step{"HeavyRain", "Heavy Rain"}, Step{"RainStorm", "Storm"}}) {
    scene.system->ChangeWeather();
    h.frames(1);
    EXPECT_TRUE(scene.shown("ChangingWeatherPanel"));
    settle();
    EXPECT_FALSE(scene.shown("ChangingWeatherPanel"));
    EXPECT_EQ(pref("Weather"), s.value);
    EXPECT_EQ(scene.system->CurrentWeather, s.value);
    EXPECT_EQ(scene.sky->currentWeatherPresetName(), s.preset);
    EXPECT_TRUE(scene.shown(s.value));
    EXPECT_EQ(scene.weatherIndicatorsShown(), 1) << s.value;
  }
}

TEST_F(DayWeatherTest, UnlistedStoredWeatherLeavesTheSkyAndTheButtonOnlyShowsAndHidesThePanel) {
  h.engine().prefs().setString("Weather", "Sandstorm");
  DayWeatherScene scene(h.engine());
  // A preset that none of the listed weathers uses: finding it unchanged later proves that the
  // set-up and the button left the sky alone.
  scene.sky->changeWeather("Cloudy 1");
  setUp();
  EXPECT_EQ(scene.system->CurrentWeather, "Sandstorm");
  EXPECT_EQ(scene.weatherIndicatorsShown(), 0);
  EXPECT_EQ(scene.sky->currentWeatherPresetName(), "Cloudy 1");
  EXPECT_EQ(scene.sky->clock().hour(), 12);  // the time of day was still applied

  // An unlisted word has no successor, so the press runs its panel sequence but neither stores nor
  // applies anything.
  scene.system->ChangeWeather();
  h.frames(1);
  EXPECT_TRUE(scene.shown("ChangingWeatherPanel"));
  settle();
  EXPECT_FALSE(scene.shown("ChangingWeatherPanel"));
  EXPECT_EQ(pref("Weather"), "Sandstorm");
  EXPECT_EQ(scene.system->CurrentWeather, "Sandstorm");
  EXPECT_EQ(scene.weatherIndicatorsShown(), 0);
  EXPECT_EQ(scene.sky->currentWeatherPresetName(), "Cloudy 1");
}

TEST_F(DayWeatherTest, UnlistedStoredTimeLeavesTheClockAndStillAppliesTheWeather) {
  // Differs from the listed "Noon" only in its capital: words are matched by exact case, so this
  // one is not found.
  h.engine().prefs().setString("TimeOfDay", "noon");
  h.engine().prefs().setString("Weather", "HeavyRain");
  DayWeatherScene scene(h.engine());
  // Day 100 and 9:30 match no entry, since a listed time would set day 1 and its own hour. Any
  // write to the clock would show.
  scene.sky->setClock(2021, 100, 9, 30, 0);
  setUp();
  EXPECT_EQ(scene.timeIndicatorsShown(), 0);
  EXPECT_EQ(scene.sky->clock().dayOfYear, 100);
  EXPECT_EQ(scene.sky->clock().hour(), 9);
  EXPECT_EQ(scene.sky->currentWeatherPresetName(), "Heavy Rain");

  scene.system->ChangeDayNight();
  settle();
  EXPECT_EQ(pref("TimeOfDay"), "noon");
  EXPECT_EQ(scene.sky->clock().hour(), 9);
}

TEST_F(DayWeatherTest, TwoQuickPressesAdvanceTwoSteps) {
  DayWeatherScene scene(h.engine());
  setUp();
  scene.system->ChangeDayNight();
  scene.system->ChangeWeather();
  // Three frames later the first sequences are still in their 1 s wait, so the second presses
  // overlap them. Neither press may be lost: the time goes Noon, Sunset, Night and the weather
  // LightClouds, MediumClouds, HeavyClouds.
  h.frames(3);
  scene.system->ChangeDayNight();
  scene.system->ChangeWeather();
  // Counted from the second press, so the earlier sequences have finished by then too.
  settle();
  h.frames(10);
  EXPECT_EQ(pref("TimeOfDay"), "Night");
  EXPECT_EQ(scene.sky->clock().hour(), 24);
  EXPECT_TRUE(scene.lightsOn());
  EXPECT_EQ(scene.timeIndicatorsShown(), 1);
  EXPECT_EQ(pref("Weather"), "HeavyClouds");
  EXPECT_EQ(scene.sky->currentWeatherPresetName(), "Cloudy 4");
  EXPECT_EQ(scene.weatherIndicatorsShown(), 1);
  EXPECT_FALSE(scene.shown("ChangingTimeOfDayPanel"));
  EXPECT_FALSE(scene.shown("ChangingWeatherPanel"));
}

TEST_F(DayWeatherTest, ChangesFinishWhilePausedAndAPressBeforeSetUpCyclesFromTheSceneValue) {
  DayWeatherScene scene(h.engine(), "Sunrise", "Clear");
  h.frames(2);
  // Game time stops here, yet the changes below still finish: their waits run in real time, unlike
  // the set-up's delay.
  h.engine().setTimeScale(0);
  scene.system->ChangeDayNight();
  scene.system->ChangeWeather();
  settle();
  EXPECT_EQ(pref("TimeOfDay"), "Noon");
  EXPECT_EQ(pref("Weather"), "LightClouds");
  EXPECT_EQ(scene.sky->currentWeatherPresetName(), "Cloudy 2");
  // The set-up waits in game time, so it runs only once the game goes on,
  // and then finds the keys the presses stored.
  h.seconds(3);
  // Still automatic after 3 s of pause, because holding the sky is part of the set-up that has not
  // run yet.
  EXPECT_TRUE(scene.sky->automaticWeather());
  h.engine().setTimeScale(1);
  setUp();
  EXPECT_FALSE(scene.sky->automaticWeather());
  EXPECT_EQ(scene.system->CurrentTimeOfDay, "Noon");
  EXPECT_EQ(scene.system->CurrentWeather, "LightClouds");
}

TEST_F(DayWeatherTest, APressBeforeSetUpWithAnUnlistedSceneValueKeepsThatValue) {
  DayWeatherScene scene(h.engine(), "Dusk", "Drizzle");
  h.frames(2);
  scene.system->ChangeDayNight();
  scene.system->ChangeWeather();
  // The 1.7 s and the two frames before it stay under the 2 s delay, so the change sequences end
  // before the set-up stores anything. The 0.5 s further down then carries the time past it.
  settle();
  // Nothing was stored yet, so there is nothing to take over: the scene's
  // values stay, and the set-up then stores them as they are.
  EXPECT_EQ(scene.system->CurrentTimeOfDay, "Dusk");
  EXPECT_EQ(scene.system->CurrentWeather, "Drizzle");
  EXPECT_FALSE(h.engine().prefs().hasKey("TimeOfDay"));
  EXPECT_FALSE(h.engine().prefs().hasKey("Weather"));
  h.seconds(0.5);
  EXPECT_EQ(pref("TimeOfDay"), "Dusk");
  EXPECT_EQ(pref("Weather"), "Drizzle");
  // Neither count can be negative, so a sum of 0 means that no indicator of either kind is shown.
  EXPECT_EQ(scene.timeIndicatorsShown() + scene.weatherIndicatorsShown(), 0);
}

TEST(SkyTablesTest, CycleTheStoredWordsInTheirOrder) {
  ASSERT_EQ(kTimesOfDay.size(), pref::kTimeOfDayWords.size());
  for (size_t i = 0; i < kTimesOfDay.size(); ++i) {
    EXPECT_EQ(kTimesOfDay[i].value, pref::kTimeOfDayWords[i]);
    // The remainder closes the ring: for the last of the four times, (3 + 1) % 4 = 0 leads back to
    // the first. The size check above must stop the test on a mismatch, because both tables are
    // read with the same index.
    EXPECT_EQ(kTimesOfDay[i].next, pref::kTimeOfDayWords[(i + 1) % kTimesOfDay.size()]);
  }
  ASSERT_EQ(kWeathers.size(), pref::kWeatherWords.size());
  for (size_t i = 0; i < kWeathers.size(); ++i) {
    EXPECT_EQ(kWeathers[i].value, pref::kWeatherWords[i]);
    EXPECT_EQ(kWeathers[i].next, pref::kWeatherWords[(i + 1) % kWeathers.size()]);
  }
}

TEST(SkyTablesTest, EveryWordSetsItsClockOrPresetAndUnlistedWordsNothing) {
  Engine engine{EngineOptions{}};
  SkySystem& sky = engine.createObject("Sky").add<SkySystem>();
  // Works on the sky directly, without the component, its delay or stored preferences, so a
  // failure here points to the tables or their helpers.
  holdSky(sky);
  EXPECT_EQ(sky.timeProgressMode(), TimeProgressMode::None);
  EXPECT_FALSE(sky.seasonCalculation());
  EXPECT_FALSE(sky.automaticWeather());

  for (const TimeOfDayEntry& entry : kTimesOfDay) {
    // The return value tells whether the word was listed. The clock is worth checking only after a
    // true, hence the assertion that stops the test.
    ASSERT_TRUE(setSkyClockFor(sky, entry.value));
    EXPECT_EQ(sky.clock().hour(), entry.hour);
    EXPECT_EQ(sky.clock().minute(), entry.minute);
    EXPECT_EQ(sky.clock().dayOfYear, 1);
    // Every successor must itself be listed; otherwise a press would store a word from which the
    // next press could not move on.
    EXPECT_EQ(findTimeOfDay(entry.next) != nullptr, true);
  }
  // Puts the clock in a known state first, so the refused word after it can be seen to leave the
  // time at 24.
  ASSERT_TRUE(setSkyClockFor(sky, "Night"));
  EXPECT_FLOAT_EQ(sky.timeOfDay(), 24.0f);  // not 0
  EXPECT_FALSE(setSkyClockFor(sky, "Dusk"));
  EXPECT_FLOAT_EQ(sky.timeOfDay(), 24.0f);

  for (const WeatherEntry& entry : kWeathers) {
    ASSERT_TRUE(setSkyWeatherFor(sky, entry.value));
    EXPECT_EQ(sky.currentWeatherPresetName(), entry.presetName);
    EXPECT_EQ(findWeather(entry.next) != nullptr, true);
  }
  // A known preset to fall back on: after the refused words the sky must still show the one set
  // here.
  ASSERT_TRUE(setSkyWeatherFor(sky, "Clear"));
  EXPECT_FALSE(setSkyWeatherFor(sky, "clear"));
  EXPECT_FALSE(setSkyWeatherFor(sky, ""));
  EXPECT_EQ(sky.currentWeatherPresetName(), "Clear Sky");
}

}  // namespace
}  // namespace ov
