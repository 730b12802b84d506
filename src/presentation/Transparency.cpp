#include "presentation/Transparency.h"

#include "presentation/AudioController.h"
#include "state/PrefKeys.h"

namespace ov {

namespace {
constexpr float kDimmed = 0.5f;
constexpr float kBright = 1.0f;
}  // namespace

float Transparency::storedAlpha() const {
  return engine().prefs().getFloat(pref::kTransparency);
}

// The first heads-up display ever shown opens with the slider visible and the
// button dimmed; every later one with the slider hidden.
void Transparency::onCreate() {
  SetTransparency(storedAlpha());
  bool firstTime = engine().prefs().getString(pref::kTransparencyFirstTime) == pref::kNo;
  tintButton(firstTime ? kDimmed : kBright);
  TransparencySlider->object().setActive(firstTime);
  FirstTimeSlider();
}

void Transparency::SetTransparency(float alpha) {
  engine().prefs().setFloat(pref::kTransparency, alpha);
  // The slider's own value-changed event calls this: it is not raised again.
  TransparencySlider->setValueWithoutNotify(alpha);
  for (auto& image : PanelAllImagesComp) image->color = image->color.withAlpha(alpha);
  for (auto& text : PanelAllTextComp) text->color = text->color.withAlpha(alpha);
}

void Transparency::FirstTimeSlider() {
  auto& prefs = engine().prefs();
  if (prefs.getString(pref::kTransparencyFirstTime) == pref::kNo)
    prefs.setString(pref::kTransparencyFirstTime, pref::kYes);
}

void Transparency::ToggleTransparencySlider() {
  AudioController::Instance().PlaySFX("BtnClick");
  SceneObject& slider = TransparencySlider->object();
  bool open = slider.activeInHierarchy();
  tintButton(open ? kBright : kDimmed);  // dimmed while the slider shows
  slider.setActive(!open);
}

void Transparency::tintButton(float grey) {
  Color tint{grey, grey, grey, storedAlpha()};
  TransparencyButton->color = tint;
  Transform* child = TransparencyButton->transform().child(0);
  Image* childImage = child ? child->object().get<Image>() : nullptr;
  if (!childImage)
    throw MissingReference("the transparency button '" + TransparencyButton->object().name() +
                           "' has no image on its first child");
  childImage->color = tint;
}

}  // namespace ov
