// The sky system: clock, time progress, seasons, weather presets and their
// blending, temperature, the look it hands the renderer, and its manager.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/engine.h"
#include "platform/sky.h"

namespace ov {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

float brightness(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class SkyTest : public ::testing::Test {
 protected:
  Engine engine{EngineOptions{}};
  // The engine is declared before the sky, because this reference is initialized from an object
  // the engine creates.
  SkySystem& sky = engine.createObject("Sky").add<SkySystem>();
  // Each test lets run only what it looks at.
  SkyTest() {
    sky.stopTimeProgress();
    sky.setAutomaticWeather(false);
  }
};

TEST_F(SkyTest, ClockAcceptsHour24AsMidnightAtTheEndOfTheDay) {
  // Hour 24 is kept as 24.0 on day 1 and not turned into hour 0 of day 2. The day changes once
  // time moves on from there.
  sky.setClock(2021, 1, 24, 0, 0);
  EXPECT_FLOAT_EQ(sky.timeOfDay(), 24.0f);
  EXPECT_EQ(sky.clock().hour(), 24);
  EXPECT_EQ(sky.clock().minute(), 0);
  EXPECT_EQ(sky.clock().dayOfYear, 1);

  sky.setClock(2021, 1, 17, 45, 30);
  // 17 + 45/60 + 30/3600 = 17.7583 hours.
  EXPECT_NEAR(sky.timeOfDay(), 17.7583f, 1e-3);
  EXPECT_EQ(sky.clock().hour(), 17);
  EXPECT_EQ(sky.clock().minute(), 45);
  EXPECT_EQ(sky.clock().second(), 30);
}

TEST_F(SkyTest, ClockRejectsTimesThatDoNotExistAndKeepsTheOldOne) {
  sky.setClock(2021, 10, 8, 0, 0);
  struct Bad { int year, day, hour, minute, second; };
  // Day 366 is refused because 2021 is not a leap year. Hour 24 is valid with zero minutes and
  // seconds alone, so 24:01:00 and 24:00:01 both throw. The checks after the loop show that a
  // refused call leaves day and time untouched.
  for (Bad b : {Bad{2021, 0, 12, 0, 0}, Bad{2021, 366, 12, 0, 0}, Bad{2021, 1, 25, 0, 0}, Bad{2021, 1, 24, 1, 0},
                Bad{2021, 1, 24, 0, 1}, Bad{2021, 1, -1, 0, 0}, Bad{2021, 1, 12, 60, 0}, Bad{2021, 1, 12, 0, 60}}) {
    EXPECT_THROW(sky.setClock(b.year, b.day, b.hour, b.minute, b.second), std::invalid_argument)
        << b.day << " " << b.hour << ":" << b.minute << ":" << b.second;
  }
  EXPECT_EQ(sky.clock().dayOfYear, 10);
  EXPECT_FLOAT_EQ(sky.timeOfDay(), 8.0f);
  EXPECT_NO_THROW(sky.setClock(2020, 366, 0, 0, 0));  // a leap year has a day 366
}

TEST_F(SkyTest, StoppedTimeStaysWhereItWasSet) {
  sky.stopTimeProgress();
  sky.setClock(2021, 1, 12, 0, 0);
  engine.advanceSeconds(30, kFrame);
  EXPECT_FLOAT_EQ(sky.timeOfDay(), 12.0f);
}

TEST_F(SkyTest, CustomProgressRunsADayInItsLengthAndRollsOverDaysAndYears) {
  sky.dayLengthMinutes = 24;  // one game hour per minute
  sky.setTimeProgressMode(TimeProgressMode::Custom);
  sky.setClock(2021, 365, 23, 30, 0);
  // 60 s at this speed is one game hour, so 23:30 on day 365 becomes 0:30 on day 1 of 2022: day
  // and year roll over together.
  engine.advanceSeconds(60, kFrame);
  EXPECT_EQ(sky.clock().year, 2022);
  EXPECT_EQ(sky.clock().dayOfYear, 1);
  EXPECT_NEAR(sky.timeOfDay(), 0.5f, 0.01f);

  sky.setClock(2021, 1, 24, 0, 0);  // midnight rolls on into the next day
  // Half a minute is half a game hour, which takes 24:00 on day 1 to 0:30 on day 2.
  engine.advanceSeconds(30, kFrame);
  EXPECT_EQ(sky.clock().dayOfYear, 2);
  EXPECT_NEAR(sky.timeOfDay(), 0.5f, 0.01f);
}

TEST_F(SkyTest, RealtimeProgressFollowsScaledTime) {
  sky.setTimeProgressMode(TimeProgressMode::Realtime);
  sky.setClock(2021, 1, 12, 0, 0);
  engine.advanceSeconds(60, kFrame);
  // A real minute adds a game minute, which is 1/60 of an hour or about 0.0167. The tolerance of
  // 0.001 is small enough to notice if it were missing.
  EXPECT_NEAR(sky.timeOfDay(), 12.0f + 1.0f / 60.0f, 1e-3);
  // At time scale 0 another minute of frames must add nothing, so this mode counts scaled time.
  engine.setTimeScale(0);
  engine.advanceSeconds(60, kFrame);
  EXPECT_NEAR(sky.timeOfDay(), 12.0f + 1.0f / 60.0f, 1e-3);
}

TEST(SkySeasons, FollowTheDayOfYear) {
  struct Case { int year, day; Season season; };
  // The pairs sit on both sides of the month starts. In 2021 day 59 is 28 February and day 60 is 1
  // March, so spring begins there. In 2020 day 60 is 29 February and still winter, which moves the
  // start of spring to day 61.
  for (Case c : {Case{2021, 1, Season::Winter}, Case{2021, 59, Season::Winter}, Case{2021, 60, Season::Spring},
                 Case{2021, 151, Season::Spring}, Case{2021, 152, Season::Summer}, Case{2021, 244, Season::Autumn},
                 Case{2021, 334, Season::Autumn}, Case{2021, 335, Season::Winter}, Case{2021, 365, Season::Winter},
                 Case{2020, 60, Season::Winter}, Case{2020, 61, Season::Spring}}) {
    EXPECT_EQ(seasonFromDayOfYear(c.year, c.day), c.season) << c.year << " day " << c.day;
  }
  EXPECT_STREQ(seasonName(Season::Spring), "Spring");
  EXPECT_STREQ(seasonName(Season::Summer), "Summer");
  EXPECT_STREQ(seasonName(Season::Autumn), "Autumn");
  EXPECT_STREQ(seasonName(Season::Winter), "Winter");
}

TEST_F(SkyTest, SeasonFollowsTheClockOnlyWhileCalculationIsOn) {
  sky.setClock(2021, 200, 12, 0, 0);
  EXPECT_EQ(sky.currentSeason(), Season::Summer);
  sky.stopSeasonCalculation();
  // Day 1 would be winter, but with the calculation stopped the clock no longer touches the
  // season.
  sky.setClock(2021, 1, 12, 0, 0);
  EXPECT_EQ(sky.currentSeason(), Season::Summer);
  // Switching the calculation back on works the season out from the current clock at once, without
  // another setClock.
  sky.setSeasonCalculation(true);
  EXPECT_EQ(sky.currentSeason(), Season::Winter);
}

TEST_F(SkyTest, HoldsEveryPresetTheGameAndTheReportName) {
  for (const char* name : {"Clear Sky", "Cloudy 1", "Cloudy 2", "Cloudy 3", "Cloudy 4", "Foggy 1", "Light Rain",
                           "Heavy Rain", "Storm", "Light Snow", "Heavy Snow"}) {
    // An ASSERT stops at the first missing preset and prints its name.
    ASSERT_TRUE(sky.findPreset(name)) << name;
    EXPECT_TRUE(sky.changeWeather(name));
    EXPECT_EQ(sky.currentWeatherPresetName(), name);
  }
}

TEST_F(SkyTest, UnknownPresetChangesNothing) {
  sky.changeWeather("Cloudy 3");
  // Names are compared with their case, so "cloudy 3" is as unknown as "Sandstorm". The call
  // reports this by returning false and the current preset stays.
  EXPECT_FALSE(sky.changeWeather("cloudy 3"));
  EXPECT_FALSE(sky.changeWeather("Sandstorm"));
  EXPECT_EQ(sky.currentWeatherPresetName(), "Cloudy 3");
  EXPECT_TRUE(engine.log().contains("no weather preset named 'Sandstorm'"));
}

TEST_F(SkyTest, APresetChangeShowsItsNameAtOnceAndBlendsItsLookInRealTime) {
  sky.weatherBlendSeconds = 4;
  sky.changeWeather("Clear Sky");
  // Five seconds outlast the blend of four, so the next change starts from the pure Clear Sky
  // values.
  engine.advanceSeconds(5, kFrame);
  const float clear = sky.findPreset("Clear Sky")->state.fogDensity;
  const float foggy = sky.findPreset("Foggy 1")->state.fogDensity;

  engine.setTimeScale(0);  // a paused game still sees the weather change
  sky.changeWeather("Foggy 1");
  EXPECT_EQ(sky.currentWeatherPresetName(), "Foggy 1");
  // The name has already changed, but the look has not moved yet: the blend starts from what was
  // shown before.
  EXPECT_NEAR(sky.look().fogDensity, clear, 1e-6);

  // After 2 of 4 seconds the density must lie strictly between the two presets. The 2.1 s further
  // on bring the total to 4.1, just past the end, where it must have reached the new value.
  engine.advanceSeconds(2, kFrame);
  EXPECT_GT(sky.look().fogDensity, clear);
  EXPECT_LT(sky.look().fogDensity, foggy);
  EXPECT_LT(sky.weatherBlendProgress(), 1.0f);

  engine.advanceSeconds(2.1, kFrame);
  EXPECT_NEAR(sky.look().fogDensity, foggy, 1e-6);
  EXPECT_FLOAT_EQ(sky.weatherBlendProgress(), 1.0f);
}

TEST_F(SkyTest, AutomaticWeatherSwitchesOnItsOwnAndPicksSnowOnlyInWinter) {
  sky.weatherChangeSeconds = 10;
  sky.setAutomaticWeather(true);
  // Without this the clock could set the season again and undo the Winter chosen below.
  sky.stopSeasonCalculation();
  sky.setSeason(Season::Winter);
  std::set<std::string> seen;
  // Forty rounds of 10 s each allow about forty changes, enough to meet more than three different
  // presets and at least one with snow.
  for (int i = 0; i < 40; ++i) {
    engine.advanceSeconds(10, kFrame);
    seen.insert(sky.currentWeatherPresetName());
  }
  EXPECT_GT(seen.size(), 3u);
  EXPECT_TRUE(seen.count("Light Snow") || seen.count("Heavy Snow"));
  for (const char* rain : {"Light Rain", "Heavy Rain", "Storm"}) EXPECT_FALSE(seen.count(rain)) << rain;

  sky.setAutomaticWeather(false);
  const std::string held = sky.currentWeatherPresetName();
  // A minute would have held six changes at the 10 s interval.
  engine.advanceSeconds(60, kFrame);
  EXPECT_EQ(sky.currentWeatherPresetName(), held);
}

TEST_F(SkyTest, TemperatureFollowsSeasonHourAndWeather) {
  const std::regex format("^-?[0-9]+\u00B0C$");
  sky.stopSeasonCalculation();
  // The season is set by hand and its calculation is off, because the clock is put on day 1, which
  // would count as winter. No frame runs inside, so the temperature has to answer these calls
  // directly.
  auto at = [&](Season season, int hour, const char* preset) {
    sky.setSeason(season);
    sky.setClock(2021, 1, hour, 0, 0);
    sky.changeWeather(preset);
    EXPECT_TRUE(std::regex_match(sky.temperatureText(), format)) << sky.temperatureText();
    return sky.temperature();
  };
  // C++ does not fix which of the two calls runs first. That does no harm, as each sets season,
  // hour and weather anew and returns a plain number.
  EXPECT_GT(at(Season::Summer, 15, "Clear Sky"), at(Season::Summer, 3, "Clear Sky"));
  EXPECT_GT(at(Season::Summer, 12, "Clear Sky"), at(Season::Winter, 12, "Clear Sky"));
  EXPECT_GT(at(Season::Spring, 12, "Clear Sky"), at(Season::Spring, 12, "Heavy Rain"));
  // Snow holds the temperature to 1 degree at most, even on a summer afternoon.
  EXPECT_LE(at(Season::Summer, 15, "Light Snow"), 1.0f);

  EXPECT_EQ(temperatureDisplayText(14.4f), "14\u00B0C");
  EXPECT_EQ(temperatureDisplayText(-2.6f), "-3\u00B0C");
  // Values go to the nearest whole degree, so -2.6 shows as -3. Here -0.3 becomes 0 and must not
  // keep its minus sign.
  EXPECT_EQ(temperatureDisplayText(-0.3f), "0\u00B0C");
}

TEST_F(SkyTest, SunAndMoonFollowTheClockAtOnce) {
  sky.changeWeather("Clear Sky");
  // The change to Clear Sky gets time to blend in first, so the looks below differ by the hour
  // alone.
  engine.advanceSeconds(5, kFrame);
  sky.setClock(2021, 1, 12, 0, 0);
  // Each look is copied right after setClock with no frame in between, which is what "at once" in
  // the test name asks for.
  const SkyLook noon = sky.look();
  sky.setClock(2021, 1, 24, 0, 0);
  const SkyLook night = sky.look();
  sky.setClock(2021, 1, 17, 45, 0);
  const SkyLook sunset = sky.look();
  sky.setClock(2021, 1, 8, 0, 0);
  const SkyLook morning = sky.look();

  EXPECT_GT(noon.sunDirection.y, 0.7f);
  EXPECT_GT(noon.sunIntensity, 0.9f);
  EXPECT_LT(night.sunDirection.y, -0.7f);
  EXPECT_EQ(night.sunIntensity, 0.0f);
  EXPECT_GT(night.moonIntensity, 0.0f);
  EXPECT_EQ(noon.moonIntensity, 0.0f);
  EXPECT_GT(sunset.sunDirection.y, 0.0f);
  // At 17:45 the sun must still be up but almost on the horizon, hence the narrow range from 0 to
  // 0.1.
  EXPECT_LT(sunset.sunDirection.y, 0.1f);
  EXPECT_LT(sunset.sunDirection.x, 0.0f);  // sets in the west
  EXPECT_GT(morning.sunDirection.x, 0.0f);  // rises in the east

  EXPECT_GT(brightness(noon.zenithColor), 4 * brightness(night.zenithColor));
  EXPECT_GT(brightness(noon.ambientColor), 4 * brightness(night.ambientColor));
  EXPECT_GT(noon.daylight, 0.99f);
  EXPECT_EQ(night.daylight, 0.0f);
  // The sunset light is warmer (redder) than the noon light.
  EXPECT_GT(sunset.sunColor.r - sunset.sunColor.b, noon.sunColor.r - noon.sunColor.b);
}

TEST_F(SkyTest, PresetsGiveTheirCloudsFogPrecipitationAndLight) {
  // With no blend time, lookOf can read the full values of a preset straight after the change,
  // without running a frame.
  sky.weatherBlendSeconds = 0;
  sky.setClock(2021, 1, 12, 0, 0);
  auto lookOf = [&](const char* preset) {
    sky.changeWeather(preset);
    return sky.look();
  };
  const SkyLook clear = lookOf("Clear Sky"), cloudy = lookOf("Cloudy 4"), fog = lookOf("Foggy 1"),
                rain = lookOf("Heavy Rain"), snow = lookOf("Light Snow");
  EXPECT_GT(cloudy.cloudCover, clear.cloudCover);
  EXPECT_LT(cloudy.sunIntensity, clear.sunIntensity);
  EXPECT_GT(fog.fogDensity, 5 * clear.fogDensity);
  EXPECT_GT(rain.rain, 0.5f);
  EXPECT_EQ(rain.snow, 0.0f);
  EXPECT_GT(snow.snow, 0.2f);
  EXPECT_EQ(snow.rain, 0.0f);
  // Neither amount is expected to be negative, so a sum of 0 stands for no rain and no snow.
  EXPECT_EQ(clear.rain + clear.snow, 0.0f);
}

TEST_F(SkyTest, StormFlashesLightningAndOtherWeatherDoesNot) {
  sky.weatherBlendSeconds = 0;
  sky.setClock(2021, 1, 24, 0, 0);
  auto flashesIn = [&](const char* preset, double seconds) {
    sky.changeWeather(preset);
    int frames = 0;
    // This is the sky for the same hour and weather with the flash set to 0. Time is stopped at
    // 24:00, so it stays a valid reference for the whole loop, and every frame with a flash must
    // be brighter than it.
    const float darkSky = brightness(computeSkyLook(24, sky.shownWeather(), 0).zenithColor);
    for (double t = 0; t < seconds; t += kFrame) {
      engine.advance(kFrame);
      if (sky.look().lightningFlash > 0) {
        ++frames;
        EXPECT_GT(brightness(sky.look().zenithColor), darkSky);
      }
    }
    return frames;
  };
  EXPECT_EQ(flashesIn("Heavy Rain", 60), 0);
  EXPECT_GT(flashesIn("Storm", 60), 0);
}

TEST_F(SkyTest, FollowsThePlayerOnceStarted) {
  SceneObject& truck = engine.createObject("Truck");
  Camera& camera = engine.createObject("Vehicle Camera").add<Camera>();
  truck.transform().setPosition({100, 0, 50});
  camera.transform().setPosition({95, 3, 45});
  sky.assignPlayerAndCamera(truck, camera);
  // Assigning the truck and camera is not enough to move the sky; following begins with start(),
  // as the same frame step shows before and after it.
  engine.advance(kFrame);
  EXPECT_EQ(sky.transform().position(), Vec3(0, 0, 0));  // not yet started
  sky.start();
  engine.advance(kFrame);
  EXPECT_EQ(sky.transform().position(), Vec3(100, 0, 50));
  // The sky object moves to the truck, while the viewer position is taken from the camera, so the
  // two differ here.
  EXPECT_EQ(sky.viewerPosition(), Vec3(95, 3, 45));
  EXPECT_EQ(sky.player(), &truck);
  EXPECT_EQ(sky.camera(), &camera);
}

TEST(SkyManagerTest, ReachesTheOneSkyOfTheSceneAndIgnoresASecond) {
  Engine engine{EngineOptions{}};
  engine.registerScene("WithSky", [](Engine& e) { e.createObject("Sky").add<SkySystem>(); });
  engine.registerScene("Bare", [](Engine& e) { e.createObject("Main Camera"); });

  engine.loadSceneNow("Bare");
  EXPECT_EQ(SkyManager::find(), nullptr);
  // The two lookups treat a scene without a sky differently: find() returns null and instance()
  // throws.
  EXPECT_THROW(SkyManager::instance(), MissingReference);

  engine.loadSceneNow("WithSky");
  SkySystem& first = SkyManager::instance();
  // The later sky is switched off and logged, and the first stays the one the manager returns. The
  // second object itself remains, so its enabled flag can still be read.
  SkySystem& second = engine.createObject("Second Sky").add<SkySystem>();
  EXPECT_EQ(&SkyManager::instance(), &first);
  EXPECT_FALSE(second.enabled());
  EXPECT_TRUE(engine.log().contains("a second sky system"));

  // Loading replaces the scene, so the references taken above must not be used from here on.
  engine.loadSceneNow("WithSky");  // a fresh scene has a fresh sky
  EXPECT_NE(SkyManager::find(), nullptr);
  EXPECT_EQ(SkyManager::instance().object().name(), "Sky");
  engine.loadSceneNow("Bare");
  EXPECT_EQ(SkyManager::find(), nullptr);
}

}  // namespace
}  // namespace ov

