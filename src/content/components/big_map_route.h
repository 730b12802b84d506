#pragma once
// The run's big map, live while it is open: the truck's mark at its place,
// pointing where the truck heads, and the route by road to the run's next
// goal — the start's cargo zone until a job is taken, then the trailer until
// it couples, then the destination's finish zone. In a run with route
// guidance the map draws the guidance's own way (the minimap's and the
// beacon's); without one it plans its own on the same roads.
#include <memory>
#include <string>

#include "content/assets/road_planner.h"
#include "content/screens/road_map.h"
#include "platform/object.h"

namespace ov {
class Image;
class PlayController;
class RouteGuidance;
class Text;
}  // namespace ov

namespace ov::content {

class BigMapRoute : public Component {
 public:
  Ref<PlayController> run;
  Ref<RouteGuidance> guidance;  // optional: the run's route guidance
  Ref<Image> route;        // a Lines image over the map's road box
  Ref<SceneObject> truck;  // an element in the road box carrying a Lines image (the arrow)
  Ref<Text> goalText;      // "TO THE CARGO ZONE" and so on
  MapFrame frame;

  enum class Goal { CargoZone, Trailer, Destination };
  // The goal and where it lies; false while the run has no truck or no start.
  bool goal(Goal& which, Vec3& where) const;
  static const char* goalCaption(Goal g);

  void onFrame() override;

 private:
  std::unique_ptr<RoadPlanner> planner_;
  Vec3 plannedFrom_{1e9f, 0, 0}, plannedTo_{1e9f, 0, 0};
};

// The arrow of a heading (x east, z north) in a square element's fractions.
std::vector<Vec2> headingArrow(Vec3 forward);

}  // namespace ov::content
