#pragma once
// One settings stepper: a 1-based index moved by +1 or -1 with wrap-around
// at both ends, each index mapped to a stored word of its preference and a
// displayed upper-case word, shown in a state text and a strip of option
// images ("Option (1)".."Option (n)") with the chosen one tinted. The six
// steppers of the settings panel are six of these.
#include <span>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace ov {

class SettingsStepper {
 public:
  constexpr SettingsStepper(const char* key, std::span<const char* const> words, std::span<const char* const> texts,
                  Color tint)
      : key_(key), words_(words), texts_(texts), tint_(tint) {}

  int count() const { return static_cast<int>(words_.size()); }
  bool holds(int index) const { return index >= 1 && index <= count(); }
  // The index moved by `delta`; one step past either end wraps to the other
  // (an index further out stays where the step put it).
  int step(int index, int delta) const;
  // Stores the word of `index`; nothing outside the range.
  void store(PrefStore& prefs, int index) const;
  // Shows `index` in the text and the strip.
  void show(int index, const Ref<Text>& text, const Ref<SceneObject>& strip) const;
  // Reads the stored word: a word of the vocabulary sets index, text and
  // strip; any other value leaves all three as they are.
  void refresh(PrefStore& prefs, int& index, const Ref<Text>& text, const Ref<SceneObject>& strip) const;
  // The strip's colours with `index` chosen.
  std::vector<Color> stripColors(int index) const;

 private:
  const char* key_;
  std::span<const char* const> words_, texts_;
  Color tint_;
};

// Colours a strip's option images in order; a missing image throws.
void tintOptionStrip(const Ref<SceneObject>& strip, const std::vector<Color>& colors);

}  // namespace ov
