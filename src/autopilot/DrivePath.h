#pragma once
// A path for the autopilot: a polyline resampled at an even spacing on the
// ground plane, with arc length, nearest-point lookup, curvature and a speed
// plan (curves, slow zones such as junctions, braking distances and a stop at
// the end).
#include <vector>

#include "platform/math.h"

namespace ov::autopilot {

struct SpeedLimits {
  float maxSpeed = 16;        // m/s
  float lateralAccel = 1.6f;  // m/s², the most sideways pull allowed in a curve
  float decel = 1.4f;         // m/s², planned braking
  float minCurveSpeed = 2.5f;  // m/s, never planned slower in a curve
  float stopSpeed = 0;        // m/s at the end (0: stop there)
};

class DrivePath {
 public:
  struct Projection {
    float s = 0;        // arc length of the nearest point
    float lateral = 0;  // signed distance from the path, + to its right
    Vec3 point;
    Vec3 tangent;
  };

  DrivePath() = default;
  // Drops repeated points; fewer than two distinct points give an empty path,
  // and so does a point that is not finite or a leg longer than 100 km.
  explicit DrivePath(const std::vector<Vec3>& points, float spacing = 1.0f);

  bool empty() const { return points_.size() < 2; }
  float length() const { return empty() ? 0 : s_.back(); }
  const std::vector<Vec3>& points() const { return points_; }

  Vec3 pointAt(float s) const;
  // The path's points from arc length `from` to `to`, both ends included.
  std::vector<Vec3> slice(float from, float to) const;
  Vec3 tangentAt(float s) const;  // unit, on the ground plane
  // Curvature (1/m) averaged over a few metres round s.
  float curvatureAt(float s) const;
  // The nearest point, searched from `from` to `to` along the path.
  Projection project(Vec3 p, float from, float to) const;
  Projection project(Vec3 p) const { return project(p, 0, length()); }

  // The speed plan; slow zones keep their speed within `radius` metres of a point.
  void addSlowZone(Vec3 at, float radius, float speed);
  void planSpeeds(const SpeedLimits& limits, float minTurnRadius);
  // The planned speed at s (m/s); the maximum before planSpeeds.
  float speedAt(float s) const;

 private:
  size_t indexAt(float s) const;
  struct SlowZone {
    Vec3 at;
    float radius, speed;
  };
  float spacing_ = 1;
  std::vector<Vec3> points_;
  std::vector<float> s_;
  std::vector<float> speed_;
  std::vector<SlowZone> slow_;
};

// Ground-plane helpers shared by the manoeuvres.
Vec3 flat(Vec3 v);
Vec3 headingOf(float yawDegrees);
// Signed angle (radians) from heading `h` to direction `d` on the ground, + to the right.
float signedAngle(Vec3 h, Vec3 d);
// A smooth curve from one pose to another (cubic Hermite), ending in the
// given heading; `bend` scales the tangents (1: the distance between the poses).
std::vector<Vec3> curveBetween(Vec3 from, Vec3 fromHeading, Vec3 to, Vec3 toHeading, float spacing = 1.0f,
                               float bend = 1.0f);

// Straight on for `ahead` metres, then round a circle of `radius` until the
// target lies dead ahead, then straight to it.
std::vector<Vec3> turnThenStraight(Vec3 at, Vec3 heading, float ahead, float radius, Vec3 target);

}  // namespace ov::autopilot
