#include <set>

#include "autopilot/AutopilotEntry.h"
#include "autopilot/JobDriver.h"
#include "autopilot_fixture.h"
#include "vehicle/TruckVehicleController.h"

using namespace ov;
using ov::autopilot::JobDriver;
using ov::testing::AutopilotFixture;
using ov::testing::RoadSketch;

namespace {

// Records the buttons pressed; the refill does what the run's refill button does to the truck.
class RecordingCockpit : public autopilot::Cockpit {
 public:
  explicit RecordingCockpit(TruckVehicleController& truck, std::vector<std::string>& log) : truck_(truck), log_(log) {}
  bool selectGear(VehicleController& v, bool reverse) override {
    log_.push_back(reverse ? "Reverse" : "Drive");
    v.direction = reverse ? -1 : 1;
    v.canGoReverseNow = reverse;
    return true;
  }
  bool fastenSeatBelt() override {
    log_.push_back("SeatBelt");
    return true;
  }
  bool startEngine(VehicleController& v) override {
    log_.push_back("EngineStartOrStop");
    v.StartEngine();
    return true;
  }
  bool refuel() override {
    log_.push_back("RefillFuelTank");
    truck_.RefillFuelTank();
    return true;
  }

 private:
  TruckVehicleController& truck_;
  std::vector<std::string>& log_;
};

// A cargo panel that opens while the truck stands in the zone and is answered a few frames later.
class ZonePanels : public autopilot::JobPanels {
 public:
  ZonePanels(VehicleController& truck, Vec3 zone) : truck_(truck), zone_(zone) {}
  bool answer(Engine&) override {
    if (!open_ && distance(autopilot::flat(truck_.transform().position()), zone_) < 6) open_ = true;
    return open_ && ++frames_ > 5;
  }
  bool started() const override { return open_; }

 private:
  VehicleController& truck_;
  Vec3 zone_;
  bool open_ = false;
  int frames_ = 0;
};

// A depot like the world's: the trailer at the back facing the gate, the
// truck starting in a corner facing in, the cargo zone between them; the
// road leaves the gate, bends, passes a junction and a fuel station.
class JobTest : public AutopilotFixture {
 protected:
  std::vector<std::string> presses;
  autopilot::JobSite site;
  Vec3 station{16, 0, 0};

  void buildDepot(float fuel) {
    buildWithPilot(true, fuel);
    placeTruck({-34, 0, 44}, 180);
    pilot->cockpit = std::make_unique<RecordingCockpit>(*truck, presses);
    site.from = "Depot";
    site.to = "Town";
    site.cargoZone = Vec3{0, 0, 18};
    RoadSketch road({0, 0, 62}, 4);
    road.straight(80);
    road.bend(40, 60);
    road.straight(60);
    site.junctions.push_back(road.at);
    Vec3 dir = road.heading(), right{dir.z, 0, -dir.x};
    road.straight(120);
    station = road.points[road.points.size() - 15] + right * 16;  // beside the straight, 60 m before its end
    road.bend(25, -90);
    road.straight(80);
    site.route = road.points;
    site.fuelStations = {station};
  }

  JobDriver& startDriver() {
    auto& driver = pilot->object().add<JobDriver>();
    driver.panels = std::make_unique<ZonePanels>(*truck, *site.cargoZone);
    driver.start(site);
    return driver;
  }

