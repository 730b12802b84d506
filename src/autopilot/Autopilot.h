#pragma once
// The autopilot's driver: follows a path with the truck, forwards or in
// reverse, and stops at its end. It drives only through the vehicle
// controller's inputs (gas, brake, steering, handbrake) and the cockpit's
// buttons (gears, engine), so the truck moves by its own physics.
//
// Steering is pure pursuit from the rear axle; the speed follows the path's
// plan (slower in curves, at junctions and with a trailer, braking in time
// for the end). Any driving input of the player hands the truck back at once.
#include <functional>
#include <memory>
#include <vector>

#include "autopilot/Cockpit.h"
#include "autopilot/DrivePath.h"
#include "platform/engine.h"
#include "platform/vehicle.h"

namespace ov::autopilot {

struct DriveSettings {
  SpeedLimits limits;                // without a trailer
  float trailerLateralAccel = 1.0f;  // m/s²: keeps a loaded trailer on its wheels
  float trailerMaxSpeed = 13;        // m/s
  float junctionSpeed = 5;           // m/s through a junction
  float junctionRadius = 14;         // m round a junction where that holds
  float reverseSpeed = 1.3f;         // m/s
  // The last metres into a target are driven slowly: a zone that stops the
  // truck at its edge (the finish, the cargo zone) then gives the trailer no jolt.
  float arrivalSpeed = 2.5f;         // m/s
  float arrivalDistance = 25;        // m
  float arriveTolerance = 0.5f;      // m short of the end that counts as there
};

class Autopilot : public Component {
 public:
  enum class State {
    Idle,           // engaged, holding the truck still, no path
    Driving,        // following the path
    Arrived,        // stopped at the end of the path
    Stuck,          // has not moved for a while although it should
    PlayerDriving,  // the player took the truck back
    Released,       // not engaged
  };

  DriveSettings settings;
  Ref<VehicleController> vehicle;     // null: the active player vehicle
  std::unique_ptr<Cockpit> cockpit;   // null: the heads-up display's buttons
  // Called once each time the player takes the truck back.
  std::function<void()> onPlayerTookOver;

  // Takes the truck (its inputs are then the autopilot's) / gives it back.
  void engage();
  void release();
  bool engaged() const { return engaged_; }
  State state() const { return state_; }

  // Follows `points` (world positions on the ground) and stops with the
  // truck's centre at the last one. Slow points are junctions.
  void drive(const std::vector<Vec3>& points, bool reverse = false, const std::vector<Vec3>& slowPoints = {});
  // Brakes to a stand and holds the truck there.
  void hold();

  const DrivePath& path() const { return path_; }
  bool reversing() const { return reverse_; }
  float progress() const { return sCentre_; }           // m along the path, of the truck's centre
  float remaining() const { return path_.length() - sCentre_; }
  float lateralError() const { return lateral_; }       // m from the path, of the reference axle
  float forwardSpeed() const { return forwardSpeed_; }  // m/s, + forwards
  // The truck's reference point: the middle of its rear axle(s).
  Vec3 rearAxle() const;
  float wheelbase() const { return wheelbase_; }
  VehicleController* truck() const;

  void onCreate() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onDestroy() override;

 private:
  void measureVehicle(VehicleController& v);
  void steer(VehicleController& v);
  void controlSpeed(VehicleController& v, float target);
  void setPedals(VehicleController& v, float throttle, float brake, float handbrake);
  bool readyToMove(VehicleController& v, float dt);
  bool hasTrailer(VehicleController& v) const;
  void planPath(VehicleController& v);

  bool engaged_ = false;
  bool hadExternal_ = false;
  State state_ = State::Released;
  DrivePath path_;
  std::vector<Vec3> slowPoints_;
  bool reverse_ = false;
  bool plannedWithTrailer_ = false;
  float sRef_ = 0, sCentre_ = 0, lateral_ = 0, forwardSpeed_ = 0;
  float rearZ_ = -2, wheelbase_ = 4;
  float buttonCooldown_ = 0;
  float stillTime_ = 0;
};

}  // namespace ov::autopilot
