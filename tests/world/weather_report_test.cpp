// The weather report panel: what it shows for the sky's hour, preset and season.
#include <gtest/gtest.h>

#include "content/assets/audio_setup.h"
#include "platform/sky.h"
#include "presentation/AudioController.h"
#include "support/harness.h"
#include "world/WeatherReport.h"

namespace ov {
namespace {

using testing::Harness;

// Checks that the weather report panel reads the sky once as it opens, keeps that reading while
// open and clears it on closing. The fixture builds a sky, an audio controller and a panel with
// its indicators, then freezes the sky so that only the tests change it. A test sets the sky
// first, then calls open(), which returns the names of the active indicators, and close() before
// opening again. Those names follow the order of this list, so time of day comes first, weather
// next and season last, and the tests index the result on that basis.
const std::vector<std::string> kIndicators{
    "TimeOfDay_Day", "TimeOfDay_Night", "Weather_ClearSky", "Weather_Clouds", "Weather_Fog",   "Weather_Snow",
    "Weather_Rain",  "Weather_Storm",   "Season_Spring",    "Season_Summer",  "Season_Winter", "Season_Autumn"};

class WeatherReportTest : public ::testing::Test {
 protected:
  WeatherReportTest() {
    Engine& e = h.engine();
    e.batch([&] {
      content::addAudioController(e);
      sky = &e.createObject("Sky").add<SkySystem>();
      panel = &e.createObject("WeatherPopUp");
      auto indicator = [&](const std::string& name) {
        SceneObject& o = e.createObject(name, &panel->transform());
        return &o;  // shown in the scene data: the report hides them when created
      };
      report = &panel->addWith<WeatherReport>([&](WeatherReport& r) {
        r.TimeOfDay_Day = indicator("TimeOfDay_Day");
        r.TimeOfDay_Night = indicator("TimeOfDay_Night");
        r.Weather_ClearSky = indicator("Weather_ClearSky");
        r.Weather_Clouds = indicator("Weather_Clouds");
        r.Weather_Fog = indicator("Weather_Fog");
        r.Weather_Snow = indicator("Weather_Snow");
        r.Weather_Rain = indicator("Weather_Rain");
        r.Weather_Storm = indicator("Weather_Storm");
        r.Season_Spring = indicator("Season_Spring");
        r.Season_Summer = indicator("Season_Summer");
        r.Season_Winter = indicator("Season_Winter");
        r.Season_Autumn = indicator("Season_Autumn");
        r.TemperatureText = &createElement(e, "TemperatureText", *panel).add<Text>();
      });
      // The panel starts inactive, so each test decides when the report first opens, after it has
      // set the sky.
      panel->setActive(false);
    });
    // With the clock, the season calculation and the automatic weather left on, frames run by
    // open() could move the sky away from the values a test has set.
    sky->stopTimeProgress();
    sky->stopSeasonCalculation();
    sky->setAutomaticWeather(false);
  }

  // Looks at each indicator's own active flag, not its parent's, so the result means something
  // even while the panel is closed.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (auto& name : kIndicators)
      if (panel->findChild(name)->activeSelf()) out.push_back(name);
    return out;
  }
  // Reads the indicators after one frame has run. The sky must be set before this call, as later
  // changes don't reach an open report.
  std::vector<std::string> open() {
    panel->setActive(true);
    h.frames(1);
    return shown();
  }
  void close() {
    panel->setActive(false);
    h.frames(1);
  }

