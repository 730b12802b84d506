// What the sky hands the renderer: the environment, its sun light, and the
// rain or snow around the viewer.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/sky.h"

namespace ov {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// These are the Rec. 709 luminance weights. They add up to 1, so white has brightness 1.
float brightness(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class SkyRenderTest : public ::testing::Test {
 protected:
  // With the clock and automatic weather stopped, a test sees just its own changes. A blend time
  // of 0 makes a new preset count in full at once, so a single frame is enough to read it.
  SkyRenderTest() {
    sky.stopTimeProgress();
    sky.setAutomaticWeather(false);
    sky.weatherBlendSeconds = 0;
    // The camera stands well away from the origin, so rain that fell around the origin instead of
    // the viewer would fail the distance checks.
    camera.transform().setPosition({200, 2, -50});
  }
  RenderEnvironment& env() { return RenderEnvironment::of(engine); }

  // The engine must be declared first: the sky and camera references are initialized from it, in
  // declaration order.
  Engine engine{EngineOptions{}};
  SkySystem& sky = engine.createObject("Sky").add<SkySystem>();
  Camera& camera = engine.createObject("Main Camera").add<Camera>();
};

TEST_F(SkyRenderTest, EnvironmentAndSunFollowTheClock) {
  ASSERT_NE(engine.findIncludingInactive("Sky/Sun"), nullptr);
  ASSERT_NE(sky.sun(), nullptr);
  sky.changeWeather("Clear Sky");

  sky.setClock(2021, 1, 12, 0, 0);
  engine.advance(kFrame);
  // The noon values are copied, because the same environment is read again after the clock moves
  // to midnight.
  const Color noonSky = env().skyColor, noonAmbient = env().ambientColor;
  const float noonSun = env().sunIntensity;
  EXPECT_LT(env().sunDirection.y, -0.7f);  // sunlight travels down
  // The environment stores the way the light travels and the look stores the way towards the sun,
  // so one is negated; a dot product of 1 means they agree.
  EXPECT_NEAR(dot(env().sunDirection, -sky.look().sunDirection), 1.0f, 1e-4);
  EXPECT_FALSE(env().moonVisible);

  sky.setClock(2021, 1, 24, 0, 0);
  engine.advance(kFrame);
  EXPECT_GT(brightness(noonSky), 4 * brightness(env().skyColor));
  EXPECT_GT(brightness(noonAmbient), 4 * brightness(env().ambientColor));
  EXPECT_GT(noonSun, 0.9f);
  EXPECT_EQ(env().sunIntensity, 0.0f);
  EXPECT_TRUE(env().moonVisible);
  EXPECT_LT(env().moonDirection.y, 0.0f);  // moonlight travels down too
  EXPECT_GT(env().moonIntensity, 0.0f);
}

TEST_F(SkyRenderTest, TurnsTheScenesOwnSunWhenGivenOne) {
  Engine other{EngineOptions{}};
  Light& sceneSun = other.createObject("Directional Light").add<Light>();
  // The light is handed over inside the addWith callback, while the sky is being added. The sky
  // then uses it and makes no "Sky/Sun" child of its own.
  SkySystem& ownSky = other.createObject("Sky").addWith<SkySystem>([&](SkySystem& s) { s.sunLight = &sceneSun; });
  ownSky.setClock(2021, 1, 8, 0, 0);
  EXPECT_EQ(other.findIncludingInactive("Sky/Sun"), nullptr);
  EXPECT_EQ(ownSky.sun(), &sceneSun);
  // No frame has run here, so setClock itself must have turned the light.
  EXPECT_NEAR(dot(sceneSun.transform().forward(), -ownSky.look().sunDirection), 1.0f, 1e-4);
}

TEST_F(SkyRenderTest, FogPresetHidesWhatIsFarAway) {
  sky.changeWeather("Clear Sky");
  engine.advance(kFrame);
  const float clearAt150 = env().fogAmount(150);
  sky.changeWeather("Foggy 1");
  engine.advance(kFrame);
  EXPECT_LT(clearAt150, 0.25f);
  EXPECT_GT(env().fogAmount(150), 0.95f);
  EXPECT_LT(env().fogAmount(10), 0.5f);  // the truck itself stays visible
  // Far things fade into the fog, and so does the sky behind them.
  EXPECT_EQ(env().skyColor, env().fogColor);
  EXPECT_EQ(env().horizonColor, env().fogColor);
  // Cloud cover drops to 0 in thick fog, since clouds drawn over the fog colour would break the
  // even background.
  EXPECT_EQ(env().cloudCover, 0.0f);
  sky.changeWeather("Cloudy 4");
  engine.advance(kFrame);
  EXPECT_GT(env().cloudCover, 0.6f);
  EXPECT_NE(env().skyColor, env().fogColor);
}

TEST_F(SkyRenderTest, RainFallsAroundTheCameraAndStopsWithTheWeather) {
  sky.changeWeather("Heavy Rain");
  engine.advanceSeconds(2, kFrame);
  ParticleSystem& fall = *sky.precipitation();
  ASSERT_GT(fall.particleCount(), 500u);
  EXPECT_LT(fall.velocity.y, -10.0f);
  bool reachesTheCamera = false;
  for (const Particle& p : fall.particles()) {
    Vec3 at = fall.worldPosition(p);
    // The camera is at x = 200 and z = -50, so these two checks keep every drop within 25 units of
    // it on both axes. The height check below takes a camera height of 2 plus a margin of 3, and
    // one drop under 5 is enough.
    ASSERT_LT(std::abs(at.x - 200), 25.0f);
    ASSERT_LT(std::abs(at.z + 50), 25.0f);
    reachesTheCamera |= at.y < 2 + 3;
  }
  EXPECT_TRUE(reachesTheCamera);
  sky.changeWeather("Clear Sky");
  // Drops already in the air may finish falling, so the test waits three seconds before it expects
  // none.
  engine.advanceSeconds(3, kFrame);
  EXPECT_EQ(fall.particleCount(), 0u);
  EXPECT_FALSE(fall.isPlaying());
}

TEST_F(SkyRenderTest, SnowDriftsDownSlowly) {
  sky.changeWeather("Light Snow");
  engine.advanceSeconds(2, kFrame);
  ParticleSystem& fall = *sky.precipitation();
  ASSERT_GT(fall.particleCount(), 100u);
  EXPECT_LT(fall.velocity.y, 0.0f);
  // Snow sinks at under 3 units per second, where the heavy rain above has to exceed 10.
  EXPECT_GT(fall.velocity.y, -3.0f);
  EXPECT_GT(fall.startSize, 0.04f);
}

TEST_F(SkyRenderTest, StormLightningLightsTheEnvironment) {
  sky.setClock(2021, 1, 24, 0, 0);
  sky.changeWeather("Storm");
  float brightest = 0;
  // 3600 frames make one minute. A flash is short, so the peak over all frames is kept rather than
  // the value at the end.
  for (int i = 0; i < 60 * 60; ++i) {
    engine.advance(kFrame);
    brightest = std::max(brightest, env().lightningFlash);
  }
  EXPECT_GT(brightest, 0.9f);
}

}  // namespace
}  // namespace ov
