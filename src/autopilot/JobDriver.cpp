/*
 * Runs a hauling job as a state machine over phase_. start() stores the site, projects the fuel
 * stations onto the route and hands over to resume(), which picks the first phase from the state
 * of the truck. From then on onFrame() watches the autopilot, the panels and the coupler and moves
 * on through enter(), which also stamps the time that waits are measured from. onPhysicsStep()
 * separately feeds the distance and fuel totals that needsFuel() uses to decide on a detour.
 * start() must come first, since only it fills site_, route_ and stations_.
 */
#include "autopilot/JobDriver.h"

#include <algorithm>
#include <cmath>

#include "autopilot/Clearance.h"
#include "vehicle/TrailerScriptUpdated.h"

namespace ov::autopilot {

namespace {
constexpr float kDefaultBurn = 0.004f;  // fuel per metre until the drive has measured its own
constexpr float kMeasuredAfter = 300;   // m driven before the measured burn is trusted
constexpr float kJoinAhead = 15;        // m along the route where a drive from off the road joins it
constexpr double kSettle = 1.0;         // s after coupling before pulling away
constexpr double kRefuelWait = 1.0;     // s at the pump before checking the tank
constexpr double kFuelCheckEvery = 1.0; // s of game time between looks at the gauge

using State = Autopilot::State;
}  // namespace


void JobDriver::onCreate() {
  // Components already on the object are reused and only missing ones added, so the second call
  // that resume() may make creates no duplicates.
  pilot_.reset(get<Autopilot>());
  if (!pilot_) pilot_.reset(&object().add<Autopilot>());
  coupler_.reset(get<CouplingManoeuvre>());
  if (!coupler_) coupler_.reset(&object().add<CouplingManoeuvre>());
}

void JobDriver::start(const JobSite& site) {
  site_ = site;
  route_ = DrivePath(site.route);
  // Entry i here belongs to entry i of site_.fuelStations; toStation() and afterRefuel() use one
  // index for both.
  stations_.clear();
  for (Vec3 station : site.fuelStations) stations_.push_back(route_.project(station));
  routeS_ = 0;
  failure_.clear();
  startedAt_ = engine().time().time;
  usedStations_.clear();
  resume();
}

void JobDriver::pause() {
  // A second pause must not overwrite pausedIn_ with Paused, or resume() could no longer tell that
  // a station detour was broken off.
  if (phase_ == Phase::Finished || phase_ == Phase::Failed || phase_ == Phase::Paused) return;
  pausedIn_ = phase_;
  phase_ = Phase::Paused;
  pilot_->release();
}

void JobDriver::resume() {
  if (!pilot_) onCreate();
  if (phase_ == Phase::Finished) return;
  // A station left on the way is not counted as used.
  if (phase_ == Phase::Paused && pausedIn_ == Phase::ToFuelStation) usedStations_.erase(station_);
  pilot_->engage();
  VehicleController& truck = *pilot_->truck();
  if (!beltFastened_) beltFastened_ = pilot_->cockpit->fastenSeatBelt();
  // The phase follows from what the truck has now, not from pausedIn_: with a trailer attached it
  // plans a new way onto the road from its present position, even if the pause came during a fuel
  // stop.
  if (truck.attachedTrailer) haul();
  else if (site_.cargoZone && !panelsDone_) toCargoZone();
  else enter(Phase::Coupling);
}

void JobDriver::enter(Phase phase) {
  phase_ = phase;
  // Real time, so that waits such as panelWait run on while game time is stopped.
  phaseStart_ = engine().time().unscaledTime;
  if (phase == Phase::Coupling) {
    auto* trailer = engine().findObjectOfType<TrailerScriptUpdated>();
    if (!trailer) return fail("no trailer in the scene to couple");
    coupler_->start(*pilot_, *trailer);
  }
}

void JobDriver::fail(const std::string& why) {
  failure_ = why;
  phase_ = Phase::Failed;
  pilot_->hold();
}

void JobDriver::toCargoZone() {
  VehicleController& truck = *pilot_->truck();
  Vec3 at = flat(truck.rigid->position()), zone = flat(*site_.cargoZone);
  Vec3 heading = flat(truck.transform().forward()).normalized();
  // A few ways in: straight on for a while, then a curve more or less direct
  // into the zone. The yard's buildings and piles decide which is clear.
  std::vector<std::vector<Vec3>> ways;
  // Four run-ups times three bends give 12 curves; with the 18 turns below, firstClear() has 30
  // ways to choose from.
  for (float ahead : {0.0f, 6.0f, 12.0f, 20.0f})
    for (float bend : {1.0f, 0.6f, 0.35f}) {
      Vec3 from = at + heading * ahead;
      std::vector<Vec3> points{at};
      auto curve = curveBetween(from, heading, zone, (zone - from).normalized(), 1.0f, bend);
      points.insert(points.end(), curve.begin(), curve.end());
      ways.push_back(std::move(points));
    }
  // Or straight on, a turn of a given radius until the zone lies dead ahead,
  // and straight in: threads the gaps between piles.
  for (float ahead : {0.0f, 3.0f, 6.0f, 10.0f, 15.0f, 20.0f})
    for (float radius : {9.0f, 12.0f, 16.0f}) ways.push_back(turnThenStraight(at, heading, ahead, radius, zone));
  Clearance yard;
  yard.groundY = truck.rigid->position().y;
  pilot_->drive(ways[firstClear(engine(), ways, yard)]);
  enter(Phase::ToCargoZone);
}

// With routeS_ at 500 only 480 to 580 is searched first, so where the road passes close to itself
// the truck is not placed on the wrong stretch. If the nearest point there is 25 m or more to the
// side, the whole route is searched instead. Without a truck the last known place is returned.
float JobDriver::truckS() {
  VehicleController* truck = pilot_->truck();
  if (!truck) return routeS_;
  // Near the last place along the route; the whole route once the truck is off it (the yard, a fuel stop).
  auto near = route_.project(truck->rigid->position(), routeS_ - 20, routeS_ + 80);
  routeS_ = std::fabs(near.lateral) < 25 ? near.s : route_.project(truck->rigid->position()).s;
  return routeS_;
}

void JobDriver::haul() {
  if (route_.empty()) return fail("no road route from " + site_.from + " to " + site_.to);
  VehicleController& truck = *pilot_->truck();
  Vec3 at = flat(truck.rigid->position()), heading = flat(truck.transform().forward()).normalized();
  auto proj = route_.project(at);
  // Joining 15 m past the nearest point leaves room to swing into the road's direction; near the
  // end of the route the join is capped at its last point.
  float join = std::min(route_.length(), proj.s + kJoinAhead);
  auto points = curveBetween(at, heading, route_.pointAt(join), route_.tangentAt(join));
  auto rest = route_.slice(join, route_.length());
  // The slice includes the join point, where the curve already ends, so its first point is
  // skipped.
  points.insert(points.end(), rest.begin() + 1, rest.end());
  pilot_->drive(points, false, site_.junctions);
  enter(Phase::Hauling);
}

bool JobDriver::needsFuel(VehicleController& truck) {
  if (truck.fuelTank < truck.fuelTankCapacity * options.lowFuelShare) return true;
  // With 10,000 m to go and the default burn, the need is 10000 * 0.004 * 1.5 + 1.5 = 61.5, so a
  // tank holding 60 asks for fuel even when it is above the low share. The factor 1.5 is a margin
  // on the estimate.
  float burn = metres_ > kMeasuredAfter ? fuelUsed_ / metres_ : kDefaultBurn;
  return truck.fuelTank < (route_.length() - truckS()) * burn * 1.5f + options.fuelReserve;
}

int JobDriver::stationAhead(float s) const {
  int best = -1;
  float bestS = 1e30f;
  for (int i = 0; i < int(stations_.size()); ++i) {
    if (usedStations_.count(i)) continue;
    const auto& p = stations_[i];
    // With stationLead at 25 and the truck at 1000 m, a station must lie beyond 1050 m, which
    // leaves more than 25 m of road before the turn-off at p.s - 25. The upper limit keeps the
    // point for rejoining, 25 m past the station, on the route.
    bool beside = std::fabs(p.lateral) < 40 && p.s > s + options.stationLead * 2 &&
                  p.s < route_.length() - options.stationLead;
    if (beside && p.s < bestS) bestS = p.s, best = i;
  }
  return best;
}

void JobDriver::toStation(int station) {
  station_ = station;
  // Marked on setting out, not after filling, so a later fuel check cannot pick the same pump
  // again even if the tank gained little.
  usedStations_.insert(station);
  Vec3 pump = site_.fuelStations[station];
  // For a station at 900 m the truck leaves the road at 875, reaches the pump facing the way the
  // road runs at 900, and afterRefuel() brings it back at 925.
  float s = stations_[station].s, off = s - options.stationLead;
  auto points = route_.slice(truckS(), off);
  auto bend = curveBetween(route_.pointAt(off), route_.tangentAt(off), pump, route_.tangentAt(s));
  points.insert(points.end(), bend.begin() + 1, bend.end());
  pilot_->drive(points, false, site_.junctions);
  enter(Phase::ToFuelStation);
}

void JobDriver::afterRefuel() {
  Vec3 pump = site_.fuelStations[station_];
  float s = stations_[station_].s, on = std::min(route_.length(), s + options.stationLead);
  auto points = curveBetween(pump, route_.tangentAt(s), route_.pointAt(on), route_.tangentAt(on));
  auto rest = route_.slice(on, route_.length());
  points.insert(points.end(), rest.begin() + 1, rest.end());
  pilot_->drive(points, false, site_.junctions);
  enter(Phase::Hauling);
}

// Reversing counts as distance too. Only drops in the level add to fuelUsed_, so a refill does not
// cancel what was burnt. A lastFuel_ of -1 means no level has been read yet, and the first step
// then only records one.
void JobDriver::trackFuel(VehicleController& truck, float dt) {
  metres_ += std::fabs(pilot_->forwardSpeed()) * dt;
  if (lastFuel_ >= 0 && truck.fuelTank < lastFuel_) fuelUsed_ += lastFuel_ - truck.fuelTank;
  lastFuel_ = truck.fuelTank;
}

void JobDriver::onPhysicsStep() {
  VehicleController* truck = pilot_ ? pilot_->truck() : nullptr;
  if (!truck || phase_ == Phase::Idle || phase_ == Phase::Paused) return;
  trackFuel(*truck, engine().time().fixedDeltaTime);
}

void JobDriver::onFrame() {
  if (!pilot_ || phase_ == Phase::Idle || phase_ == Phase::Finished || phase_ == Phase::Failed) return;
  VehicleController* truck = pilot_->truck();
  // Tested before the pause, so a truck that disappears while the player has control also fails
  // the job.
  if (!truck) return fail("the truck is gone");
  if (phase_ == Phase::Paused) return;
  if (pilot_->state() == State::PlayerDriving) return pause();
  double waited = engine().time().unscaledTime - phaseStart_;
  State s = pilot_->state();
  switch (phase_) {
    case Phase::ToCargoZone:
      if (!panels) panels = std::make_unique<ButtonPanels>(runPanelButtons(options.jobIndex, options.tough));
      // A panel can open before the path ends, so they are polled on the way in. started() matters
      // because answer() stays false between clicks, and the truck must stop at the first one.
      if (panels->answer(engine()) || panels->started()) {
        pilot_->hold();
        enter(Phase::Panels);
      } else if (s == State::Arrived) {
        enter(Phase::Panels);
      } else if (s == State::Stuck) {
        fail("stuck on the way to the cargo zone");
      }
      break;
    case Phase::Panels: {
      bool answered = panels->answer(engine());
      // The last click is not enough to go on: time must be running and physics must move the
      // truck again. The panelWait limit applies only until a panel has started; after that the
      // wait has no limit.
      bool free = engine().timeScale() > 0 && !truck->rigid->isKinematic;
      if ((answered && free) || (!panels->started() && waited > options.panelWait)) {
        panelsDone_ = true;
        enter(Phase::Coupling);
      }
      break;
    }
    case Phase::Coupling:
      if (coupler_->state() == CouplingManoeuvre::State::Failed) fail("could not back under the trailer");
      else if (coupler_->state() == CouplingManoeuvre::State::Coupled && !truck->rigid->isKinematic &&
               waited > kSettle)
        haul();
      else if (coupler_->state() != CouplingManoeuvre::State::Coupled)
        phaseStart_ = engine().time().unscaledTime;  // the settle counts from the coupling
      break;
    case Phase::Hauling:
      if (truck->rigid->isKinematic || s == State::Arrived) {
        // The finish zone stops the truck itself; either way the job is at its end.
        if (route_.length() - truckS() < 40) {
          finishedAt_ = engine().time().time;
          phase_ = Phase::Finished;
          pilot_->release();
        }
      } else if (s == State::Stuck) {
        fail("stuck on the road from " + site_.from + " to " + site_.to);
      } else if (engine().time().time >= nextFuelCheck_) {
        nextFuelCheck_ = engine().time().time + kFuelCheckEvery;
        // If no station qualifies, the truck keeps hauling and the question comes up again at the
        // next check.
        if (needsFuel(*truck))
          if (int st = stationAhead(truckS()); st >= 0) toStation(st);
      }
      break;
    case Phase::ToFuelStation:
      if (s == State::Arrived) {
        fuelBefore_ = truck->fuelTank;
        pilot_->cockpit->refuel();
        enter(Phase::Refuelling);
      } else if (s == State::Stuck) {
        fail("stuck on the way to a fuel station");
      }
      break;
    case Phase::Refuelling:
      if (waited > kRefuelWait) {
        // A gain of 1 or less is not counted as a refuel, but the truck drives on either way.
        if (truck->fuelTank > fuelBefore_ + 1) ++refuels_;
        afterRefuel();
      }
      break;
    default:
      break;
  }
}

}  // namespace ov::autopilot
