#pragma once
// The one entry point for the game: hands the current truck to the autopilot
// (the "--autopilot" option, the script line and the run's key all call it).
// In a run with a job set it drives the whole job; engaged again after the
// player took the truck back it carries on from where the truck stands.
namespace ov {
class Engine;
}

namespace ov::autopilot {

class JobDriver;

// Engages (or resumes) the job driver of the current scene, creating it on
// an object named "Autopilot" the first time. Without a job to drive (no job
// site source, or none for this run) the driver stays idle and the log says why.
JobDriver& engage(Engine& engine);
// Gives the truck back to the player; nothing when not engaged.
void disengage(Engine& engine);
// Engages when not driving, gives the truck back when driving (the run's key).
void toggle(Engine& engine);
// Whether the autopilot drives the truck now.
bool engaged(Engine& engine);

}  // namespace ov::autopilot
