#include "autopilot/CouplingManoeuvre.h"

#include <algorithm>
#include <cmath>

#include "autopilot/Clearance.h"
#include "vehicle/TrailerAttach.h"
#include "vehicle/TrailerScriptUpdated.h"

namespace ov::autopilot {

namespace {
constexpr float kLinedUpLateral = 0.5f;  // m of the rear axle off the trailer's axis
constexpr float kLinedUpAngle = 8;       // degrees off the axis
constexpr float kAbortLateral = 1.4f;
constexpr float kAbortAngle = 35;
constexpr float kOvershoot = 1.5f;  // m past the marker before a run counts as missed

// How far the truck's centre lies ahead of its coupling point.
float centreAheadOfAnchorOf(VehicleController& truck, Vec3 anchor) {
  return dot(flat(truck.transform().position()) - anchor, flat(truck.transform().forward()).normalized());
}

SceneObject* findTagged(Transform& root, const std::string& tag) {
  for (Transform* child : root.children()) {
    if (child->object().tag() == tag) return &child->object();
    if (auto* found = findTagged(*child, tag)) return found;
  }
  return nullptr;
}
}  // namespace

void CouplingManoeuvre::start(Autopilot& pilot, TrailerScriptUpdated& trailer) {
  pilot_.reset(&pilot);
  trailer_.reset(&trailer);
  VehicleController* truck = pilot.truck();
  if (!truck) throw MissingReference("the coupling finds no truck");
  if (truck->attachedTrailer) {
    state_ = State::Coupled;
    return;
  }
  auto* attach = trailer.getInChildren<TrailerAttach>();
  if (!attach) throw MissingReference("trailer '" + trailer.object().name() + "' has no coupling marker");
  marker_.reset(&attach->object());
  auto* anchor = findTagged(truck->transform(), "Anchor");
  if (!anchor) throw MissingReference("truck '" + truck->object().name() + "' has no coupling point tagged Anchor");
  anchor_.reset(anchor);
  attempt_ = 0;
  if (!pilot.engaged()) pilot.engage();
  if (linedUp()) reverse();
  else pullForward();
}

Vec3 CouplingManoeuvre::marker() const { return marker_ ? flat(marker_->transform().position()) : lastMarker_; }

Vec3 CouplingManoeuvre::axis() const {
  return trailer_ ? flat(trailer_->transform().forward()).normalized() : lastAxis_;
}

float CouplingManoeuvre::centreAheadOfAnchor(VehicleController& truck) {
  if (anchor_) centreOffset_ = centreAheadOfAnchorOf(truck, anchor());
  return centreOffset_;
}

Vec3 CouplingManoeuvre::anchor() const { return anchor_ ? flat(anchor_->transform().position()) : Vec3{}; }

bool CouplingManoeuvre::linedUp() const {
  VehicleController* truck = pilot_->truck();
  Vec3 f = axis(), right{f.z, 0, -f.x};
  Vec3 rel = pilot_->rearAxle() - marker();
  float along = dot(flat(rel), f), lateral = dot(flat(rel), right);
  float angle = std::fabs(signedAngle(f, truck->transform().forward())) * kRadToDeg;
  return along > 6 && std::fabs(lateral) < kLinedUpLateral && angle < kLinedUpAngle;
}

void CouplingManoeuvre::pullForward() {
  if (++attempt_ > attempts) {
    state_ = State::Failed;
    pilot_->hold();
    return;
  }
  VehicleController& truck = *pilot_->truck();
  Vec3 f = axis(), m = marker(), right{f.z, 0, -f.x};
  Vec3 centre = flat(truck.rigid->position()), heading = flat(truck.transform().forward()).normalized();
  float centreOff = centreAheadOfAnchor(truck);
  float along = dot(centre - m, f), lateral = dot(centre - m, right);
  state_ = State::PullingForward;
  std::vector<std::vector<Vec3>> ways;
  if (dot(heading, f) >= 0.3f) {
    // Far enough ahead to straighten out, and further when standing off to the side.
    float stageAlong = std::max(stagingDistance + centreOff, along + std::max(12.0f, 3 * std::fabs(lateral)));
    Vec3 stage = m + f * stageAlong, settle = stage - f * 8;
    ways.push_back(curveBetween(centre, heading, settle, f));
    ways.back().push_back(stage);
  }
  // Facing the trailer (or a blocked way ahead): a U-turn on either side.
  float side = dot(heading, right);
  float first = std::fabs(side) > 0.3f ? (side > 0 ? 1.0f : -1.0f) : (lateral >= 0 ? 1.0f : -1.0f);
  for (float radius : {turnRadius, turnRadius * 0.8f, turnRadius * 1.3f})
    for (float s : {first, -first}) ways.push_back(turnAround(centre, heading, centreOff, s, radius));
  Clearance yard;
  yard.groundY = truck.rigid->position().y;
  pilot_->drive(ways[firstClear(engine(), ways, yard)], false);
}

std::vector<Vec3> CouplingManoeuvre::turnAround(Vec3 centre, Vec3 heading, float centreOff, float s,
                                                float r) const {
  // A U-turn beside the trailer's axis on side s (+1 right), ending on the axis facing away.
  Vec3 f = axis(), m = marker(), right{f.z, 0, -f.x};
  const float apex = r + 6;  // the loop stays 6 m clear of the marker
  auto at = [&](float a, float l) { return m + f * a + right * l; };
  auto points = curveBetween(centre, heading, at(apex, 2 * s * r), f * -1.0f);
  for (int i = 1; i <= 36; ++i) {  // half a circle round (apex, s r), from the far side to the axis
    float t = kPi * float(i) / 36;
    points.push_back(at(apex - r * std::sin(t), s * r * (1 + std::cos(t))));
  }
  float stageAlong = std::max(stagingDistance + centreOff, apex + 10);
  points.push_back(at(stageAlong, 0));
  return points;
}

void CouplingManoeuvre::reverse() {
  VehicleController& truck = *pilot_->truck();
  Vec3 f = axis(), m = marker();
  float centreOff = centreAheadOfAnchor(truck);
  float along = dot(flat(truck.rigid->position()) - m, f);
  lastMarker_ = m;
  lastAxis_ = f;
  state_ = State::Reversing;
  // Along the axis from where the truck stands to just past the marker.
  pilot_->drive({m + f * (along + 2), m + f * (centreOff - kOvershoot)}, true);
}

void CouplingManoeuvre::onPhysicsStep() {
  if (!pilot_ || state_ == State::Idle || state_ == State::Coupled || state_ == State::Failed) return;
  VehicleController* truck = pilot_->truck();
  if (!truck || !pilot_->engaged()) return;
  if (truck->attachedTrailer) {
    state_ = State::Coupled;
    pilot_->hold();
    return;
  }
  auto s = pilot_->state();
  if (state_ == State::PullingForward) {
    if (s == Autopilot::State::Arrived || s == Autopilot::State::Stuck) {
      if (linedUp()) reverse();
      else pullForward();
    }
    return;
  }
  float angle = std::fabs(signedAngle(axis(), truck->transform().forward())) * kRadToDeg;
  bool drifted = std::fabs(pilot_->lateralError()) > kAbortLateral || angle > kAbortAngle;
  if (drifted || s == Autopilot::State::Arrived || s == Autopilot::State::Stuck) pullForward();
}

}  // namespace ov::autopilot
