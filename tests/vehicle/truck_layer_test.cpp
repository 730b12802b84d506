/*
 * Tests how the truck's controller works with what surrounds it: the run and tutorial screens,
 * saved fuel, engine switch, collisions, seat belt warning, exhaust, indicator lamps and camera
 * range. A typical test builds the scene, sets a state on the truck directly, advances a known
 * time and reads the result from the screen. Many checks sit just on or beside a threshold, so the
 * step sizes and waiting times are part of the test. StopTruckVol links several of them: it is set
 * after build() and holds back the seat belt check until it is cleared.
 */
#include "truck_fixture.h"
#include "vehicle/TruckDashboardDisplay.h"
#include "vehicle/VehicleExhaust.h"

using namespace ov;
using ov::testing::TruckFixture;

namespace {

class TruckLayerTest : public TruckFixture {
 protected:
  // Only the relative velocity is filled in, with its length equal to speed. Handing this to
  // onCollisionEnter tests the threshold without a real contact.
  Collision hit(float speed) {
    Collision c;
    c.relativeVelocity = {speed, 0, 0};
    return c;
  }
};

TEST_F(TruckLayerTest, CreationFindsAndHidesTheLightGroupsAndBindsTheRunScreen) {
  build();
  EXPECT_FALSE(truck->IsTutorial);
  EXPECT_EQ(truck->playController.get(), screen);
  // The groups are looked up by name below LightsHolder, so each must be its direct child, and
  // each starts switched off.
  for (auto* g : {&truck->BrakeLightHolder, &truck->LeftIndicatorHolder, &truck->RightIndicatorHolder,
                  &truck->LowHeadLightHodler, &truck->HighHeadLightHodler, &truck->ReverseLightHolder}) {
    ASSERT_TRUE(*g);
    EXPECT_FALSE((*g)->activeSelf());
    EXPECT_EQ((*g)->transform().parent(), &truck->LightsHolder->transform());
  }
  // First frame of a run: capacity, level, gauges and top speed from the game state.
  EXPECT_FLOAT_EQ(truck->fuelTankCapacity, 62);
  EXPECT_FLOAT_EQ(screen->FuelSlider->maxValue, 62);
  // The gauge shows half the level in the tank: 62 * 0.5 = 31 on a scale that runs to 62.
  EXPECT_FLOAT_EQ(screen->FuelSlider->value(), 31);
  EXPECT_FLOAT_EQ(screen->EngineRPMSlider->maxValue, truck->maxEngineRPM);
  EXPECT_FLOAT_EQ(truck->maxspeed, 60);
  EXPECT_TRUE(truck->StopTruckVol);
}

TEST_F(TruckLayerTest, TutorialBindsTheTutorialScreenAndLeavesFuelAlone) {
  build(true);
  EXPECT_TRUE(truck->IsTutorial);
  EXPECT_EQ(truck->truckTutorial.get(), tutorial);
  EXPECT_FLOAT_EQ(tutorial->EngineRPMSlider->maxValue, truck->maxEngineRPM);
  EXPECT_FLOAT_EQ(truck->maxspeed, 90);  // the truck's own, not the game state's
}

// The car is put together by hand because build() places a complete truck. Its LightsHolder has no
// children, so the first lookup fails, and it does so at creation: the message is expected before
// a single frame has run.
TEST_F(TruckLayerTest, MissingLightGroupIsAnError) {
  e().prefs().setString(pref::kIsTruckTutorial, pref::kNo);
  auto& hud = e().createObject("HUD");
  hud.addWith<DrivingScreen>([&](DrivingScreen& s) {  // a screen that opens in drive without a fault of its own
    s.DriveText = e().createObject("Drive", &hud.transform()).add<Text>();
    s.ReverseText = e().createObject("Reverse", &hud.transform()).add<Text>();
  });
  auto& car = e().createObject("Car");
  car.add<Rigidbody>();
  auto& holder = e().createObject("LightsHolder", &car.transform());
  car.addWith<TruckVehicleController>([&](TruckVehicleController& c) { c.LightsHolder = holder; });
  EXPECT_TRUE(h.logged("LightsHolder has no child 'BrakeLightHolder'"));
  size_t errors = e().log().errorCount();
  h.frames(10, 0.02f);
  EXPECT_EQ(e().log().errorCount(), errors);  // reported once; the controller stands down
}

TEST_F(TruckLayerTest, LowFuelWarningAtOneOnlyOnceAndNotAfterARefill) {
  struct Case {
    float level;
    bool warns;
  };
  // The warning needs a level above 0 and no higher than 1: 1.0 and 0.5 warn, 1.01 is still too
  // much and an empty tank gives none.
  for (Case c : {Case{1.0f, true}, Case{1.01f, false}, Case{0.0f, false}, Case{0.5f, true}}) {
    SCOPED_TRACE(c.level);
    truck = nullptr;
    h.restart();
    // gtest calls SetUp once per test, so after a restart the loop has to repeat it before
    // building again.
    SetUp();
    build(false, c.level);
    h.frames(2, 0.02f);
    EXPECT_EQ(truck->IsFuelWarning, c.warns);
    EXPECT_EQ(screen->isSequenceRunning("FuelWarningCo"), c.warns);
  }
  // Refilled and down to 1 again: no second warning.
  screen->stopSequence("FuelWarningCo");
  // Refilling sets the level to the capacity and saves it, but leaves IsFuelWarning set. That flag
  // is what keeps the second drop to 1 quiet. The sequence left over from the 0.5 case is stopped
  // first, or the last check would find it still running.
  truck->RefillFuelTank();
  EXPECT_FLOAT_EQ(truck->fuelTank, 62);
  EXPECT_FLOAT_EQ(e().prefs().getFloat(pref::fuelKey(0)), 62);
  EXPECT_TRUE(truck->IsFuelWarning);
  truck->fuelTank = 1;
  h.frames(3, 0.02f);
  EXPECT_FALSE(screen->isSequenceRunning("FuelWarningCo"));
}

TEST_F(TruckLayerTest, FuelWarningBlinksTheLampInRealTime) {
  build(false, 1);
  h.frames(1, 0.02f);
  ASSERT_TRUE(screen->isSequenceRunning("FuelWarningCo"));
  EXPECT_EQ(screen->FuelImage->color, Color(1, 0, 0, 1));
  // With game time stopped, a wait in scaled time would never end and the lamp would stay red.
  // Turning white within 0.6 s shows that the blink counts real time.
  e().setTimeScale(0);
  h.seconds(0.6, 0.02f);
  EXPECT_EQ(screen->FuelImage->color, Color(1, 1, 1, 1));
}

TEST_F(TruckLayerTest, EngineSwitchingDrivesTheLampsAndTheDelayedSoundFlag) {
  build();
  // The arrow starts hidden, so it is shown first; otherwise the check that starting the engine
  // hides it would pass by itself.
  screen->EngineArrowIndicator->setActive(true);
  truck->KillOrStartEngine();  // start: lamps on at once, the engine a second later
  EXPECT_TRUE(screen->EngineOn->activeSelf());
  EXPECT_FALSE(screen->EngineOff->activeSelf());
  EXPECT_TRUE(screen->isEngineRunning);
  EXPECT_FALSE(screen->EngineArrowIndicator->activeSelf());
  EXPECT_FALSE(truck->engineRunning);
  h.seconds(1.1, 0.02f);
  EXPECT_TRUE(truck->engineRunning);
  EXPECT_EQ(truck->fuelInput, 1);
  EXPECT_TRUE(truck->StopTruckVol);
  h.seconds(0.5, 0.02f);
  EXPECT_FALSE(truck->StopTruckVol);  // 1.5 s after switching on

  // Off, and on again within 1.5 s: the later switch wins once both delays ran.
  truck->KillOrStartEngine();
  EXPECT_FALSE(truck->engineRunning);
  EXPECT_EQ(truck->fuelInput, 0);
  EXPECT_TRUE(screen->EngineOff->activeSelf());
  e().setTimeScale(0);  // real-time waits run on while paused
  h.seconds(0.5, 0.02f);
  truck->KillOrStartEngine();
  // Counting from the switch off at 0, the switch on came at 0.5 and it is now 1.7. The first
  // delay ended at 1.5 and set the flag; the second ends at 2.0, so the check at 2.2 finds it
  // cleared.
  h.seconds(1.2, 0.02f);
  EXPECT_TRUE(truck->StopTruckVol);  // the first delay has run
  h.seconds(0.5, 0.02f);
  EXPECT_FALSE(truck->StopTruckVol);
}

TEST_F(TruckLayerTest, HardHitsCostFiveGoldOncePerSecond) {
  build();
  screen->RecklessDeduction = 0;
  truck->onCollisionEnter(hit(4.9f));
  EXPECT_EQ(screen->RecklessDeduction, 0);
  // The comparison is strict: a hit has to be harder than minimumCollisionForce to cost anything.
  truck->onCollisionEnter(hit(truck->minimumCollisionForce));  // exactly the minimum is no hard hit
  EXPECT_EQ(screen->RecklessDeduction, 0);
  EXPECT_FALSE(h.logged("Hard Hit"));
  truck->onCollisionEnter(hit(8));
  EXPECT_EQ(screen->RecklessDeduction, 5);
  EXPECT_TRUE(h.logged("Hard Hit5"));
  h.seconds(0.5, 0.02f);
  truck->onCollisionEnter(hit(8));
  EXPECT_EQ(screen->RecklessDeduction, 5);  // within the second: free
  // It is now 1.1 s since the hit that was charged but only 0.6 s since the free one. That this
  // hit costs again shows that a free hit does not restart the second.
  h.seconds(0.6, 0.02f);
  truck->onCollisionEnter(hit(8));
  EXPECT_EQ(screen->RecklessDeduction, 10);
}

TEST_F(TruckLayerTest, TutorialHitsChargeNothingButStillBlockForASecond) {
  build(true);
  truck->onCollisionEnter(hit(8));
  // The flag reads the other way round from its name: false while hits are blocked, true once the
  // next one may count.
  EXPECT_FALSE(truck->gettingcollision);
  h.seconds(0.9, 0.02f);
  EXPECT_FALSE(truck->gettingcollision);
  h.seconds(0.2, 0.02f);
  EXPECT_TRUE(truck->gettingcollision);
}

TEST_F(TruckLayerTest, DrivingIntoAWallIsAHardHit) {
  build();
  auto& wall = e().createObject("Wall");
  // The wall is 1 thick, so its near face is at z = 39.5, and it stands on the ground from y = 0
  // to 3.
  wall.transform().setPosition({0, 1.5f, 40});
  wall.addWith<BoxCollider>([](BoxCollider& b) { b.size = {20, 3, 1}; });
  screen->RecklessDeduction = 0;
  startEngineNow();
  truck->gasInput = 1;
  h.seconds(10, 0.02f);
  // The pedal stays down for the whole 10 s, yet the charge is a single 5: pushing on against the
  // wall is not a new hard hit.
  EXPECT_EQ(screen->RecklessDeduction, 5);
  EXPECT_LT(truck->transform().position().z, 40.0f);
}

TEST_F(TruckLayerTest, SeatBeltWarningFollowsTheSpeedUntilFastened) {
  build();
  // Cleared by hand because the belt check does nothing while this flag is set, as it is after
  // build().
  truck->StopTruckVol = false;
  truck->rigid->setVelocity({0, 0, 10.0f / 3.6f});  // exactly 10 km/h: no warning
  h.frames(1, 0.02f);
  EXPECT_FALSE(screen->IsCheckingSeatBelt);
  // 5 m/s is 18 km/h, well above the limit of 10.
  truck->rigid->setVelocity({0, 0, 5});
  h.frames(1, 0.02f);
  EXPECT_TRUE(screen->IsCheckingSeatBelt);
  EXPECT_TRUE(screen->isSequenceRunning("FastenSeatBeltCo"));
  EXPECT_TRUE(screen->isSequenceRunning("SeatBeltBlinking"));
  EXPECT_EQ(screen->SeatBeltAudioSource->playCount(), 1u);
  h.frames(3, 0.02f);
  EXPECT_EQ(screen->SeatBeltAudioSource->playCount(), 1u);  // started once
  e().prefs().setFloat(pref::kTransparency, 0.5f);
  truck->rigid->setVelocity({});
  h.frames(30, 0.02f);
  EXPECT_FALSE(screen->IsCheckingSeatBelt);
  EXPECT_FALSE(screen->isSequenceRunning("FastenSeatBeltCo"));
  EXPECT_FALSE(screen->isSequenceRunning("SeatBeltBlinking"));
  // Once the warning stops, the lamp rests at red with its alpha taken from the transparency
  // preference.
  EXPECT_EQ(screen->SeatbeltImage->color, Color(1, 0, 0, 0.5f));
  screen->IsSeatBeltFastened = true;
  truck->rigid->setVelocity({0, 0, 8});
  h.frames(2, 0.02f);
  EXPECT_FALSE(screen->IsCheckingSeatBelt);
}

TEST_F(TruckLayerTest, SeatBeltCheckRestsWhileTheSoundFlagIsSet) {
  build(true);
  // 8 m/s is 28.8 km/h, fast enough to warn, so the flag alone is what holds the check back here.
  truck->rigid->setVelocity({0, 0, 8});
  h.frames(2, 0.02f);
  EXPECT_FALSE(tutorial->IsCheckingSeatBelt);
  truck->StopTruckVol = false;
  truck->rigid->setVelocity({0, 0, 8});
  h.frames(1, 0.02f);
  EXPECT_TRUE(tutorial->IsCheckingSeatBelt);
}

TEST_F(TruckLayerTest, GaugesFollowTheEngineTheClutchAndTheTank) {
  build();
  startEngineNow();
  truck->gasInput = 0.5f;
  h.seconds(1, 0.02f);
  // The slider cannot pass its maximum, so engine speed is capped before comparing; the clutch is
  // likewise limited to 0 to 1.
  EXPECT_FLOAT_EQ(screen->EngineRPMSlider->value(), std::min(truck->engineRPM, screen->EngineRPMSlider->maxValue));
  EXPECT_FLOAT_EQ(screen->FuelSlider->value(), truck->fuelTank * 0.5f);
  EXPECT_FLOAT_EQ(screen->GearSlider->value(), clamp01(truck->clutchInput));
}

TEST_F(TruckLayerTest, ExhaustThickensAtThirtyFivePercentThrottle) {
  build();
  auto& smokeObject = e().createObject("Smoke", &truck->transform());
  // Playing on awake is turned off so that smoke before the engine starts could only come from the
  // exhaust script.
  auto& smoke = smokeObject.addWith<ParticleSystem>([](ParticleSystem& p) { p.playOnAwake = false; });
  auto& exhaust = truck->object().addWith<VehicleExhaust>([&](VehicleExhaust& x) { x.SmokeParticle = {smoke}; });
  // Nobody assigns the controller: the exhaust finds it on its own object as soon as it is added.
  EXPECT_EQ(exhaust.carController.get(), truck);
  h.frames(1, 0.02f);
  EXPECT_FALSE(smoke.isPlaying());
  startEngineNow();
  struct Case {
    float gas;
    int particles;
  };
  // The limit belongs to the thick side: 0.35 gives 20 particles, 0.34 gives 2.
  for (Case c : {Case{0.35f, 20}, Case{0.34f, 2}}) {
    truck->gasInput = c.gas;
    h.frames(1, 0.02f);
    EXPECT_TRUE(smoke.isPlaying());
    EXPECT_EQ(smoke.maxParticles, c.particles) << c.gas;
  }
  truck->KillEngine();
  h.frames(1, 0.02f);
  EXPECT_FALSE(smoke.isPlaying());
}

TEST_F(TruckLayerTest, DashboardBlinksTheLampsAndTheIndicatorGroups) {
  build();
  e().prefs().setFloat(pref::kTransparency, 0.8f);
  auto& hud = e().createObject("Dashboard");
  auto lamp = [&](const char* n) { return Ref<Image>(e().createObject(n, &hud.transform()).add<Image>()); };
  auto& d = hud.addWith<TruckDashboardDisplay>([&](TruckDashboardDisplay& x) {
    x.leftIndicator = lamp("L");
    x.rightIndicator = lamp("R");
    x.HazardLight = lamp("H");
  });
  const Color Y(1, 0.92f, 0.016f, 0.8f), W(1, 1, 1, 0.8f);
  struct Case {
    IndicatorsOn mode;
    float t;
    Color l, r, hz;
    bool leftGroup, rightGroup;
  };
  // Lamps are lit from 0 up to but not including 0.5 and dark after that, so 0.0 is on and 0.5 is
  // off. The hazard lamp lights only in mode All, together with both sides.
  for (Case c : {Case{IndicatorsOn::Off, 0.2f, W, W, W, false, false}, Case{IndicatorsOn::Right, 0.2f, W, Y, W, false, true},
                 Case{IndicatorsOn::Right, 0.7f, W, W, W, false, false}, Case{IndicatorsOn::Left, 0.2f, Y, W, W, true, false},
                 Case{IndicatorsOn::Left, 0.5f, W, W, W, false, false}, Case{IndicatorsOn::All, 0.0f, Y, Y, Y, true, true},
                 Case{IndicatorsOn::All, 0.9f, W, W, W, false, false}}) {
    // Packs mode and time into one number: mode n at 0.7 shows as 10n + 0.7.
    SCOPED_TRACE(int(c.mode) * 10 + c.t);
    truck->indicatorsOn = c.mode;
    truck->indicatorTimer = c.t - 1.0f / 60;  // the controller adds one frame
    h.frames(1);
    EXPECT_EQ(d.leftIndicator->color, c.l);
    EXPECT_EQ(d.rightIndicator->color, c.r);
    EXPECT_EQ(d.HazardLight->color, c.hz);
    EXPECT_EQ(truck->LeftIndicatorHolder->activeSelf(), c.leftGroup);
    EXPECT_EQ(truck->RightIndicatorHolder->activeSelf(), c.rightGroup);
  }
}

TEST_F(TruckLayerTest, CameraFarClipComesFromTheSetting) {
  // The last word is not one of the three known distances and falls back to 1000 rather than 900.
  for (auto [word, expected] : std::vector<std::pair<std::string, float>>{{"400m", 400}, {"600m", 600}, {"800m", 800},
                                                                            {"900m", 1000}}) {
    e().prefs().setString(pref::kCameraFar, word);
    auto& rig = e().createObject("Rig " + word);
    auto& cam = e().createObject("Camera", &rig.transform()).add<Camera>();
    // Added after the preference is set and the child camera exists, because the far clip is
    // applied on creation: it is checked without running a frame.
    rig.add<TruckVehicleCamera>();
    EXPECT_FLOAT_EQ(cam.farClip, expected) << word;
  }
}

}  // namespace
