// Trucks of the fleet driven with real physics and pedal and steering inputs:
// one with its trailer coupled over the world's hill road, through its mud
// and its ford; and two trucks of the table against the clock from 0 to 50.
#include <gtest/gtest.h>

#include <cmath>

#include "content/assets/audio_setup.h"
#include "content/assets/vehicle_resources.h"
#include "content/assets/world_environment.h"
#include "content/content.h"
#include "content/screens/driving_display.h"
#include "content/tables/tables.h"
#include "platform/physics.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "support/harness.h"
#include "vehicle/TrailerScriptUpdated.h"
#include "vehicle/TruckVehicleController.h"

using namespace ov;
using namespace ov::content;

namespace {

// Drives trucks through simulated physics by setting their pedal and steering inputs, and measures
// where they go, how fast, and whether a trailer stays with them. The rig holds one engine and one
// truck, and its steps run in order: the constructor registers the content and sets the run's
// choices, scene() builds the surroundings, spawn() places and starts the truck, and step() lets
// time pass. Part of the setup lives in static GameController fields, which outlast a rig, so each
// new rig sets them again.
struct DriveRig : ov::testing::Harness {
  TruckVehicleController* truck = nullptr;

  DriveRig() {
    registerContent(engine());
    engine().prefs().setString(pref::kIsTruckTutorial, pref::kNo);
    GameController::CurrentTrailer = 1;
    GameController::StartingLocation = "Harbour";
    GameController::DestinationLocation = "Quarry";
  }

  void scene(bool world) {
    engine().batch([&] {
      engine().createObject("GameController").add<GameController>();
      addAudioController(engine());
      if (world) {
        engine().instantiate(*engine().loadResource(kEnvironmentResource));
      } else {
        auto& ground = engine().createObject("Ground");
        // The box is 1 high and centred at -0.5, so its top lies at height 0, where the flat tests
        // spawn their trucks.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addWith<BoxCollider>([](BoxCollider& b) { b.size = {4000, 1, 4000}; });
      }
      buildDrivingCamera(engine());
      SceneObject& finishPoints = engine().createObject("FinishPoints");
      engine().createObject(GameController::DestinationLocation, &finishPoints.transform()).setActive(false);
      finishPoints.setActive(false);
      DrivingHudOptions parts;
      parts.weatherReport = false;  // no sky here
      buildPlainDrivingDisplay(engine(), DrivingScreenSettings::forRun(), parts, finishPoints);
    });
  }

  // Truck numbers start at 1 and table rows at 0, hence the subtraction. Fuel and top speed are
  // written before the truck is instantiated, and the engine is started after two frames.
  void spawn(int number, Vec3 at, float yaw) {
    const TruckEntry& entry = fleetTable().at(number - 1);
    GameController::ThisTruckTotalFuel = entry.TruckFuelCapacity;
    GameController::TruckMaxSpeed = entry.TruckSpeed;
    engine().prefs().setFloat(pref::fuelKey(0), entry.TruckFuelCapacity);
    // The truck appears 0.3 above the given point and drops onto the ground instead of starting
    // inside it.
    SceneObject& t = engine().instantiate(*engine().loadResource(truckResource(number)), at + Vec3{0, 0.3f, 0},
                                          Quat::angleAxis(yaw, Vec3::up()));
    truck = t.get<TruckVehicleController>();
    truck->externalController = true;
    frames(2);
    truck->StartEngine(true);
  }

