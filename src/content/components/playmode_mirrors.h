#pragma once
// The truck's side mirrors as real rear views: once the player's truck exists,
// a camera on each side of its cab draws backwards into the texture the
// screen's mirror image shows. The cameras are the truck's mirror objects
// (TruckPlayer's SideMirrorLeft and SideMirrorRight), so they draw only
// while the mirror button has them on.
#include <memory>

#include "platform/render.h"

namespace ov {
class TruckPlayer;
}

namespace ov::content {

class PlayModeMirrors : public Component {
 public:
  std::shared_ptr<RenderTexture> left, right;

  void onFrame() override;

 private:
  void fit(TruckPlayer& player);
  void alternate();
  Ref<TruckPlayer> player_;  // the truck fitted; searched for only while there is none
  bool leftTurn_ = false;
};

}  // namespace ov::content
