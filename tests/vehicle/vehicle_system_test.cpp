/*
 * Checks the vehicle system beneath the truck: which vehicle counts as the player's, how keys and
 * on-screen controls become gas, steering and handbrake values, and how camera, engine sound and
 * rev limiter follow the vehicle. The tests of player input first clear externalController, which
 * build sets, or their keys and touches would not reach the truck. Input is set as a held state,
 * so frames have to pass before its effect can be read.
 */
#include "truck_fixture.h"

using namespace ov;
using ov::testing::TruckFixture;

namespace {

class VehicleSystemTest : public TruckFixture {};

TEST_F(VehicleSystemTest, TheTruckIsTheActivePlayerVehicleUntilItGoes) {
  build();
  auto& system = VehicleSystem::of(e());
  EXPECT_EQ(system.activePlayerVehicle(), truck);
  // The fixture's truck pointer must not be followed after this; the system itself has let go of
  // the vehicle one frame later.
  e().destroy(truck->object());
  h.frames(1);
  EXPECT_EQ(system.activePlayerVehicle(), nullptr);
}

TEST_F(VehicleSystemTest, KeyboardDrivesTheActivePlayerVehicle) {
  build();
  truck->externalController = false;
  e().input().setKey("W", true);
  e().input().setKey("A", true);
  h.frames(2, 0.02f);
  EXPECT_EQ(truck->gasInput, 1.0f);
  EXPECT_EQ(truck->steerInput, -1.0f);
  e().input().setKey("W", false);
  e().input().setKey("A", false);
  e().input().setKey("Space", true);
  h.frames(2, 0.02f);
  EXPECT_EQ(truck->gasInput, 0.0f);
  EXPECT_EQ(truck->handbrakeInput, 1.0f);
  truck->canControl = false;  // no input accepted: held still
  e().input().setKey("W", true);
  h.frames(2, 0.02f);
  EXPECT_EQ(truck->gasInput, 0.0f);
}

TEST_F(VehicleSystemTest, OnScreenControlsFeedTheVehicleInEachScheme) {
  build();
  truck->externalController = false;
  auto& ui = UiSystem::of(e());
  // A fixed size gives the anchored controls known places, whatever size the screen had before.
  ui.setScreenSize({1280, 720});
  auto& canvas = e().createObject("Controls");
  canvas.add<RectTransform>().stretchToParent();
  canvas.add<Canvas>();
  auto make = [&](const char* name, Vec2 anchor, Vec2 pos) -> SceneObject& {
    auto& o = e().createObject(name, &canvas.transform());
    o.addWith<RectTransform>([&](RectTransform& r) {
      r.setAnchor(anchor);
      r.anchoredPosition = pos;
      r.sizeDelta = {150, 150};
    });
    o.add<Image>();
    return o;
  };
  auto& gas = make("Gas", {1, 0}, {-100, 100});
  auto& right = make("Right", {0, 0}, {300, 100});
  auto& left = make("Left", {0, 0}, {100, 100});
  auto& wheel = make("Wheel", {0.5f, 0.5f}, {0, 0});
  // Added last, because the callback hands it the buttons and the wheel made above.
  auto& controls = canvas.addWith<VehicleMobileControls>([&](VehicleMobileControls& m) {
    m.gasPedal = gas.add<Button>();
    m.rightButton = right.add<Button>();
    m.leftButton = left.add<Button>();
    m.steeringWheel = wheel.get<RectTransform>();
  });
  h.frames(1);
  auto centre = [](SceneObject& o) { return o.get<RectTransform>()->screenRect().center(); };

  // Pedal and arrows.
  e().input().setPointer(centre(gas), true);
  h.frames(2, 0.02f);
  EXPECT_EQ(truck->gasInput, 1.0f);
  // Released for a frame before the pointer moves, so that the next button gets a fresh press and
  // not a drag from this one.
  e().input().setPointer(centre(gas), false);
  h.frames(1, 0.02f);
  e().input().setPointer(centre(right), true);
  h.frames(2, 0.02f);
  EXPECT_EQ(truck->gasInput, 0.0f);
  EXPECT_EQ(truck->steerInput, 1.0f);
  e().input().setPointer(centre(right), false);
  h.frames(1, 0.02f);

  // The wheel: a quarter turn clockwise drags the steering a third right.
  auto& system = VehicleSystem::of(e());
  system.mobileController = MobileController::SteeringWheel;
  Vec2 c = centre(wheel);
  e().input().setPointer({c.x, c.y - 30}, true);  // grab near the top
  h.frames(1, 0.02f);
  // From 30 above the centre to 30 right of it is a quarter turn clockwise. Full steering takes
  // 270 degrees, so 90 gives 90 / 270, about 0.33.
  e().input().setPointer({c.x + 30, c.y}, true);  // round to the right
  h.frames(2, 0.02f);
  EXPECT_NEAR(controls.wheelAngle(), 90, 1);
  EXPECT_NEAR(truck->steerInput, 90.0f / 270, 0.01f);
  e().input().setPointer({c.x + 30, c.y}, false);
  h.seconds(1, 0.02f);
  EXPECT_EQ(controls.wheelAngle(), 0.0f);  // springs back

  // Tilt from the keys.
  system.mobileController = MobileController::Gyro;
  e().input().setKey("E", true);
  // The tilt builds up while the key is held, so the test asks for a lower bound and not an exact
  // value.
  h.seconds(0.25, 0.02f);
  EXPECT_GT(truck->steerInput, 0.3f);
  e().input().setKey("E", false);
}

TEST_F(VehicleSystemTest, ChaseCameraSitsBehindAndAboveAndOtherModesUseTheAnchors) {
  build();
  auto& camera = *e().findObjectOfType<VehicleCamera>();
  EXPECT_EQ(camera.playerCar.get(), truck);  // picked up the active player vehicle
  // With no pitch and the truck facing +z, the camera belongs 10 behind it in z and 2 above it in
  // y, looking the same way.
  camera.TPSDistance = 10;
  camera.TPSHeight = 2;
  camera.TPSPitchAngle = 0;
  h.frames(2, 0.02f);
  Vec3 truckAt = truck->transform().position();
  Vec3 at = camera.transform().position();
  EXPECT_NEAR(at.z, truckAt.z - 10, 0.05f);
  EXPECT_NEAR(at.y, truckAt.y + 2, 0.05f);
  EXPECT_NEAR(dot(camera.transform().forward(), truck->transform().forward()), 1, 1e-3f);
  camera.cameraMode = CameraMode::WHEEL;
  h.frames(1, 0.02f);
  EXPECT_NEAR(distance(camera.transform().position(), truck->wheelCameraAnchor->transform().position()), 0, 1e-3f);
  camera.cameraMode = CameraMode::FPS;
  h.frames(1, 0.02f);
  EXPECT_NEAR(distance(camera.transform().position(), truck->hoodCameraAnchor->transform().position()), 0, 1e-3f);
  // Clearing the target takes effect at once, before another frame could pick up the active
  // vehicle again.
  camera.SetTarget(nullptr);
  EXPECT_FALSE(camera.playerCar);
}

TEST_F(VehicleSystemTest, EngineSoundRunsWithTheEngineAndRisesWithTheRevs) {
  build();
  AudioSource& sound = *truck->engineSound;
  EXPECT_FALSE(sound.isPlaying());
  startEngineNow();
  h.frames(30, 0.02f);
  EXPECT_TRUE(sound.isPlaying());
  float idle = sound.pitch;
  // With the clutch pressed the engine can rev without having to pull the truck.
  truck->clutchInput = 1;
  truck->gasInput = 1;
  h.seconds(1, 0.02f);
  EXPECT_GT(sound.pitch, idle);
  truck->KillEngine();
  h.frames(2, 0.02f);
  EXPECT_FALSE(sound.isPlaying());
  // A start from cold plays the starter first.
  truck->KillOrStartEngine();
  // No frame has run since the call: the starter sounds at once, although the engine itself
  // follows a second later.
  EXPECT_TRUE(truck->engineStartSound->isPlaying());
}

TEST_F(VehicleSystemTest, RevLimiterCutsTheThrottle) {
  build();
  startEngineNow();
  truck->handbrakeInput = 1;
  truck->brakeInput = 1;
  truck->gasInput = 1;  // held on the brakes, the clutch slips and the engine revs freely
  bool cut = false;
  // Gives the revs up to 4 s to climb and stops at the first frame with the cut, so the throttle
  // is read while the cut is in force.
  for (int i = 0; i < 200 && !cut; ++i) {
    h.frames(1, 0.02f);
    cut = truck->cutGas;
  }
  EXPECT_TRUE(cut);
  // The pedal is still fully down in gasInput; the limiter acts on the throttle derived from it.
  EXPECT_EQ(truck->throttleInput(), 0.0f);
  // Allows the revs to overshoot the maximum by up to 200.
  EXPECT_LE(truck->engineRPM, truck->maxEngineRPM + 200);
}

}  // namespace
