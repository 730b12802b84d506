/*
 * Keeps the open map current each frame: it moves and turns the truck's arrow, then captions the
 * next goal and draws the way to it. While the route guidance has a goal, its route is drawn as it
 * is. Otherwise the goal is worked out from the run's state and a route is planned here, again
 * only after the truck or the goal has moved far enough.
 */
#include "content/components/big_map_route.h"

#include <cmath>

#include "content/tables/tables.h"
#include "platform/ui.h"
#include "run/GamePlayVehiclesHandler.h"
#include "run/PlayController.h"
#include "run/RouteGuidance.h"
#include "state/GameController.h"

namespace ov::content {

namespace {

constexpr float kReplanMetres = 15;  // the truck moves this far before the route is planned again

float flat(Vec3 a, Vec3 b) { return Vec2{a.x - b.x, a.z - b.z}.length(); }

}  // namespace

// The outline starts and ends at the notch, so it closes. Heading north gives the tip at (0.5,
// 0.95), the tail corners at (0.2, 0.2) and (0.8, 0.2) and the notch at (0.5, 0.375). A heading
// with no flat part counts as north.
std::vector<Vec2> headingArrow(Vec3 forward) {
  Vec2 f{forward.x, forward.z};
  const float len = f.length();
  f = len > 1e-4f ? Vec2{f.x / len, f.y / len} : Vec2{0, 1};
  const Vec2 side{f.y, -f.x};
  auto at = [](Vec2 p) { return Vec2{0.5f + p.x * 0.5f, 0.5f + p.y * 0.5f}; };
  const Vec2 tip{f.x * 0.9f, f.y * 0.9f};
  const Vec2 left{-f.x * 0.6f - side.x * 0.6f, -f.y * 0.6f - side.y * 0.6f};
  const Vec2 right{-f.x * 0.6f + side.x * 0.6f, -f.y * 0.6f + side.y * 0.6f};
  const Vec2 notch{-f.x * 0.25f, -f.y * 0.25f};
  return {at(notch), at(left), at(tip), at(right), at(notch)};
}

const char* BigMapRoute::goalCaption(Goal g) {
  switch (g) {
    case Goal::CargoZone: return "NEXT: THE CARGO ZONE";
    case Goal::Trailer: return "NEXT: THE TRAILER";
    case Goal::Destination: return "NEXT: THE DESTINATION";
  }
  return "";
}

// On false, both outputs are left as they were.
bool BigMapRoute::goal(Goal& which, Vec3& where) const {
  if (!run) return false;
  const WorldTable& world = worldTable();
  const LocationEntry* start = world.location(GameController::StartingLocation);
  if (!start) return false;
  if (!run->jobTaken()) {
    which = Goal::CargoZone;
    where = start->cargoZone.position;
  } else if (!run->trailerCoupled() && run->placedTrailer()) {
    which = Goal::Trailer;
    where = run->placedTrailer()->transform().position();
  } else {
    // Reached once the trailer is coupled, but also when a job is taken and no trailer is placed.
    const LocationEntry* finish = world.location(GameController::DestinationLocation);
    if (!finish) return false;
    which = Goal::Destination;
    where = finish->finishZone.position;
  }
  return true;
}

void BigMapRoute::onFrame() {
  if (!run || !run->_GamePlayVehiclesHandler || !run->_GamePlayVehiclesHandler->Vehicle) return;
  const Transform& t = run->_GamePlayVehiclesHandler->Vehicle->transform();
  const Vec3 at = t.position();
  if (truck) {
    truck->get<RectTransform>()->setAnchor(frame.fraction(at));
    if (Image* arrow = truck->get<Image>()) arrow->strokes = {headingArrow(t.forward())};
  }
  if (guidance && guidance->goal() != RouteGuidance::Goal::None) {
    const Goal which = guidance->goal() == RouteGuidance::Goal::CargoZone ? Goal::CargoZone
                       : guidance->goal() == RouteGuidance::Goal::Trailer ? Goal::Trailer
                                                                          : Goal::Destination;
    if (goalText) goalText->text = goalCaption(which);
    if (route) {
      route->strokes = {strokeOf(guidance->route().points(), frame)};
      route->object().setActive(!guidance->route().empty());
    }
    return;
  }
  Goal which{};
  Vec3 where;
  if (!goal(which, where)) return;
  if (goalText) goalText->text = goalCaption(which);
  // Skips planning only if both ends are nearly still: a truck that moved 10 m is planned for
  // again when the goal jumps to the trailer. The far-off initial values force the first plan.
  if (flat(at, plannedFrom_) < kReplanMetres && flat(where, plannedTo_) < 1) return;
  // Built on first need, so a run led by the guidance throughout never makes one.
  if (!planner_) planner_ = std::make_unique<RoadPlanner>(worldTable());
  plannedFrom_ = at, plannedTo_ = where;
  if (route) {
    route->strokes = {strokeOf(planner_->plan(at, where), frame)};
    route->object().setActive(true);
  }
}

}  // namespace ov::content
