#pragma once
// The route on the home's destination map: once the map's markers show a
// "START" and a "FINISH", the road between the two is drawn over the map's
// roads and its length is written beside it. Follows the markers the job
// set-up lights, so it needs no call from the controller.
#include <string>
#include <vector>

#include "content/screens/road_map.h"
#include "platform/object.h"

namespace ov {
class Image;
class Text;
}  // namespace ov

namespace ov::content {

class LocationMapRoute : public Component {
 public:
  std::vector<Ref<SceneObject>> markers;  // named after the locations, child "StartOrFinishText"
  Ref<Image> line;                        // a Lines image over the map's road box
  Ref<Text> length;                       // "ROUTE: 1.8 KM BY ROAD"
  Ref<SceneObject> lengthPlate;           // the length's backing, hidden without a route
  MapFrame frame;

  void onFrame() override;
  // The start and finish the markers show ("" where none).
  std::pair<std::string, std::string> shown() const;

 private:
  std::string from_, to_;
};

}  // namespace ov::content
