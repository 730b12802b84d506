/*
 * Checks the generated sound clips by measuring their samples, without playing them. One test
 * walks every registered name and holds each clip to limits on level, offset, length and channel
 * count; another compares the two ends of looping clips. The rest cover name lookup, the sharing
 * of clips, and the pitch that goes with an engine speed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "content/assets/sounds.h"

using namespace ov;

namespace {

// Averages all channels together; a value away from zero means the wave sits off centre. An empty
// clip gives 0 and not a division by zero.
double meanOf(const AudioClip& c) {
  double sum = 0;
  for (float s : c.samples) sum += s;
  return c.samples.empty() ? 0 : sum / static_cast<double>(c.samples.size());
}

double rms(const AudioClip& c) {
  double sum = 0;
  for (float s : c.samples) sum += static_cast<double>(s) * s;
  return c.samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(c.samples.size()));
}

// Set OV_WRITE_SOUNDS=DIR to get every clip as a WAV file for listening.
TEST(SoundsTest, EverySoundIsAudibleUnclippedCenteredAndShort) {
  const char* dumpDir = std::getenv("OV_WRITE_SOUNDS");
  for (const std::string& name : sounds::names()) {
    SCOPED_TRACE(name);
    AudioClipPtr c = sounds::clip(name);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, name);
    EXPECT_EQ(c->sampleRate, 48000);
    float peak = 0;
    bool finite = true;
    for (float s : c->samples) {
      peak = std::max(peak, std::abs(s));
      // Tracked separately because std::max(peak, NaN) returns peak, so a NaN sample would not
      // show in the peak.
      finite = finite && std::isfinite(s);
    }
    EXPECT_TRUE(finite);
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 0.9f);
    EXPECT_GT(rms(*c), 0.01);
    EXPECT_LT(std::abs(meanOf(*c)), 0.01);
    // rfind with position 0 can only match at the start, so this is a prefix test.
    const bool music = name.rfind("HomeMusic", 0) == 0;
    EXPECT_EQ(c->channels, music ? 2 : 1);
    if (music) {
      EXPECT_GT(c->length(), 12.0);
      EXPECT_LT(c->length(), 30.0);
    } else {
      EXPECT_LT(c->length(), 3.0);
    }
    if (dumpDir) writeWav(std::string(dumpDir) + "/" + name + ".wav", *c);
  }
}

TEST(SoundsTest, LoopsJoinWithoutAClick) {
  for (const std::string& name : sounds::names()) {
    if (!sounds::loops(name)) continue;
    SCOPED_TRACE(name);
    AudioClipPtr c = sounds::clip(name);
    const auto& s = c->samples;
    const size_t ch = static_cast<size_t>(c->channels);
    // The step across the seam is no bigger than the largest step inside.
    float inside = 0;
    // Samples are interleaved, so the previous sample of the same channel is ch places back: 2 for
    // stereo, 1 for mono.
    for (size_t i = ch; i < s.size(); ++i) inside = std::max(inside, std::abs(s[i] - s[i - ch]));
    // Compares the first sample of each channel with its last. In stereo, s[0] is paired with
    // s[size - 2] and s[1] with s[size - 1].
    for (size_t k = 0; k < ch; ++k) EXPECT_LE(std::abs(s[k] - s[s.size() - ch + k]), inside);
  }
}

TEST(SoundsTest, RegistryNamesTheGamesSoundsAndRejectsOthers) {
  for (const char* name : {"BtnClick", "Transition", "Achievement", "Error", "TrailerAttach", "Alert", "Horn1", "Horn2",
                           "Horn3", "SeatBeltChime", "SeatBeltClick", "IndicatorTick", "HandbrakeSqueal",
                           "AirRelease", "ReversingBeeper", "WeatherAnnouncement", "EngineLoop", "HomeMusic1",
                           "HomeMusic2"})
    EXPECT_TRUE(sounds::has(name)) << name;
  // Compares the pointers, not the samples.
  EXPECT_EQ(sounds::clip("Horn1"), sounds::clip("Horn1"));  // made once, shared
  // Lookup is case-sensitive, and an unknown name throws instead of returning null.
  EXPECT_THROW(sounds::clip("horn1"), std::out_of_range);
  EXPECT_TRUE(sounds::loops("EngineLoop"));
  EXPECT_FALSE(sounds::loops("BtnClick"));
  EXPECT_NE(sounds::clip("HomeMusic1")->samples.size(), sounds::clip("HomeMusic2")->samples.size());
}

TEST(SoundsTest, EnginePitchFollowsRpm) {
  // Pitch is 1 at the speed the loop was made for and doubles when the speed doubles.
  EXPECT_FLOAT_EQ(sounds::enginePitchForRpm(sounds::kEngineLoopRpm), 1.0f);
  EXPECT_FLOAT_EQ(sounds::enginePitchForRpm(2 * sounds::kEngineLoopRpm), 2.0f);
  EXPECT_LT(sounds::enginePitchForRpm(1500), sounds::enginePitchForRpm(2500));
  EXPECT_GT(sounds::enginePitchForRpm(0), 0.0f);  // a stalled engine still has a sound to slow down
}

}  // namespace
