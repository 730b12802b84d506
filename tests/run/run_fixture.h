#pragma once
// A run of the driving scene in a small world of two locations: "Alpha" with
// the truck's two starting points, the trailer behind them and the cargo zone
// ahead, and "Beta" 120 m further on with the finish zone. The scene is the
// real one ("PlayMode" built on this world), under a test name.
#include <gtest/gtest.h>

#include "content/content.h"
#include "content/scenes/playmode_scene.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "run/PlayController.h"
#include "run/TruckPlayer.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "support/harness.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "vehicle/TruckVehicleController.h"
#include "world/JobDetail.h"
#include "world/VehicleCargoSetup.h"

namespace ov::testing {

inline const content::WorldTable& fixtureWorld() {
  static const content::WorldTable world = [] {
    content::WorldTable w;
    content::LocationEntry alpha;
    alpha.name = "Alpha";
    alpha.startingPoints = {{{0, 0, 0}, 0}, {{0, 0, 0}, 0}};
    alpha.trailerMarker = {{0, 0, -14}, 0};
    alpha.cargoZone = {{0, 0, 24}, 0};
    alpha.cargoZoneSize = {10, 4, 8};
    alpha.finishZone = {{0, 0, 200}, 0};
    alpha.finishZoneSize = {10, 4, 14};
    alpha.jobs = {{"Bricks", 900, "BRICKS"}, {"WoodBeam", 700, "WOOD BEAMS"}};
    content::LocationEntry beta = alpha;
    beta.name = "Beta";
    beta.center = {0, 0, 120};
    beta.startingPoints = {{{0, 0, 110}, 0}, {{0, 0, 112}, 0}};
    beta.trailerMarker = {{0, 0, 100}, 0};
    beta.cargoZone = {{0, 0, 140}, 0};
    beta.finishZone = {{0, 0, 60}, 0};
    w.locations = {alpha, beta};
    return w;
  }();
  return world;
}

inline constexpr const char* kTestRunScene = "TestRun";

class RunFixture : public ::testing::Test {
 public:
  // The hand-over of a job in the small world, its resources and its scene.
  static void prepare(Engine& engine);

 protected:
  Harness h;
  Engine& e() { return h.engine(); }

  void SetUp() override {
    content::registerContent(e());
    prepare(e());
  }

  // Loads the run and waits until its start-up has handed over to play.
  void startRun() {
    e().loadSceneNow(kTestRunScene);
    h.seconds(3.0, 0.02f);
    ASSERT_TRUE(run().PlayPanel->activeSelf()) << "the start-up did not finish";
  }

  PlayController& run() { return *e().findObjectOfType<PlayController>(true); }
  TruckVehicleController& truck() {
    auto* v = dynamic_cast<TruckVehicleController*>(VehicleSystem::of(e()).activePlayerVehicle());
    if (!v) throw std::runtime_error("no truck");
    return *v;
  }
  TrailerScriptUpdated& trailer() { return *e().findObjectOfType<TrailerScriptUpdated>(); }

  // The cargo display of the job flow: the trailer's, or one added when the
  // trailer carries none.
  VehicleCargoSetup& addCargoSetup() {
    if (auto* own = e().findObjectOfType<VehicleCargoSetup>()) return *own;
    SceneObject& o = e().createObject("CargoSetup");
    SceneObject& preview = e().createObject("CargoSelectionCamera", &o.transform());
    preview.add<Camera>();
    preview.setActive(false);
    std::vector<Ref<SceneObject>> items;
    for (const char* name : {"Bricks", "WoodBeam"}) items.emplace_back(e().createObject(name, &o.transform()));
    return o.addWith<VehicleCargoSetup>([&](VehicleCargoSetup& c) {
      c.CargoSelectionCamera = preview;
      c.MyCargoItems = items;
    });
  }

  // Moves the truck to a place at rest, as if it had driven there.
  void moveTruck(Vec3 to) {
    TruckVehicleController& t = truck();
    t.transform().setPosition(to);
    t.rigid->setVelocity({});
    t.rigid->setAngularVelocity({});
  }

  // The job chosen in the cargo zone: job `index`, then the mode.
  void chooseJob(int index, const char* mode) {
    moveTruck({0, 0.3f, 22});
    h.frames(3, 0.02f);
    run().SelectJobCargo(index);
    run().OnBtnClick("LetsPlay");
    run().OnBtnClick(mode);
    moveTruck({0, 0.3f, 0});
    h.frames(2, 0.02f);
  }

  SceneObject* cargoItem(VehicleCargoSetup& cargo, const std::string& name) {
    for (auto& item : cargo.MyCargoItems)
      if (item && item->name() == name) return item.get();
    return nullptr;
  }

  int32_t gold() { return GameController::Instance().GetTotalCash(); }

  // Every error logged so far, one a line.
  std::string errors() {
    std::string out;
    for (const LogEntry& entry : e().log().entries())
      if (entry.level == LogLevel::Error) out += entry.text + "\n";
    return out;
  }
};

inline void RunFixture::prepare(Engine& engine) {
  GameController::StartingLocation = "Alpha";
  GameController::DestinationLocation = "Beta";
  GameController::CurrentTrailer = 1;
  GameController::ThisTruckTotalFuel = 62;
  GameController::TruckMaxSpeed = 60;
  GameController::IsRestarting = false;
  GameController::IsFromPlay = false;
  GameController::ToughOrEasyMode = kToughMode;
  GameController::CurrentJobIndex = 0;
  GameController::JobRewardAmount = 0;
  GameController::JobTitle.clear();
  engine.prefs().setString(pref::kIsTruckTutorial, pref::kNo);
  engine.prefs().setFloat(pref::fuelKey(0), 62);
  // The fixture's own world, whatever the build registers for the shipped one.
  engine.registerResource("GamePlay/Environment", [](Engine& en) -> SceneObject& {
    SceneObject& root = en.createObject("Environment");
    SceneObject& ground = en.createObject("Ground", &root.transform());
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addWith<BoxCollider>([](BoxCollider& b) { b.size = {1000, 1, 1000}; });
    return root;
  });
  engine.registerResource("MiniMap/Alpha/ToBeta", [](Engine& en) -> SceneObject& {
    SceneObject& r = en.createObject("Route Alpha To Beta");
    en.createObject("Line", &r.transform()).setActive(false);
    return r;
  });
  engine.registerScene(kTestRunScene, [](Engine& en) { content::buildPlayModeScene(en, fixtureWorld()); });
}

}  // namespace ov::testing
