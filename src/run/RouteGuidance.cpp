#include "run/RouteGuidance.h"

#include <cmath>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

#include "platform/engine.h"
#include "platform/vehicle.h"
#include "state/GameController.h"
#include "vehicle/TrailerScriptUpdated.h"

namespace ov {

namespace {
constexpr float kGoalMoved = 8;       // m a goal may drift (a pushed trailer) before the way is planned again
constexpr float kLayEvery = 2;        // m driven between re-laying the minimap's pieces
constexpr float kPieceLift = 2;       // m above the road, over the job's own route
constexpr float kSearchAhead = 80;    // m along the route searched for the truck each frame

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

std::string RouteGuidance::describe(const std::string& goalName, float metres) {
  char words[64];
  if (metres >= 995) {  // what would round to 1000 m reads in kilometres
    std::snprintf(words, sizeof words, "%.1f km", double(metres) / 1000.0);
  } else {
    float step = metres < 100 ? 5.0f : 10.0f;
    std::snprintf(words, sizeof words, "%d m", int(std::lround(metres / step) * long(step)));
  }
  return goalName + " " + words;
}

std::string RouteGuidance::goalName() const {
  switch (goal_) {
    case Goal::CargoZone: return "CARGO ZONE";
    case Goal::Trailer: return "TRAILER";
    case Goal::Destination: return destinationName_;
    default: return {};
  }
}

// The start-up clears the flag when it hands over: read it as the run opens.
void RouteGuidance::onCreate() { restarted_ = GameController::IsRestarting; }

// Once, when the run has handed over: the start and destination are final then.
void RouteGuidance::findZones() {
  zonesFound_ = true;
  const std::string& start = GameController::StartingLocation;
  const std::string& destination = GameController::DestinationLocation;
  destinationName_ = destination;
  for (char& c : destinationName_) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (!Markers) return;
  // Whether `o` or an entry above it (up to the markers) is named `name`.
  auto under = [&](SceneObject& o, const std::string& name) {
    for (Transform* t = &o.transform(); t && &t->object() != Markers.get(); t = t->parent())
      if (t->object().name() == name) return true;
    return false;
  };
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (o.compareTag("SelectCargo") && !cargoZone_ && under(o, start)) cargoZone_.reset(&o);
    if (o.compareTag("FinishPoint") && !finishZone_ && under(o, destination)) finishZone_.reset(&o);
    for (Transform* c : o.transform().children()) walk(c->object());
  };
  walk(*Markers);
}

RouteGuidance::Goal RouteGuidance::nextGoal(VehicleController& truck, Vec3& at) {
  bool finishOpen = finishZone_ && finishZone_->activeInHierarchy();
  finishOpened_ = finishOpened_ || finishOpen;
  // The finish zone hides itself once the truck is in: the job is done.
  if (finishOpened_ && !finishOpen) return Goal::None;
  if (finishOpen || truck.attachedTrailer) {
    if (!finishZone_) return Goal::None;
    at = finishZone_->transform().position();
    return Goal::Destination;
  }
  // A restarted job keeps its cargo and mode: the way leads to the trailer.
  if (cargoZone_ && cargoZone_->activeInHierarchy() && !restarted_) {
    at = cargoZone_->transform().position();
    return Goal::CargoZone;
  }
  if (!trailer_) trailer_.reset(engine().firstEnabledOfType<TrailerScriptUpdated>());  // the engine's registry
  if (!trailer_) return Goal::None;
  at = trailer_->transform().position();
  return Goal::Trailer;
}

void RouteGuidance::plan(Vec3 from, Vec3 to) {
  route_ = planner.plan(from, to);
  plannedTo_ = to;
  s_ = bestS_ = 0;
  laidAt_ = -1;
  ++plans_;
}

void RouteGuidance::onFrame() {
  VehicleController* truck = VehicleSystem::of(engine()).activePlayerVehicle();
  Vec3 at;
  if (truck && !zonesFound_) findZones();
  Goal next = truck ? nextGoal(*truck, at) : Goal::None;
  if (next == Goal::None) {
    goal_ = next;
    return show(false);
  }
  Vec3 p = truck->transform().position();
  if (next != goal_ || route_.empty() || ov::distance(flat(at), flat(plannedTo_)) > kGoalMoved) {
    goal_ = next;
    plan(p, at);
  } else {
    auto near = route_.project(p, s_ - wrongWayDistance, s_ + kSearchAhead);
    bool lost = near.off > offRouteDistance || near.s < bestS_ - wrongWayDistance;
    if (lost) {
      ++replans_;
      plan(p, at);
    } else {
      s_ = near.s;
      bestS_ = std::max(bestS_, s_);
    }
  }
  distance_ = std::max(0.0f, route_.length() - s_);
  show(!route_.empty());
  if (route_.empty()) return;
  std::string words = describe(goalName(), distance_);
  if (GuidanceText && GuidanceText->text != words) GuidanceText->text = words;
  placeBeacon(at);
  if (laidAt_ < 0 || std::fabs(s_ - laidAt_) > kLayEvery) layMiniMapRoute();
}

void RouteGuidance::show(bool on) {
  if (GuidancePanel && GuidancePanel->activeSelf() != on) GuidancePanel->setActive(on);
  if (Beacon && Beacon->activeSelf() != on) Beacon->setActive(on);
  if (!on)
    for (auto& piece : MiniMapRoute)
      if (piece && piece->activeSelf()) piece->setActive(false);
  if (!on) laidAt_ = -1;
}

void RouteGuidance::placeBeacon(Vec3 at) {
  if (!Beacon) return;
  Beacon->transform().setPosition(at);
  if (SceneObject* column = Beacon->findChild("Column")) {
    // Slim close by, broad far off: about the same width on screen from 150 m out.
    float width = std::clamp(distance_ * 0.008f, 1.2f, 5.0f);
    Vec3 scale = column->transform().localScale();
    column->transform().setLocalScale({width, scale.y, width});
  }
  if (SceneObject* arrow = Beacon->findChild("Arrow")) {
    // Bobs and turns slowly, so it reads as a sign rather than scenery.
    float t = float(engine().time().time);
    Vec3 rest = arrow->transform().localPosition();
    arrow->transform().setLocalPosition({rest.x, 5.0f + 0.8f * std::sin(t * 2.5f), rest.z});
    arrow->transform().setLocalRotation(Quat::euler(0, t * 60.0f, 0));
  }
}

void RouteGuidance::layMiniMapRoute() {
  laidAt_ = s_;
  for (size_t i = 0; i < MiniMapRoute.size(); ++i) {
    SceneObject* piece = MiniMapRoute[i].get();
    if (!piece) continue;
    float from = s_ + float(i) * RoutePieceLength, to = std::min(route_.length(), from + RoutePieceLength);
    bool shown = to - from > 0.5f;
    if (piece->activeSelf() != shown) piece->setActive(shown);
    if (!shown) continue;
    Vec3 a = route_.pointAt(from), b = route_.pointAt(to), d = flat(b - a);
    float yaw = std::atan2(d.x, d.z) * kRadToDeg;
    piece->transform().setPosition((a + b) * 0.5f + Vec3{0, kPieceLift, 0});
    piece->transform().setRotation(Quat::euler(0, yaw, 0));
    Vec3 scale = piece->transform().localScale();
    piece->transform().setLocalScale({scale.x, scale.y, std::max(0.5f, d.length())});
  }
}

}  // namespace ov
