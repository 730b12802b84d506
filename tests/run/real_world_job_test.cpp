// A whole job in the shipped world, headless: the shortest route between two
// locations, driven by the autopilot on the truck's own inputs (into the cargo
// zone, the panels, backing under the trailer until it couples, by road to
// the finish zone), and the pay read back from the save file by the
// executable's --dump-save.
#include <nlohmann/json.hpp>

#include <cstdio>

#include "autopilot/AutopilotEntry.h"
#include "autopilot/JobDriver.h"
#include "content/scenes/scenes.h"
#include "content/tables/tables.h"
#include "run_fixture.h"
#include "support/run_program.h"

using namespace ov;
using namespace ov::testing;

namespace {

TEST(RealWorldJob, TheShortestRouteIsDrivenCoupledAndPaid) {
  Harness h;
  Engine& e = h.engine();
  content::registerContent(e);
  const content::WorldTable& world = content::worldTable();
  float best = 1e9f;
  for (const auto& a : world.locations)
    for (const auto& b : world.locations) {
      float d = a.name == b.name ? -1 : world.roadDistance(a.name, b.name);
      if (d > 0 && d < best) {
        best = d;
        GameController::StartingLocation = a.name;
        GameController::DestinationLocation = b.name;
      }
    }
  ASSERT_LT(best, 1e9f);
  GameController::CurrentTrailer = 1;
  GameController::ThisTruckTotalFuel = 0;  // the hand-over's defaults from the fleet table
  GameController::TruckMaxSpeed = 0;
  GameController::IsRestarting = false;
  GameController::CurrentJobIndex = 0;  // an earlier test in this program may have chosen another job
  e.prefs().setString(pref::kIsTruckTutorial, pref::kNo);
  e.loadSceneNow(content::kPlayModeSceneName);
  h.seconds(3, 1.0f / 60);
  PlayController& run = *e.findObjectOfType<PlayController>(true);
  ASSERT_TRUE(run.PlayPanel->activeSelf());
  int32_t before = GameController::Instance().GetTotalCash();
  autopilot::JobDriver& driver = autopilot::engage(e);
  double limit = 60 + best / 5.0;  // seconds of game time: well under 20 km/h on average
  bool paid = false;
  for (double t = 0; t < limit && !paid; t += 0.5) {
    h.seconds(0.5, 1.0f / 60);
    paid = run.isSequenceRunning("OnJobCompleteCo") || run.CompletePanel->activeSelf();
  }
  std::printf("road %.0f m from %s to %s, finished after %.0f s of game time\n", best, GameController::StartingLocation.c_str(), GameController::DestinationLocation.c_str(), e.time().time);
  ASSERT_TRUE(paid) << "the job did not finish on the " << best << " m road from " << GameController::StartingLocation
                    << " to " << GameController::DestinationLocation << "; the driver is in phase "
                    << static_cast<int>(driver.phase());
  EXPECT_TRUE(e.findObjectOfType<TrailerScriptUpdated>()->IsTrailerAttached);
  int32_t expected = before + run.TotalJobGold;
  EXPECT_EQ(GameController::Instance().GetTotalCash(), expected);
  EXPECT_GT(run.TotalJobGold, 0);

  ProgramResult dump = runGame({"--dump-save", "--data-dir", h.dir().path()}, h.dir().path());
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  EXPECT_EQ(nlohmann::json::parse(dump.out)["TotalCash"], expected) << dump.out;
}

}  // namespace

// Every job the cargo panel lists can be hauled by the chosen trailer: the
// trailer carries a model of its cargo kind.
TEST(RealWorldJob, TheCargoPanelListsOnlyJobsTheTrailerCarries) {
  for (const auto& trailer : content::trailerTable()) {
    SCOPED_TRACE(trailer.name);
    Harness h;
    Engine& e = h.engine();
    content::registerContent(e);
    GameController::StartingLocation = content::worldTable().locations.at(0).name;
    GameController::DestinationLocation = content::worldTable().locations.at(1).name;
    GameController::CurrentTrailer = trailer.number;
    GameController::IsRestarting = false;
    e.prefs().setString(pref::kIsTruckTutorial, pref::kNo);
    e.loadSceneNow(content::kPlayModeSceneName);
    h.seconds(3, 1.0f / 60);
    PlayController& run = *e.findObjectOfType<PlayController>(true);
    auto* cargo = e.findObjectOfType<VehicleCargoSetup>(true);
    ASSERT_NE(cargo, nullptr);
    ASSERT_FALSE(run.jobDetails.empty());
    for (const auto& job : run.jobDetails) {
      std::string kind{JobDetail::nameOf(job->cargoItems)};
      bool modelled = false;
      for (const auto& item : cargo->MyCargoItems) modelled = modelled || (item && item->name() == kind);
      EXPECT_TRUE(modelled) << kind << " is listed but " << trailer.name << " has no model of it";
    }
  }
}
