/*
 * Moves a 1-based choice around a ring of words, stores the chosen word and paints it as a text
 * and a tinted strip. The preference is the lasting record: refresh finds the index from the
 * stored word, then show draws it.
 */
#include "home/SettingsStepper.h"

#include <string>

namespace ov {

int SettingsStepper::step(int index, int delta) const {
  index += delta;
  // With four words, a step left from 1 gives 0 and returns 4; a step right from 4 gives 5 and
  // returns 1.
  if (index == 0) return count();
  if (index == count() + 1) return 1;
  return index;
}

void SettingsStepper::store(PrefStore& prefs, int index) const {
  if (holds(index)) prefs.setString(key_, words_[static_cast<size_t>(index - 1)]);
}

std::vector<Color> SettingsStepper::stripColors(int index) const {
  std::vector<Color> colors(words_.size(), Color::white());
  if (holds(index)) colors[static_cast<size_t>(index - 1)] = tint_;
  return colors;
}

void SettingsStepper::show(int index, const Ref<Text>& text, const Ref<SceneObject>& strip) const {
  if (!holds(index)) return;
  text->text = texts_[static_cast<size_t>(index - 1)];
  tintOptionStrip(strip, stripColors(index));
}

void SettingsStepper::refresh(PrefStore& prefs, int& index, const Ref<Text>& text,
                              const Ref<SceneObject>& strip) const {
  const std::string stored = prefs.getString(key_);
  for (size_t i = 0; i < words_.size(); ++i) {
    if (stored != words_[i]) continue;
    index = static_cast<int>(i) + 1;
    show(index, text, strip);
    return;
  }
}

void tintOptionStrip(const Ref<SceneObject>& strip, const std::vector<Color>& colors) {
  for (size_t i = 0; i < colors.size(); ++i) {
    const std::string name = "Option (" + std::to_string(i + 1) + ")";
    SceneObject* option = strip->findChild(name);
    Image* image = option ? option->get<Image>() : nullptr;
    // Images before the missing one have already been recoloured when this throws.
    if (!image) throw MissingReference(strip->name() + " has no image " + name);
    image->color = colors[i];
  }
}

}  // namespace ov
