/*
 * Starts, pauses and resumes a job driver that is looked up in the scene on each call, so no state
 * is kept here. The driver's phase decides what engaging does, while toggling goes by whether its
 * pilot holds the truck.
 */
#include "autopilot/AutopilotEntry.h"

#include "autopilot/JobDriver.h"
#include "platform/engine.h"

namespace ov::autopilot {

namespace {
JobDriver* findDriver(Engine& engine) { return engine.findObjectOfType<JobDriver>(); }
}  // namespace

JobDriver& engage(Engine& engine) {
  JobDriver* driver = findDriver(engine);
  if (!driver) {
    // Beside an autopilot the scene already has, or on a new object.
    auto* pilot = engine.findObjectOfType<Autopilot>();
    SceneObject& host = pilot ? pilot->object() : engine.createObject("Autopilot");
    driver = &host.add<JobDriver>();
  }
  using Phase = JobDriver::Phase;
  // A failed job starts afresh from the current site, a paused one resumes, and in other phases
  // the call changes nothing.
  if (driver->phase() == Phase::Idle || driver->phase() == Phase::Failed) {
    auto site = currentJobSite(engine);
    if (!site) {
      engine.log().warning("Autopilot: no job to drive in this scene");
      return *driver;
    }
    driver->start(*site);
  } else if (driver->phase() == Phase::Paused) {
    driver->resume();
  }
  return *driver;
}

void disengage(Engine& engine) {
  if (JobDriver* driver = findDriver(engine)) driver->pause();
}

bool engaged(Engine& engine) {
  JobDriver* driver = findDriver(engine);
  return driver && driver->pilot().engaged();
}

void toggle(Engine& engine) {
  if (engaged(engine)) disengage(engine);
  else engage(engine);
}

}  // namespace ov::autopilot
