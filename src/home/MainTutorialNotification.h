#pragma once
// The home screen's guide dots: writes the guide's first-run values and shows
// the dot of the current step (garage, then settings, then feedback). The
// home controller hides a dot when its step is done; the next one shows at
// the next home load.
#include "platform/engine.h"

namespace ov {

class MainTutorialNotification : public Component {
 public:
  Ref<SceneObject> VehicleNoti, SettingNoti, FeedbackNoti;  // start hidden

  void onCreate() override;
};

}  // namespace ov