  struct JobRecord {
    std::set<JobDriver::Phase> phases;
    float nearestStation = 1e9f, lowestTrailerUp = 1;
  };
  JobRecord run(JobDriver& driver, double limit) {
    JobRecord r;
    for (double t = 0; t < limit && driver.phase() != JobDriver::Phase::Finished &&
                       driver.phase() != JobDriver::Phase::Failed;
         t += 0.02) {
      h.frames(1, 0.02f);
      r.phases.insert(driver.phase());
      r.nearestStation = std::min(r.nearestStation, distance(autopilot::flat(truck->transform().position()), station));
      if (trailer()->IsTrailerAttached) r.lowestTrailerUp = std::min(r.lowestTrailerUp, trailer()->transform().up().y);
    }
    return r;
  }
};

TEST_F(JobTest, DrivesAWholeJobFromTheStartingPointToTheFinish) {
  buildDepot(62);
  JobDriver& driver = startDriver();
  auto r = run(driver, 400);
  std::printf("job %s in %.1f s\n", driver.failure().c_str(), driver.seconds());
  ASSERT_EQ(driver.phase(), JobDriver::Phase::Finished) << driver.failure();
  for (auto p : {JobDriver::Phase::ToCargoZone, JobDriver::Phase::Panels, JobDriver::Phase::Coupling,
                 JobDriver::Phase::Hauling})
    EXPECT_TRUE(r.phases.count(p)) << int(p);
  EXPECT_LT(distance(autopilot::flat(truck->transform().position()), site.route.back()), 3.0f);
  EXPECT_TRUE(trailer()->IsTrailerAttached);
  EXPECT_GT(r.lowestTrailerUp, 0.97f);
  EXPECT_EQ(screen->RecklessDeduction, 0);
  ASSERT_FALSE(presses.empty());
  EXPECT_EQ(presses.front(), "SeatBelt");  // before the truck moves
  EXPECT_NE(std::find(presses.begin(), presses.end(), "Reverse"), presses.end());
  EXPECT_EQ(std::count(presses.begin(), presses.end(), "RefillFuelTank"), 0);  // a full tank needs no stop
  EXPECT_EQ(driver.refuels(), 0);
  EXPECT_FALSE(pilot->engaged());  // the truck is the player's again at the end
}

TEST_F(JobTest, StopsAtTheFuelStationWhenTheTankRunsLow) {
  buildDepot(8);  // under 15 % of the 62 tank
  JobDriver& driver = startDriver();
  auto r = run(driver, 400);
  ASSERT_EQ(driver.phase(), JobDriver::Phase::Finished) << driver.failure();
  EXPECT_TRUE(r.phases.count(JobDriver::Phase::ToFuelStation));
  EXPECT_LT(r.nearestStation, 1.5f);
  EXPECT_EQ(std::count(presses.begin(), presses.end(), "RefillFuelTank"), 1);
  EXPECT_EQ(driver.refuels(), 1);
  EXPECT_GT(truck->fuelTank, 55.0f);
  EXPECT_LT(distance(autopilot::flat(truck->transform().position()), site.route.back()), 3.0f);
}

TEST_F(JobTest, TheEntryPointResumesTheJobAfterThePlayerTookTheTruck) {
  buildDepot(62);
  autopilot::setJobSiteSource(e(), [this](Engine&) { return std::optional(site); });
  JobDriver& driver = autopilot::engage(e());
  EXPECT_EQ(&driver.pilot(), pilot);  // drives through the scene's autopilot object
  driver.panels = std::make_unique<ZonePanels>(*truck, *site.cargoZone);
  for (int i = 0; i < 20000 && driver.phase() != JobDriver::Phase::Hauling; ++i) h.frames(1, 0.02f);
  ASSERT_EQ(driver.phase(), JobDriver::Phase::Hauling) << driver.failure();
  h.seconds(5, 0.02f);
  VehicleSystem::of(e()).mobile.steer = 1;  // the player steers
  h.frames(1, 0.02f);
  VehicleSystem::of(e()).mobile = {};
  EXPECT_EQ(driver.phase(), JobDriver::Phase::Paused);
  EXPECT_FALSE(autopilot::engaged(e()));
  h.seconds(4, 0.02f);
  autopilot::toggle(e());  // the run's key hands it over again
  EXPECT_TRUE(autopilot::engaged(e()));
  run(driver, 400);
  EXPECT_EQ(driver.phase(), JobDriver::Phase::Finished) << driver.failure();
}

TEST_F(JobTest, WithoutAJobTheEntryPointLeavesTheTruckAlone) {
  buildWithPilot();
  JobDriver& driver = autopilot::engage(e());
  EXPECT_EQ(driver.phase(), JobDriver::Phase::Idle);
  EXPECT_FALSE(pilot->engaged());
  EXPECT_TRUE(h.logged("no job to drive"));
}

}  // namespace
