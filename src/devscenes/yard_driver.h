#pragma once
// Drives the showcase truck round the yard on its own: it follows a loop of
// waypoints at a steady speed (scaled time), turning to face where it goes.
#include <vector>

#include "platform/object.h"

namespace ov::content {

class YardDriver : public Component {
 public:
  std::vector<Vec3> waypoints;  // on the ground, in order; the loop closes
  float speed = 8;              // metres per second

  // Continues the loop from the waypoint nearest to the truck.
  void onFirstFrame() override;
  void onFrame() override;

 private:
  size_t next_ = 0;
};

}  // namespace ov::content
