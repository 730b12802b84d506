#pragma once
// On a panel: slides the panel's elements in, with the "Transition" sound,
// when the panel is shown, and out when it is hidden.
#include <vector>

#include "platform/engine.h"
#include "presentation/UITransition.h"

namespace ov {

class TransitionComunicator : public Component {
 public:
  std::vector<Ref<UITransition>> ChildWithTransitions;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
};

}  // namespace ov