  Harness h;
  SkySystem* sky = nullptr;
  SceneObject* panel = nullptr;
  WeatherReport* report = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(WeatherReportTest, StartsHiddenAndShowsTheSkyWhenOpened) {
  // Opened and closed with no frame between, the report must still end with its indicators hidden,
  // although they were created active.
  panel->setActive(true);
  panel->setActive(false);
  EXPECT_TRUE(shown().empty());

  sky->setClock(2021, 1, 12, 0, 0);
  sky->changeWeather("Cloudy 2");
  sky->setSeason(Season::Winter);
  EXPECT_EQ(report->TemperatureText->text, "--");
  EXPECT_EQ(open(), (Names{"TimeOfDay_Day", "Weather_Clouds", "Season_Winter"}));
  EXPECT_EQ(report->TemperatureText->text, sky->temperatureText());
  EXPECT_NE(report->TemperatureText->text, "--");
  AudioController& audio = *AudioController::instance();
  EXPECT_EQ(audio.SFX_AudioSource->clip, audio.TransitionClip);
  EXPECT_TRUE(audio.SFX_AudioSource->isPlaying());
  close();
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(report->TemperatureText->text, "--");
}

TEST_F(WeatherReportTest, DayRunsFromSixToEighteenInclusive) {
  struct Case { int hour, minute; const char* expected; };
  // Both ends of the day are tested to the minute: 6:00 and 18:00 count as day, 5:59 and 18:01 as
  // night. Midnight is tried as hour 24 and as hour 0.
  for (Case c : {Case{5, 59, "TimeOfDay_Night"}, Case{6, 0, "TimeOfDay_Day"}, Case{18, 0, "TimeOfDay_Day"},
                 Case{18, 1, "TimeOfDay_Night"}, Case{24, 0, "TimeOfDay_Night"}, Case{0, 0, "TimeOfDay_Night"}}) {
    sky->setClock(2021, 1, c.hour, c.minute, 0);
    Names names = open();
    EXPECT_EQ(names.front(), c.expected) << c.hour << ":" << c.minute;
    // front() alone would pass with both indicators lit, since day is listed before night; the
    // count rules that out.
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](auto& n) { return n.starts_with("TimeOfDay"); }), 1);
    close();
  }
}

TEST_F(WeatherReportTest, EachPresetShowsItsKindOfWeatherIncludingSnow) {
  struct Case { const char* preset; const char* expected; };
  for (Case c : {Case{"Clear Sky", "Weather_ClearSky"}, Case{"Cloudy 1", "Weather_Clouds"},
                 Case{"Cloudy 3", "Weather_Clouds"}, Case{"Cloudy 4", "Weather_Clouds"}, Case{"Foggy 1", "Weather_Fog"},
                 Case{"Light Rain", "Weather_Rain"}, Case{"Heavy Rain", "Weather_Rain"},
                 Case{"Light Snow", "Weather_Snow"}, Case{"Heavy Snow", "Weather_Snow"},
                 Case{"Storm", "Weather_Storm"}}) {
    sky->changeWeather(c.preset);
    Names names = open();
    // Three names mean one each for time, weather and season, which is what makes index 1 the
    // weather.
    EXPECT_EQ(names.size(), 3u) << c.preset;
    EXPECT_EQ(names[1], c.expected) << c.preset;
    close();
  }
}

TEST_F(WeatherReportTest, APresetItDoesNotKnowShowsNoWeather) {
  // The sky accepts this added preset, but no indicator matches it, so the weather entry is
  // missing and the other two still show.
  sky->addPreset(WeatherPreset{"Drizzle", {}, 0, 100, kAllSeasons});
  sky->changeWeather("Drizzle");
  sky->setClock(2021, 1, 12, 0, 0);
  sky->setSeason(Season::Autumn);
  EXPECT_EQ(open(), (Names{"TimeOfDay_Day", "Season_Autumn"}));
}

TEST_F(WeatherReportTest, ShowsEachSeasonAndDoesNotFollowChangesWhileOpen) {
  for (Season s : {Season::Spring, Season::Summer, Season::Autumn, Season::Winter}) {
    sky->setSeason(s);
    Names names = open();
    EXPECT_EQ(names.back(), std::string("Season_") + seasonName(s));
    close();
  }
  // The loop ends on winter, so summer is set again to differ from the winter that follows. The
  // weather is never changed in this test, so the clear sky expected below is the one the sky
  // starts with.
  sky->setSeason(Season::Summer);
  sky->setClock(2021, 1, 12, 0, 0);
  open();
  const std::string temperature = report->TemperatureText->text;
  // A report that followed the sky would now show night and winter; after five frames it must
  // still show day, summer and the old temperature.
  sky->setClock(2021, 1, 24, 0, 0);
  sky->setSeason(Season::Winter);
  h.frames(5);
  EXPECT_EQ(report->TemperatureText->text, temperature);
  EXPECT_EQ(shown(), (Names{"TimeOfDay_Day", "Weather_ClearSky", "Season_Summer"}));
}

}  // namespace
}  // namespace ov
