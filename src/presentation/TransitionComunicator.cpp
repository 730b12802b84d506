#include "presentation/TransitionComunicator.h"

#include "presentation/AudioController.h"

namespace ov {

// The layout positions of the elements are their resting positions.
void TransitionComunicator::onCreate() {
  for (auto& child : ChildWithTransitions) child->SetInPosition();
}

// All slides run at the same time.
void TransitionComunicator::onEnable() {
  AudioController::Instance().PlaySFX("Transition");
  for (auto& child : ChildWithTransitions) child->TransitionIn();
}

// A panel being destroyed (its scene is unloading) has nothing left to slide.
void TransitionComunicator::onDisable() {
  if (object().destroyed()) return;
  for (auto& child : ChildWithTransitions) child->TransitionOut();
}

}  // namespace ov
