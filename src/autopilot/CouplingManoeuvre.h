#pragma once
// Backs the truck under a trailer until it couples. From where the truck
// stands it first pulls forward to a point straight ahead of the trailer
// (unless it is lined up already), then reverses its coupling point (the
// truck's "Anchor") along the trailer's axis into the trailer's marker. A
// run that drifts off the axis or misses the marker pulls forward and tries
// again, a few times.
#include <vector>

#include "autopilot/Autopilot.h"

namespace ov {
class TrailerScriptUpdated;
}

namespace ov::autopilot {

class CouplingManoeuvre : public Component {
 public:
  enum class State { Idle, PullingForward, Reversing, Coupled, Failed };

  float stagingDistance = 14;  // m from the marker to the rear axle before reversing
  int attempts = 4;
  float turnRadius = 11;  // m of the U-turn when the truck faces the trailer

  // Starts backing `pilot`'s truck under `trailer`.
  void start(Autopilot& pilot, TrailerScriptUpdated& trailer);
  State state() const { return state_; }
  int attemptsUsed() const { return attempt_; }

  void onPhysicsStep() override;

 private:
  bool linedUp() const;
  void pullForward();
  void reverse();
  std::vector<Vec3> turnAround(Vec3 centre, Vec3 heading, float centreOff, float side, float radius) const;
  // The trailer's marker and axis (pointing from the trailer to its front).
  Vec3 marker() const;
  Vec3 axis() const;
  Vec3 anchor() const;  // the truck's coupling point
  float centreAheadOfAnchor(VehicleController& truck);

  Ref<Autopilot> pilot_;
  Ref<TrailerScriptUpdated> trailer_;
  Ref<SceneObject> marker_, anchor_;
  Vec3 lastMarker_, lastAxis_;
  float centreOffset_ = 1.8f;
  State state_ = State::Idle;
  int attempt_ = 0;
};

}  // namespace ov::autopilot
