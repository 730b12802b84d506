#pragma once
// A job as the home scene hands it over to the run, and the run's start-up
// up to the play panel.
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "content/scenes/scenes.h"
#include "content/tables/tables.h"
#include "run/PlayController.h"
#include "state/GameController.h"
#include "state/PrefKeys.h"
#include "support/harness.h"

namespace ov::testing {

// fuel < 0: a full tank. `restarting`: the job again after a restart (no cargo choice).
inline PlayController& handOverJob(Harness& h, const std::string& from, const std::string& to, int trailer,
                                   int32_t gold = 500, float fuel = -1, bool restarting = false) {
  Engine& e = h.engine();
  content::registerContent(e);
  const content::TruckEntry& truck = content::fleetTable().front();
  GameController::StartingLocation = from;
  GameController::DestinationLocation = to;
  GameController::CurrentTrailer = trailer;
  GameController::ThisTruckTotalFuel = truck.TruckFuelCapacity;
  GameController::TruckMaxSpeed = truck.TruckSpeed;
  GameController::IsRestarting = restarting;
  GameController::IsFromPlay = false;
  GameController::CurrentJobIndex = 0;
  e.prefs().setString(pref::kIsTruckTutorial, pref::kNo);
  e.prefs().setFloat(pref::fuelKey(0), fuel < 0 ? truck.TruckFuelCapacity : fuel);
  e.loadSceneNow(content::kPlayModeSceneName);
  GameController::Instance().SetTotalCash(gold);
  PlayController& run = *e.findObjectOfType<PlayController>(true);
  for (int i = 0; i < 600 && !run.PlayPanel->activeSelf(); ++i) h.frames(1, 0.02f);
  EXPECT_TRUE(run.PlayPanel->activeSelf()) << "the run's start-up did not finish";
  return run;
}

}  // namespace ov::testing
