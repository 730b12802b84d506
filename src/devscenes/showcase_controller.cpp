/*
 * Turns button presses and slider moves into text, colour and bar fill, and rotates the spinner by
 * elapsed time in every frame.
 */
#include "devscenes/showcase_controller.h"

#include <cstdio>

#include "platform/engine.h"

namespace ov::content {

void ShowcaseController::OnChangeText() {
  ++presses_;
  message->text = "Button pressed\n" + std::to_string(presses_) + (presses_ == 1 ? " time" : " times");
  message->color = Color{1, 0.85f, 0.2f, 1};
}

void ShowcaseController::OnLockedButton() { message->text = "The locked button was pressed"; }

void ShowcaseController::OnSliderChanged(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "Value: %.2f", value);
  valueText->text = text;
  fillBar->fillAmount = value;
}

void ShowcaseController::onFrame() {
  if (SceneObject* s = spinner.get()) {
    // Scaling by frame time keeps the speed independent of frame rate: at 45 degrees per second, a
    // 0.1 second frame adds 4.5.
    angle_ += spinDegreesPerSecond * engine().time().deltaTime;
    s->transform().setLocalEulerAngles({0, angle_, 0});
  }
}

}  // namespace ov::content
