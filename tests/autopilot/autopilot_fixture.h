#pragma once
// The vehicle tests' flat ground with the first truck (and trailer), plus an
// autopilot, a curved test road with a junction, and a recorder of how the
// drive went.
#include <algorithm>
#include <cmath>
#include <vector>

#include "autopilot/Autopilot.h"
#include "vehicle/truck_fixture.h"

namespace ov::testing {

// A road drawn as points from a start heading +z: straight pieces with a
// point every `spacing` metres, bends in steps of 3 degrees.
class RoadSketch {
 public:
  std::vector<Vec3> points;
  Vec3 at;
  float yaw = 0;  // degrees, 0 = +z, 90 = +x

  RoadSketch(Vec3 start, float spacing) : at(start), spacing_(spacing) { points.push_back(start); }
  Vec3 heading() const { return autopilot::headingOf(yaw); }
  void straight(float length) {
    for (float d = spacing_; d <= length; d += spacing_) points.push_back(at + heading() * d);
    at = points.back();
  }
  // Positive degrees turn right.
  void bend(float radius, float degrees) {
    int steps = int(std::fabs(degrees) / 3);
    float step = degrees / float(steps), arc = radius * std::fabs(step) * kDegToRad;
    for (int i = 0; i < steps; ++i) {
      yaw += step * 0.5f;
      at = at + heading() * arc;
      yaw += step * 0.5f;
      points.push_back(at);
    }
  }

 private:
  float spacing_;
};

class AutopilotFixture : public TruckFixture {
 protected:
  autopilot::Autopilot* pilot = nullptr;

  void buildWithPilot(bool withTrailer = false, float fuel = 62) {
    build(false, fuel, withTrailer);
    pilot = &e().createObject("Autopilot").add<autopilot::Autopilot>();
  }

  // Puts the truck at rest at a start pose (set-up only: the drive itself never moves it by hand).
  void placeTruck(Vec3 at, float yawDegrees) {
    truck->rigid->setVelocity({});
    truck->rigid->setAngularVelocity({});
    truck->transform().setPosition(at);
    truck->transform().setRotation(Quat::euler(0, yawDegrees, 0));
    h.frames(2, 0.02f);
  }

  // A test road: 60 m straight, a right-hand bend of radius 40 m, 50 m straight,
  // a 90-degree left turn at a junction (radius 20 m), 60 m straight.
  static std::vector<Vec3> testRoad(std::vector<Vec3>* junctions = nullptr) {
    RoadSketch road({0, 0, 0}, 2);
    road.straight(60);
    road.bend(40, 70);
    road.straight(50);
    if (junctions) junctions->push_back(road.at + road.heading() * 10);
    road.straight(10);
    road.bend(20, -90);
    road.straight(60);
    return road.points;
  }

  struct DriveRecord {
    float worstLateral = 0;     // m, of the reference axle from the path
    float lowestTrailerUp = 1;  // the trailer's up vector, y
    float topSpeed = 0;         // m/s
    float worstSideAccel = 0;   // m/s², the truck's speed times its yaw rate
    float junctionSpeed = 0;    // m/s, the fastest within the junction radius of a junction
    double seconds = 0;
  };

  // Runs until the autopilot stops driving or `limit` seconds pass.
  DriveRecord runPilot(double limit, const std::vector<Vec3>& junctions = {}) {
    DriveRecord r;
    while (r.seconds < limit && pilot->state() == autopilot::Autopilot::State::Driving) {
      h.frames(1, 0.02f);
      r.seconds += 0.02;
      r.worstLateral = std::max(r.worstLateral, std::fabs(pilot->lateralError()));
      float speed = std::fabs(pilot->forwardSpeed());
      r.topSpeed = std::max(r.topSpeed, speed);
      r.worstSideAccel = std::max(r.worstSideAccel, speed * std::fabs(truck->rigid->angularVelocity().y));
      for (Vec3 j : junctions)
        if (distance(autopilot::flat(truck->transform().position()), autopilot::flat(j)) <
            pilot->settings.junctionRadius)
          r.junctionSpeed = std::max(r.junctionSpeed, speed);
      if (auto* t = trailer(); t && t->IsTrailerAttached)
        r.lowestTrailerUp = std::min(r.lowestTrailerUp, t->transform().up().y);
    }
    return r;
  }
};

}  // namespace ov::testing
