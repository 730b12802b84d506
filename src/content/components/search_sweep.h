#pragma once
// Moves the job map's search area over the map: it glides from one marker
// position to the next in a loop, so it passes over every location in turn.
// The area's interface rectangle and its transform (which places its 2D
// collider) move together.
#include <vector>

#include "platform/object.h"

namespace ov::content {

class SearchSweep : public Component {
 public:
  std::vector<Vec2> stops;  // map coordinates, visited in order
  float speed = 900;        // map units per second (scaled time)

  void onEnable() override;
  void onFrame() override;

 private:
  void place(Vec2 at);
  Vec2 position_{};
  size_t next_ = 0;
};

}  // namespace ov::content