  void step(double s) { seconds(s, 0.02f); }
};

// Steers at a point some way ahead on the polyline (no teleporting: only the inputs move the truck).
float steerTowards(const TruckVehicleController& truck, Vec3 target) {
  Vec3 to = target - truck.transform().position();
  Vec3 fwd = truck.transform().forward();
  // The signed angle on the ground plane from the truck's heading to the target, ignoring height.
  // Heading along +z with the target at (1, 0, 1) from the truck, the cross term is -1 and the dot
  // term 1, giving -0.785 rad; negated and doubled that is 1.57, clamped to full steering of 1.
  // Full steering is reached from 0.5 rad, about 29 degrees.
  float angle = std::atan2(fwd.x * to.z - fwd.z * to.x, fwd.x * to.x + fwd.z * to.z);
  return std::clamp(-angle * 2.0f, -1.0f, 1.0f);
}

TEST(Drive, TruckAndTrailerTakeTheHillRoadThroughMudAndTheFord) {
  DriveRig rig;
  rig.scene(true);
  const WorldTable& w = worldTable();
  const RoadEdge& road = w.roads[2];  // over the hill, with its mud and ford
  const auto& p = road.points;
  const size_t first = 12;
  Vec3 start = p[first], ahead = p[first + 1] - p[first];
  // Yaw 0 faces +z, so x goes first into atan2: a road leading along +x gives 90 degrees.
  rig.spawn(1, start, std::atan2(ahead.x, ahead.z) * kRadToDeg);
  // The trailer behind, at its coupling pose, coupled as the marker would.
  const TrailerEntry& trailerEntry = trailerTable()[0];
  Vec3 hitch = rig.truck->transform().transformPoint(trailerEntry.couplingOn(fleetTable()[0]));
  SceneObject& trailer = rig.engine().instantiate(*rig.engine().loadResource(trailerResource(1)), hitch + Vec3{0, 0.3f, 0},
                                                  rig.truck->transform().rotation());
  // Lets the raised trailer drop before it is coupled; the second after coupling lets the pair
  // settle before the drive.
  rig.step(0.2);
  auto* script = trailer.get<TrailerScriptUpdated>();
  script->AttachTrailer(*rig.truck);
  rig.step(1);
  ASSERT_TRUE(script->IsTrailerAttached);

  float lowest = 1e9f, highest = -1e9f, maxDrag = 0, speedSum = 0;
  int samples = 0;
  size_t next = first;
  // The drive counts as done at 85 percent of the points: with 200 points, at index 170. At 0.04 s
  // a pass, the 3000 passes allow 120 simulated seconds.
  const size_t goal = p.size() * 85 / 100;
  for (int i = 0; i < 3000 && next < goal; ++i) {
    Vec3 at = rig.truck->transform().position();
    while (next < p.size() - 1 && (p[next] - at).length() < 22) ++next;
    // The aim is the first point at least 22 away, or the last point of the road. The index only
    // moves forward, so the truck never turns back for a point it has passed.
    rig.truck->steerInput = steerTowards(*rig.truck, p[next]);
    rig.truck->gasInput = rig.truck->speed < 40 ? 1.0f : 0.2f;
    rig.step(0.04);
    lowest = std::min(lowest, at.y);
    highest = std::max(highest, at.y);
    // The highest drag is kept because the drag at the end of the drive wouldn't show what the
    // truck met on the way.
    maxDrag = std::max(maxDrag, rig.truck->rigid->drag);
    speedSum += rig.truck->speed;
    ++samples;
  }
  EXPECT_GE(next, goal) << "the truck reached the far end of the road";
  EXPECT_GT(highest - lowest, 8) << "over the hill";
  EXPECT_FLOAT_EQ(maxDrag, 1) << "mud and water held it back";
  EXPECT_GT(speedSum / samples, 20) << "and it kept moving";
  EXPECT_TRUE(script->IsTrailerAttached);
  // An up vector with y above 0.9 means a tilt of less than about 26 degrees, so neither vehicle
  // has rolled over.
  EXPECT_GT(rig.truck->transform().up().y, 0.9f);
  EXPECT_GT(trailer.transform().up().y, 0.9f);
  EXPECT_LT((trailer.transform().position() - rig.truck->transform().position()).length(), 12) << "the trailer came along";
}

// Returns the simulated seconds to reach speed 50, in steps of 0.02, or a value of at least 60 if
// the truck never gets there. Each call builds its own rig, so both trucks start from the same
// conditions.
double zeroToFifty(int number) {
  DriveRig rig;
  rig.scene(false);
  rig.spawn(number, {0, 0, 0}, 0);
  rig.step(0.5);
  rig.truck->gasInput = 1;
  double t = 0;
  while (rig.truck->speed < 50 && t < 60) {
    rig.step(0.02);
    t += 0.02;
  }
  return t;
}

TEST(Drive, HeavierTrucksWithMoreTorqueDifferAgainstTheClock) {
  double light = zeroToFifty(1), heavy = zeroToFifty(6);
  // A truck that timed out is rejected here, so the comparison below never works on a time limit.
  ASSERT_LT(light, 60);
  ASSERT_LT(heavy, 60);
  // The gap must exceed a tenth of the quicker time: against 10 s, a truck needing 10.5 s would
  // fail the test.
  EXPECT_GT(std::abs(light - heavy), 0.1 * std::min(light, heavy)) << light << " s against " << heavy << " s";
}

}  // namespace

namespace {

TEST(Drive, EveryTrailerCouplesToEveryTruckAndFollowsIt) {
  for (const TruckEntry& truckEntry : fleetTable())
    for (const TrailerEntry& trailerEntry : trailerTable()) {
      SCOPED_TRACE(truckEntry.label + " with " + trailerEntry.name);
      DriveRig rig;
      // Must come after the rig, whose constructor sets the trailer back to 1, and before the
      // scene is built.
      GameController::CurrentTrailer = trailerEntry.number;
      rig.scene(false);
      rig.spawn(truckEntry.number, {0, 0, 0}, 0);
      Vec3 hitch = rig.truck->transform().transformPoint(trailerEntry.couplingOn(truckEntry));
      SceneObject& trailer = rig.engine().instantiate(*rig.engine().loadResource(trailerResource(trailerEntry.number)),
                                                      hitch + Vec3{0, 0.3f, 0}, Quat::identity());
      rig.step(0.2);
      auto* script = trailer.get<TrailerScriptUpdated>();
      script->AttachTrailer(*rig.truck);
      rig.step(1);
      // Pulls and turns at once for four seconds, so the coupling is loaded sideways as well as
      // lengthwise.
      rig.truck->gasInput = 0.7f;
      rig.truck->steerInput = 0.4f;
      rig.step(4);
      EXPECT_TRUE(script->IsTrailerAttached);
      EXPECT_GT(rig.truck->speed, 10);
      // Both points are taken from the poses after the drive. A trailer could still be flagged as
      // attached while hanging off its place, which this distance would show.
      Vec3 kingpin = trailer.transform().transformPoint(trailerEntry.kingpin);
      Vec3 fifth = rig.truck->transform().transformPoint(truckEntry.fifthWheel());
      EXPECT_LT((kingpin - fifth).length(), 0.4f) << "the kingpin rides on the fifth wheel";
      EXPECT_GT(trailer.transform().up().y, 0.95f);
    }
}

}  // namespace
