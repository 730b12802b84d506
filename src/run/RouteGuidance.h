#pragma once
// The run's way-finding: from the hand-over to the end of the job it names
// the next goal (the cargo zone, then the trailer, then the destination) and
// its distance by road on the display, lays the road to it on the minimap
// and stands a beacon over it in the world. After a wrong turn (the truck
// leaves the route or drives away along it) the way is planned again from
// where the truck is. It only reads the job's zones and the trailer; what
// they do is left to them.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"
#include "world/RoutePlanner.h"

namespace ov {

class TrailerScriptUpdated;
class VehicleController;

class RouteGuidance : public Component {
 public:
  enum class Goal { None, CargoZone, Trailer, Destination };

  // --- Scene data -------------------------------------------------------------
  RoutePlanner planner;
  Ref<Text> GuidanceText;           // "CARGO ZONE 240 m"
  Ref<SceneObject> GuidancePanel;   // holds the text; shown while there is a goal
  Ref<SceneObject> Beacon;     // moved to the goal; its child "Arrow" bobs over it
  std::vector<Ref<SceneObject>> MiniMapRoute;  // pieces laid end to end along the way ahead
  float RoutePieceLength = 12;  // metres of road per piece
  // The run's markers: the zones tagged "SelectCargo" and "FinishPoint" of
  // the job's start and destination lie under entries named after them.
  Ref<SceneObject> Markers;

  // Metres that count as leaving the route, and as driving away along it.
  float offRouteDistance = 20;
  float wrongWayDistance = 30;

  // --- State ------------------------------------------------------------------
  Goal goal() const { return goal_; }
  float distance() const { return distance_; }  // metres by road to the goal
  const PlannedRoute& route() const { return route_; }
  int plans() const { return plans_; }      // every way planned, a new goal's too
  int replans() const { return replans_; }  // those planned again after a wrong turn

  // "CARGO ZONE", "TRAILER" or the destination's name, and the distance in m or km.
  static std::string describe(const std::string& goalName, float metres);

  void onCreate() override;
  void onFrame() override;

 private:
  Goal nextGoal(VehicleController& truck, Vec3& at);
  void plan(Vec3 from, Vec3 to);
  void show(bool on);
  void layMiniMapRoute();
  void placeBeacon(Vec3 at);
  std::string goalName() const;
  void findZones();

  Goal goal_ = Goal::None;
  PlannedRoute route_;
  Vec3 plannedTo_;
  float s_ = 0, bestS_ = 0, distance_ = 0, laidAt_ = -1;
  int plans_ = 0, replans_ = 0;
  bool finishOpened_ = false;
  Ref<TrailerScriptUpdated> trailer_;
  bool zonesFound_ = false;
  bool restarted_ = false;  // a restarted job: its cargo and mode stand, no cargo zone to find
  Ref<SceneObject> cargoZone_;   // waiting while active
  Ref<SceneObject> finishZone_;  // open while active
  std::string destinationName_;
};

}  // namespace ov