namespace ov {
namespace {

TEST(SkyPrecipitation, RainAndSnowFallAroundTheViewerAsTheirPresetsSay) {
  // Works without an engine: the preset state goes straight into the look for 12 o'clock with no
  // flash, and from there into the precipitation. An unknown name records a failure and returns a
  // default value, so the test can carry on.
  auto fallFor = [](const char* presetName) {
    for (const WeatherPreset& p : standardWeatherPresets())
      if (p.name == presetName) return precipitationFor(computeSkyLook(12, p.state, 0));
    ADD_FAILURE() << presetName;
    return PrecipitationLook{};
  };
  using Kind = PrecipitationLook::Kind;
  EXPECT_EQ(fallFor("Clear Sky").kind, Kind::None);
  EXPECT_EQ(fallFor("Foggy 1").kind, Kind::None);
  const PrecipitationLook light = fallFor("Light Rain"), heavy = fallFor("Heavy Rain"), snow = fallFor("Light Snow");
  EXPECT_EQ(light.kind, Kind::Rain);
  EXPECT_EQ(snow.kind, Kind::Snow);
  EXPECT_GT(heavy.particlesPerSecond, light.particlesPerSecond);
  EXPECT_LT(snow.fallSpeed, light.fallSpeed / 4);
  // Lifetime times fall speed is the distance a particle covers. It must be longer than the way
  // from the top of the spawn box, its height above the viewer plus half its own height, down to
  // the viewer, or particles would vanish in mid-air.
  for (const PrecipitationLook& p : {light, heavy, snow})  // particles live until they are below the viewer
    EXPECT_GT(p.lifetime * p.fallSpeed, p.heightAboveViewer + p.boxHalfExtent.y);
}

}  // namespace
}  // namespace ov
