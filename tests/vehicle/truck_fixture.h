/*
 * Sets up a small drivable scene in code for the vehicle tests. SetUp fills in the game state,
 * build() creates the objects in one batch and runs two frames, and a test then starts the engine,
 * writes inputs on the truck and advances time through the harness. The order matters: preferences
 * and game state have to be in place before the truck is created, and the pointers to truck and
 * screens are null until build() has run.
 */
#pragma once
// A long flat test ground with the driving display's members, a vehicle
// camera and a truck of the fleet, the first unless asked (and, when asked, the first trailer).
#include <gtest/gtest.h>

#include <vector>

#include "content/assets/audio_setup.h"
#include "content/assets/vehicle_resources.h"
#include "content/content.h"
#include "content/tables/tables.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "run/DrivingScreen.h"
#include "run/TruckPlayer.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "support/harness.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "vehicle/TruckVehicleCamera.h"
#include "vehicle/TruckVehicleController.h"

namespace ov::testing {

// The numbers of the fleet's trucks, for tests run once per truck.
inline std::vector<int> fleetNumbers() {
  std::vector<int> out;
  // The numbers come from the content table, so a truck added there joins the per-truck tests with
  // no change here.
  for (const auto& truck : content::fleetTable()) out.push_back(truck.number);
  return out;
}

// A test that wants another truck or top speed changes truckNumber or the GameController values
// after SetUp and before build(), which reads them while placing the truck and running its first
// frames.
class TruckFixture : public ::testing::Test {
 protected:
  Harness h;
  Engine& e() { return h.engine(); }
  TruckVehicleController* truck = nullptr;
  // build() sets one of these two, depending on its mode. In a tutorial build screen stays null,
  // so checks there must go through tutorial.
  DrivingScreen* screen = nullptr;    // the run's screen
  DrivingScreen* tutorial = nullptr;  // the tutorial's
  int truckNumber = 1;  // which truck of the fleet build() places

  // These values are shared by the whole program and outlive a test, so each test starts by
  // setting them again.
  void SetUp() override {
    content::registerContent(e());
    GameController::ThisTruckTotalFuel = 62;
    GameController::TruckMaxSpeed = 60;
    GameController::CurrentTrailer = 1;
    GameController::StartingLocation = "A";
    GameController::DestinationLocation = "B";
  }

  // tutorial: bind the truck to the tutorial's screen. fuel < 0: no saved level.
  void build(bool tutorialMode = false, float fuel = 62, bool withTrailer = false) {
    e().prefs().setString(pref::kIsTruckTutorial, tutorialMode ? pref::kYes : pref::kNo);
    e().batch([&] {
      e().createObject("GameController").add<GameController>();
      content::addAudioController(e());
      auto& ground = e().createObject("Ground");
      // The box is 1 thick and centred at -0.5, so its top face lies at y = 0, the height at which
      // the truck is placed.
      ground.transform().setPosition({0, -0.5f, 0});
      ground.addWith<BoxCollider>([](BoxCollider& b) { b.size = {12000, 1, 12000}; });
      auto& rig = e().createObject("VehicleCamera");
      rig.add<TruckVehicleCamera>();
      e().createObject("Camera", &rig.transform()).add<Camera>();
      auto& hud = e().createObject("HUD");
      auto obj = [&](const char* name) { return Ref<SceneObject>(e().createObject(name, &hud.transform())); };
      auto slider = [&](const char* name) { return Ref<Slider>(obj(name)->add<Slider>()); };
      auto img = [&](const char* name) { return Ref<Image>(obj(name)->add<Image>()); };
      Ref<SceneObject> on = obj("EngineOn"), off = obj("EngineOff");
      Ref<Slider> rpm = slider("RPM"), gear = slider("Gear");
      Ref<Image> belt = img("Belt");
      Ref<AudioSource> beltSound = obj("BeltSound")->add<AudioSource>();
      Ref<AudioSource> tick = obj("IndicatorSound")->add<AudioSource>();
      Ref<Text> drive = obj("Drive")->add<Text>(), reverse = obj("Reverse")->add<Text>();
      auto bind = [&](DrivingScreen& s) {
        s.EngineOn = on;
        s.EngineOff = off;
        s.EngineRPMSlider = rpm;
        s.GearSlider = gear;
        s.SeatbeltImage = belt;
        s.SeatBeltAudioSource = beltSound;
        s.SeatBeltWarning = makeClip("SeatBeltWarning", 8000, 1, std::vector<float>(800, 0.1f));
        s.IndicatorAudioSource = tick;
        s.DriveText = drive;
        s.ReverseText = reverse;
      };
      if (tutorialMode) {
        tutorial = &hud.addWith<DrivingScreen>([&](DrivingScreen& t) {
          bind(t);
          t.settings = DrivingScreenSettings::forTutorial();
        });
      } else {
        screen = &hud.addWith<DrivingScreen>([&](DrivingScreen& p) {
          bind(p);
          p.FuelSlider = slider("Fuel");
          p.FuelImage = img("FuelImage");
          p.FuelImage->object().add<AudioSource>();
          p.EngineArrowIndicator = obj("Arrow");
          p.FinishPoints = obj("FinishPoints");
          e().createObject("B", &p.FinishPoints->transform()).setActive(false);
          p.FinishPoints->setActive(false);
        });
      }
      // The key is made of the start "A" and destination "B" chosen in SetUp; change those and
      // this key and the finish point "B" must change too.
      e().registerResource("MiniMap/A/ToB", [](Engine& en) -> SceneObject& {
        auto& r = en.createObject("Route A To B");
        en.createObject("Line", &r.transform()).setActive(false);
        return r;
      });
      std::string key = pref::fuelKey(0);
      // Zero counts as a saved level and is written; a negative one leaves the key untouched.
      if (fuel >= 0) e().prefs().setFloat(key, fuel);
      auto& t = e().instantiate(*e().loadResource(content::truckResource(truckNumber)), {0, 0, 0}, Quat::identity());
      truck = t.get<TruckVehicleController>();
      if (withTrailer) e().instantiate(*e().loadResource(content::kTrailerResource), {0, 0.05f, -14}, Quat::identity());
    });
    truck->externalController = true;
    // The first frames carry over capacity, gauges and top speed, so a test can check them as soon
    // as build() returns.
    h.frames(2);
  }

  TrailerScriptUpdated* trailer() { return e().findObjectOfType<TrailerScriptUpdated>(); }

  void startEngineNow() { truck->StartEngine(true); }
  void seconds(double s) { h.seconds(s, 0.02f); }  // one physics step per frame
};

}  // namespace ov::testing
