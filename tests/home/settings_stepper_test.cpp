// The one stepper type behind the six settings steppers.
#include <gtest/gtest.h>

#include <array>

#include "home/SettingsStepper.h"
#include "support/harness.h"

namespace ov {
namespace {

// A stepper ties a setting's stored words to its on-screen texts by position, with indices counted
// from 1: index 2 stores "600m" and reads "MID". The test checks the index arithmetic alone, then
// writes a word to the preferences and lets refresh turn it back into index, text and tint.
constexpr std::array<const char*, 3> kWords{"400m", "600m", "800m"};
constexpr std::array<const char*, 3> kTexts{"NEAR", "MID", "FAR"};
constexpr Color kTint{0, 1, 0, 1};

TEST(SettingsStepper, StepsWrapAtBothEndsStoreTheirWordAndRefreshFromTheStore) {
  const SettingsStepper s{"CameraFar", kWords, kTexts, kTint};
  struct Case {
    int index, delta, expected;
  };
  // Wrapping happens at the ends only: an index already out of range, such as 7, simply goes on to
  // 8.
  for (const Case& c : {Case{1, -1, 3}, Case{3, 1, 1}, Case{2, 1, 3}, Case{2, 0, 2}, Case{7, 1, 8}})
    EXPECT_EQ(s.step(c.index, c.delta), c.expected) << c.index << " " << c.delta;

  testing::Harness h;
  Engine& e = h.engine();
  SceneObject& strip = e.createObject("Strip");
  for (int i = 1; i <= 3; ++i)
    e.createObject("Option (" + std::to_string(i) + ")", &strip.transform()).add<Image>();
  Ref<Text> text(e.createObject("Text").add<Text>());
  s.store(e.prefs(), 2);
  EXPECT_EQ(e.prefs().getString("CameraFar"), "600m");
  s.store(e.prefs(), 4);  // outside: nothing stored
  EXPECT_EQ(e.prefs().getString("CameraFar"), "600m");
  // Starts outside 1 to 3, so the 2 expected after refresh can only come from the stored word.
  int index = 0;
  s.refresh(e.prefs(), index, text, Ref<SceneObject>(strip));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(text->text, "MID");
  EXPECT_EQ(strip.findChild("Option (2)")->get<Image>()->color, kTint);
  EXPECT_EQ(strip.findChild("Option (1)")->get<Image>()->color, Color::white());
  e.prefs().setString("CameraFar", "900m");  // outside the vocabulary: all stays
  s.refresh(e.prefs(), index, text, Ref<SceneObject>(strip));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(text->text, "MID");
}

}  // namespace
}  // namespace ov
