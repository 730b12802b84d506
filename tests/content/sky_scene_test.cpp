// The sky showcase scene: its buttons cycle the sky, its report shows it.
#include <gtest/gtest.h>

#include "content/content.h"
#include "content/scenes/scenes.h"
#include "devscenes/developer_scenes.h"
#include "devscenes/devscenes.h"
#include "platform/sky.h"
#include "platform/ui.h"
#include "support/harness.h"

namespace ov {
namespace {

using testing::Harness;

// Works the sky showcase through button clicks and simulated time, then checks both the sky system
// and the objects on screen. The constructor registers the content and the developer scenes before
// it loads the sky scene, so each test starts from a newly loaded one. Changes take time to play
// out, so the tests advance the harness between a click and its result.
class SkySceneTest : public ::testing::Test {
 protected:
  SkySceneTest() {
    content::registerContent(h.engine());
    devscenes::registerDeveloperScenes(h.engine());
    h.engine().loadSceneNow(content::kSkySceneName);
  }
  bool shown(const std::string& path) {
    SceneObject* o = h.find(path);
    // A missing object counts as not shown, and an inactive parent hides its children.
    return o && o->activeInHierarchy();
  }
  void click(const std::string& path) {
    UiClickResult r = UiSystem::of(h.engine()).clickButton(path);
    // ASSERT needs a void function and leaves only this helper, so the calling test runs on after
    // a failed click.
    ASSERT_TRUE(r.ok) << r.error;
  }
  Harness h;
};

TEST_F(SkySceneTest, ButtonsCycleTheSkyAndTheReportShowsIt) {
  h.seconds(2.1);
  SkySystem& sky = SkyManager::instance();
  EXPECT_EQ(sky.currentWeatherPresetName(), "Cloudy 2");
  EXPECT_TRUE(shown("Canvas/Status/NoonObj"));
  EXPECT_TRUE(shown("Canvas/Status/LightCloudsObj"));

  click("Canvas/NextTimeOfDay");
  h.frames(1);
  EXPECT_TRUE(shown("Canvas/ChangingTimeOfDayPanel"));
  // The first change is given time to end before the next click.
  h.seconds(1.7);
  click("Canvas/NextTimeOfDay");
  h.seconds(1.7);
  EXPECT_TRUE(shown("Canvas/Status/NightObj"));
  // Midnight is reported as 24, not 0.
  EXPECT_FLOAT_EQ(sky.timeOfDay(), 24.0f);
  EXPECT_TRUE(shown("Truck/HeadLight Left"));

  click("Canvas/NextWeather");
  h.seconds(1.7);
  EXPECT_TRUE(shown("Canvas/Status/MediumCloudsObj"));
  EXPECT_EQ(sky.currentWeatherPresetName(), "Cloudy 3");

  click("Canvas/WeatherButton");
  h.frames(1);
  EXPECT_TRUE(shown("Canvas/WeatherPopUp/TimeOfDay_Night"));
  EXPECT_TRUE(shown("Canvas/WeatherPopUp/Weather_Clouds"));
  EXPECT_EQ(h.find("Canvas/WeatherPopUp/TemperatureText")->get<Text>()->text, sky.temperatureText());
  click("Canvas/WeatherButton");
  h.frames(1);
  EXPECT_FALSE(shown("Canvas/WeatherPopUp"));
  EXPECT_EQ(h.engine().log().errorCount(), 0u);
}

TEST_F(SkySceneTest, LeavesQuietlyWithTheReportOpenAndAChangeRunning) {
  h.seconds(2.1);
  click("Canvas/WeatherButton");
  click("Canvas/NextWeather");
  // Five frames are far shorter than the 1.7 seconds allowed for a change above, so the scene is
  // left midway.
  h.frames(5);
  h.engine().loadScene(content::kEmptySceneName);
  h.seconds(2);
  EXPECT_EQ(SkyManager::find(), nullptr);
  for (const LogEntry& entry : h.engine().log().entries())
    EXPECT_NE(entry.level, LogLevel::Error) << entry.text;
}

}  // namespace
}  // namespace ov
