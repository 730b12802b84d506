#pragma once
// The pressed look of one heads-up-display button: while held its images
// take a colour, and an outline ring grows once and vanishes.
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace ov {

class OnPressed : public Component {
 public:
  std::vector<Ref<Image>> ImagesToEffect;  // recoloured while pressed
  Color ColorToApply;                      // the colour while pressed
  float ColorApplyDuration = 0;            // seconds
  Ref<SceneObject> Outline;                // the outline element shown while pressed
  float OutlineScale = 1.3f;
  float OutlineScaleDuration = 0.2f;       // seconds
  Vec3 NormalScale{1, 1, 1};               // the outline's resting local scale, recorded when created

  void onCreate() override;

  void OnDown();  // pointer down
  void OnUp();    // pointer up
  // Deactivates the outline's object.
  void OutlineOff();
};

}  // namespace ov
