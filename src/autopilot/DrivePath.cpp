#include "autopilot/DrivePath.h"

#include <algorithm>
#include <cmath>

namespace ov::autopilot {

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

Vec3 headingOf(float yawDegrees) {
  float r = yawDegrees * kDegToRad;
  return {std::sin(r), 0, std::cos(r)};
}

// Positive when d lies to the right of h, in radians from -pi to pi.
float signedAngle(Vec3 h, Vec3 d) {
  Vec3 right{h.z, 0, -h.x};
  return std::atan2(dot(flat(d), right), dot(flat(d), flat(h)));
}

std::vector<Vec3> curveBetween(Vec3 from, Vec3 fromHeading, Vec3 to, Vec3 toHeading, float spacing, float bend) {
  float d = distance(flat(from), flat(to)) * bend;
  // Tangents as long as the distance keep the curve free of loops; shorter ones hug the straight line.
  Vec3 m0 = flat(fromHeading).normalized() * d, m1 = flat(toHeading).normalized() * d;
  float steps = std::ceil(distance(flat(from), flat(to)) * 1.5f / std::max(0.1f, spacing));
  // Converted only when it fits: a broken pose far away gives a short, unusable curve, not UB.
  int n = steps > 2 && steps < 1e6f ? int(steps) : 2;
  std::vector<Vec3> out;
  for (int i = 0; i <= n; ++i) {
    float t = float(i) / float(n), t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    out.push_back(from * h00 + m0 * h10 + to * h01 + m1 * h11);
  }
  return out;
}

std::vector<Vec3> turnThenStraight(Vec3 at, Vec3 heading, float ahead, float radius, Vec3 target) {
  std::vector<Vec3> points{at};
  Vec3 p = at + heading * ahead, h = heading;
  points.push_back(p);
  float side = signedAngle(h, target - p) > 0 ? 1.0f : -1.0f;  // + turns right
  const float step = 2 * kDegToRad;
  // Turns 2 degrees at a time until the target is within one step of straight ahead. The cap of
  // 180 steps is one full circle, which ends the loop for a target inside the circle that never
  // lines up.
  for (int i = 0; i < 180 && side * signedAngle(h, target - p) > step; ++i) {
    Vec3 right{h.z, 0, -h.x};
    // One step round the circle: the heading turns by `step` towards the target's side.
    Vec3 turned = (h * std::cos(step) + right * (side * std::sin(step))).normalized();
    p += (h + turned).normalized() * (2 * radius * std::sin(step / 2));
    h = turned;
    points.push_back(p);
  }
  points.push_back(target);
  return points;
}

namespace {
// Far beyond any drive on the map; a longer leg comes from a broken position
// and would be resampled into billions of points.
constexpr float kLongestLeg = 100000;

bool finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
}  // namespace

DrivePath::DrivePath(const std::vector<Vec3>& raw, float spacing) : spacing_(std::max(0.1f, spacing)) {
  std::vector<Vec3> pts;
  for (Vec3 p : raw) {
    // A point that is not a number, or one out of reach, leaves no path at all:
    // driving part of a broken route would be a guess.
    if (!finite(p)) return;
    if (pts.empty() || distance(flat(p), flat(pts.back())) > 1e-3f) pts.push_back(p);
  }
  for (size_t i = 1; i < pts.size(); ++i)
    if (!(distance(flat(pts[i - 1]), flat(pts[i])) <= kLongestLeg)) return;
  if (pts.size() < 2) return;
  points_.push_back(pts[0]);
  s_.push_back(0);
  float carried = 0;  // distance walked since the last emitted point
  for (size_t i = 1; i < pts.size(); ++i) {
    Vec3 a = pts[i - 1], b = pts[i];
    float len = distance(flat(a), flat(b)), at = spacing_ - carried;
    while (at < len) {
      points_.push_back(lerp(a, b, at / len));
      s_.push_back(s_.back() + distance(flat(points_[points_.size() - 2]), flat(points_.back())));
      at += spacing_;
    }
    carried = len - (at - spacing_);
  }
  if (distance(flat(points_.back()), flat(pts.back())) > 1e-3f) {
    points_.push_back(pts.back());
    s_.push_back(s_.back() + distance(flat(points_[points_.size() - 2]), flat(points_.back())));
  }
  speed_.assign(points_.size(), 1e9f);
}

size_t DrivePath::indexAt(float s) const {
  auto it = std::upper_bound(s_.begin(), s_.end(), s);
  if (it == s_.begin()) return 0;
  // Capped at the last segment's start so that i + 1 is valid. Needs at least two points, or the
  // unsigned subtraction wraps.
  return std::min(size_t(it - s_.begin()) - 1, s_.size() - 2);
}

Vec3 DrivePath::pointAt(float s) const {
  if (empty()) return {};
  // Beyond either end the path goes on straight, which gives steering a look-ahead target near the
  // finish.
  if (s <= 0) return points_.front() + tangentAt(0) * s;
  if (s >= length()) return points_.back() + tangentAt(length()) * (s - length());
  size_t i = indexAt(s);
  float seg = s_[i + 1] - s_[i];
  return lerp(points_[i], points_[i + 1], seg > 0 ? (s - s_[i]) / seg : 0);
}

std::vector<Vec3> DrivePath::slice(float from, float to) const {
  std::vector<Vec3> out;
  if (empty()) return out;
  from = std::clamp(from, 0.0f, length());
  to = std::clamp(to, from, length());
  out.push_back(pointAt(from));
  for (size_t i = 0; i < points_.size(); ++i)
    if (s_[i] > from && s_[i] < to) out.push_back(points_[i]);
  out.push_back(pointAt(to));
  return out;
}

Vec3 DrivePath::tangentAt(float s) const {
  if (empty()) return Vec3::forward();
  size_t i = indexAt(std::clamp(s, 0.0f, length()));
  return flat(points_[i + 1] - points_[i]).normalized();
}

float DrivePath::curvatureAt(float s) const {
  if (empty()) return 0;
  const float window = 4;  // metres each side: smooths the polyline's corners
  float a = std::max(0.0f, s - window), c = std::min(length(), s + window);
  if (c - a < 1e-3f) return 0;
  // Steps back 1 mm because at a vertex tangentAt() would return the following segment. A 90
  // degree turn within the full 8 m gives about 0.2 per metre.
  float turn = std::fabs(signedAngle(tangentAt(a), tangentAt(c - 1e-3f)));
  // Near the ends the window is one-sided; the turn over it is still spread evenly.
  return turn / (c - a);
}

DrivePath::Projection DrivePath::project(Vec3 p, float from, float to) const {
  Projection best;
  if (empty()) return best;
  // Whole segments are searched, so the result can lie slightly outside from and to.
  size_t first = indexAt(std::max(0.0f, from)), last = indexAt(std::min(length(), to));
  float bestDist = 1e30f;
  Vec3 q = flat(p);
  for (size_t i = first; i <= last; ++i) {
    Vec3 a = flat(points_[i]), b = flat(points_[i + 1]);
    Vec3 ab = b - a;
    float len2 = dot(ab, ab);
    float t = len2 > 0 ? std::clamp(dot(q - a, ab) / len2, 0.0f, 1.0f) : 0;
    Vec3 c = a + ab * t;
    float d = distance(q, c);
    if (d < bestDist) {
      bestDist = d;
      best.s = s_[i] + t * (s_[i + 1] - s_[i]);
      best.point = lerp(points_[i], points_[i + 1], t);
      best.tangent = ab.normalized();
    }
  }
  Vec3 right{best.tangent.z, 0, -best.tangent.x};
  best.lateral = dot(q - flat(best.point), right);
  return best;
}

void DrivePath::addSlowZone(Vec3 at, float radius, float speed) { slow_.push_back({at, radius, speed}); }

void DrivePath::planSpeeds(const SpeedLimits& limits, float minTurnRadius) {
  if (empty()) return;
  size_t n = points_.size();
  for (size_t i = 0; i < n; ++i) {
    float v = limits.maxSpeed;
    float k = curvatureAt(s_[i]);
    // Keeps v² times k within the sideways limit: 1 m/s² at k 0.04 gives 5 m/s. minCurveSpeed is
    // the floor for this rule only; a slow zone may go lower.
    if (k > 1e-4f) v = std::min(v, std::max(limits.minCurveSpeed, std::sqrt(limits.lateralAccel / k)));
    if (minTurnRadius > 0 && k > 1 / minTurnRadius) v = std::min(v, limits.minCurveSpeed);
    for (auto& z : slow_)
      if (distance(flat(points_[i]), flat(z.at)) < z.radius) v = std::min(v, z.speed);
    speed_[i] = v;
  }
  speed_[n - 1] = std::min(speed_[n - 1], limits.stopSpeed);
  // Walks back from the end so that each point can still brake to the next: with decel 0.6, a next
  // speed of 1 m/s at 1 m allows about 1.48. Going forwards would miss slow points further on.
  for (size_t i = n - 1; i-- > 0;)
    speed_[i] = std::min(speed_[i], std::sqrt(speed_[i + 1] * speed_[i + 1] + 2 * limits.decel * (s_[i + 1] - s_[i])));
}

float DrivePath::speedAt(float s) const {
  if (empty()) return 0;
  if (s <= 0) return speed_.front();
  if (s >= length()) return speed_.back();
  size_t i = indexAt(s);
  float seg = s_[i + 1] - s_[i];
  return lerp(speed_[i], speed_[i + 1], seg > 0 ? (s - s_[i]) / seg : 0);
}

}  // namespace ov::autopilot
