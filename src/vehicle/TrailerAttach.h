#pragma once
// The trailer's coupling marker: a trigger box that couples the trailer when
// the truck's coupling point ("Anchor") enters it. Works once: both markers
// are removed by the coupling.
#include "platform/physics.h"

namespace ov {

class TrailerAttach : public Component {
 public:
  void onTriggerEnter(Collider& other) override;
};

}  // namespace ov
