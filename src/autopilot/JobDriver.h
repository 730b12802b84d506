#pragma once
// Drives a whole job: from where the truck stands into the cargo zone, the
// cargo and mode panels answered, backing under the trailer until it couples,
// then by road to the destination's finish zone, with the seat belt fastened
// and a stop at a fuel station when the tank runs low. It drives through an
// Autopilot (and its CouplingManoeuvre) on the same object.
#include <memory>
#include <set>
#include <string>

#include "autopilot/Autopilot.h"
#include "autopilot/CouplingManoeuvre.h"
#include "autopilot/JobPanels.h"
#include "autopilot/JobSite.h"

namespace ov::autopilot {

class JobDriver : public Component {
 public:
  enum class Phase { Idle, ToCargoZone, Panels, Coupling, Hauling, ToFuelStation, Refuelling, Finished, Failed, Paused };

  struct Options {
    float lowFuelShare = 0.15f;   // of the tank: below this it refuels at the next station
    float fuelReserve = 1.5f;     // kept beyond the estimate for the rest of the way
    float panelWait = 4;          // s in the cargo zone for a panel before going on without one
    float stationLead = 25;       // m of road before and after a station that the detour uses
    int jobIndex = 0;             // the cargo job chosen (0: the first)
    bool tough = false;           // the mode chosen: easy unless asked
  };
  Options options;
  // Null: the run's buttons clicked by name for options.jobIndex and options.tough.
  std::unique_ptr<JobPanels> panels;

  // Begins the job from where the truck stands (phases already done are skipped).
  void start(const JobSite& site);
  // Carries on after the player took the truck back (or after pause).
  void resume();
  // Hands the truck back to the player until resume.
  void pause();

  Phase phase() const { return phase_; }
  const std::string& failure() const { return failure_; }
  int refuels() const { return refuels_; }
  double seconds() const { return finishedAt_ - startedAt_; }  // game time of a finished job
  Autopilot& pilot() const { return *pilot_; }

  void onCreate() override;
  void onFrame() override;
  void onPhysicsStep() override;

 private:
  void enter(Phase phase);
  void toCargoZone();
  void haul();
  void fail(const std::string& why);
  bool needsFuel(VehicleController& truck);
  // The next unused station beside the route ahead, or -1.
  int stationAhead(float s) const;
  void toStation(int station);
  void afterRefuel();
  float truckS();  // the truck's place along the route
  void trackFuel(VehicleController& truck, float dt);

  JobSite site_;
  DrivePath route_;
  std::vector<DrivePath::Projection> stations_;  // each fuel station's place along the route
  float routeS_ = 0;
  double nextFuelCheck_ = 0;
  Ref<Autopilot> pilot_;
  Ref<CouplingManoeuvre> coupler_;
  Phase phase_ = Phase::Idle, pausedIn_ = Phase::Idle;
  std::string failure_;
  bool beltFastened_ = false;
  bool panelsDone_ = false;
  double phaseStart_ = 0;  // real time the phase began
  double startedAt_ = 0, finishedAt_ = 0;
  int station_ = -1;
  std::set<int> usedStations_;
  int refuels_ = 0;
  float fuelBefore_ = 0;
  float metres_ = 0, fuelUsed_ = 0, lastFuel_ = -1;
};

}  // namespace ov::autopilot
