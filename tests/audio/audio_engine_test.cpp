/*
 * Plays generated sine clips through the audio system and measures the mix: level by RMS, pitch by
 * zero crossings, progress by the source's own state. The fixture starts a capture before each
 * test body, so the output of h.frames() piles up as interleaved stereo for later measuring. A
 * default frame is 1/60 s, or 800 sample frames at 48000 Hz, and the fixed offsets rely on both.
 * The last test pulls blocks from a second thread instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <chrono>
#include <thread>

#include "platform/audio.h"
#include "support/harness.h"

using namespace ov;
using ov::testing::Harness;

namespace {

constexpr int kRate = AudioSystem::kDefaultRate;

// A sine of `seconds` at `hz`, amplitude 0.5.
AudioClipPtr sine(double seconds, double hz = 440, int rate = kRate) {
  std::vector<float> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
  return makeClip("sine", rate, 1, std::move(s));
}

// Counts zero crossings of the left channel: twice the frequency per second.
double frequencyOf(const std::vector<float>& stereo, size_t firstFrame, size_t frames) {
  // The caller must have captured at least firstFrame + frames frames. Over 24000 frames, or 0.5
  // s, a 660 Hz tone crosses zero about 660 times: 660 / 2 / 0.5 = 660. One crossing more or less
  // shifts the result by 1 Hz.
  int crossings = 0;
  for (size_t i = firstFrame + 1; i < firstFrame + frames; ++i)
    if ((stereo[2 * (i - 1)] < 0) != (stereo[2 * i] < 0)) ++crossings;
  return crossings / 2.0 / (static_cast<double>(frames) / kRate);
}

struct AudioFixture : ::testing::Test {
  Harness h;
  Engine& e = h.engine();
  AudioSystem& audio = AudioSystem::of(e);
  AudioSource& source = e.createObject("Speaker").add<AudioSource>();
  void SetUp() override { audio.startCapture(); }
};

TEST_F(AudioFixture, MixerHasTheThreeGroupsWithExposedDecibelParameters) {
  EXPECT_EQ(audio.musicGroup().parent(), &audio.masterGroup());
  EXPECT_EQ(audio.sfxGroup().parent(), &audio.masterGroup());
  EXPECT_TRUE(audio.mixer().setFloat("MusicEx", -6));
  EXPECT_TRUE(audio.mixer().setFloat("MasterEx", -14));
  float db = 0;
  ASSERT_TRUE(audio.mixer().getFloat("MusicEx", db));
  EXPECT_EQ(db, -6);
  // Decibels add along the chain: -6 on the group and -14 on the master make -20 dB, a gain of
  // 0.1. The effects group was given no level here, so it shows the master's alone.
  EXPECT_NEAR(audio.musicGroup().chainGain(), std::pow(10.0, -20.0 / 20), 1e-6);
  EXPECT_NEAR(audio.sfxGroup().chainGain(), std::pow(10.0, -14.0 / 20), 1e-6);
  EXPECT_FALSE(audio.mixer().setFloat("musicex", 0));  // names are exact
  EXPECT_FALSE(audio.mixer().getFloat("VoiceEx", db));
}

TEST_F(AudioFixture, OneShotPlaysFromTheStartAndStopsAtItsEnd) {
  source.clip = sine(0.25);
  source.play();
  EXPECT_TRUE(source.isPlaying());
  h.frames(6);  // 0.1 s
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.1, 1e-3);
  source.play();  // restarts
  EXPECT_EQ(source.time(), 0);
  h.frames(16);
  EXPECT_FALSE(source.isPlaying());
  const auto& out = audio.captured();
  // Sound in the first 0.1 s, then the restarted clip's 0.25 s, then silence.
  EXPECT_NEAR(rmsOf(out, 0, 4800), 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_NEAR(rmsOf(out, 4800, 12000), 0.5 / std::sqrt(2.0), 0.01);
  // The restarted clip ends at frame 4800 + 12000 = 16800. Past a margin of ten frames the output
  // must be exactly zero.
  EXPECT_EQ(rmsOf(out, 4800 + 12000 + 10), 0);
}

TEST_F(AudioFixture, LoopKeepsPlayingAndStopSilences) {
  // 22 whole cycles of 440 Hz fit into 0.05 s, so the wave joins up at the loop point. 30 frames
  // play it ten times.
  source.clip = sine(0.05);
  source.loop = true;
  source.play();
  h.frames(30);
  EXPECT_TRUE(source.isPlaying());
  // rmsOf counts in stereo frames, hence the halving. Taken before stop(), this index limits the
  // last check to what is mixed afterwards.
  size_t before = audio.captured().size() / 2;
  EXPECT_NEAR(rmsOf(audio.captured(), before - 4800), 0.5 / std::sqrt(2.0), 0.01);
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  h.frames(3);
  EXPECT_EQ(rmsOf(audio.captured(), before), 0);
}

TEST_F(AudioFixture, PitchChangesTheRateAndVolumeTheLevel) {
  source.clip = sine(2.0, 440);
  source.loop = true;
  source.pitch = 1.5f;
  source.volume = 0.5f;
  source.play();
  h.frames(30);
  const auto& out = audio.captured();
  EXPECT_NEAR(frequencyOf(out, 0, 24000), 660, 5);
  EXPECT_NEAR(rmsOf(out, 0, 24000), 0.25 / std::sqrt(2.0), 0.01);
  // time() is the position in the clip, not on the clock: 0.5 s at pitch 1.5 reaches 0.75 s.
  EXPECT_NEAR(source.time(), 0.5 * 1.5, 0.01);
}

TEST_F(AudioFixture, ClipsAtOtherRatesPlayAtTheirOwnSpeed) {
  // At half the mixer's rate, a clip read sample for sample would sound at 600 Hz and end after
  // 0.5 s.
  source.clip = sine(1.0, 300, 24000);
  source.play();
  h.frames(30);
  EXPECT_NEAR(frequencyOf(audio.captured(), 0, 24000), 300, 5);
  EXPECT_TRUE(source.isPlaying());  // a 1 s clip, half of it heard
  h.frames(31);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioFixture, SourcesStopWhenTheirObjectGoesInactiveOrIsDestroyed) {
  source.clip = sine(1.0);
  source.loop = true;
  source.play();
  source.object().setActive(false);
  EXPECT_FALSE(source.isPlaying());
  source.play();  // an inactive source does not play
  EXPECT_FALSE(source.isPlaying());
  // Becoming active again must not resume the sound; it takes a new play().
  source.object().setActive(true);
  EXPECT_FALSE(source.isPlaying());
  source.play();
  auto& other = e.createObject("Other").add<AudioSource>();
  other.clip = sine(1.0);
  other.play();
  EXPECT_EQ(audio.playingCount(), 2u);
  e.destroyNow(other.object());
  h.frames(1);
  EXPECT_EQ(audio.playingCount(), 1u);
  e.destroyNow(source.object());
  // Drops the earlier sound, so the RMS covers only output mixed after both sources are gone.
  audio.clearCaptured();
  h.frames(2);
  EXPECT_EQ(audio.playingCount(), 0u);
  EXPECT_EQ(rmsOf(audio.captured()), 0);
}

TEST_F(AudioFixture, PlaybackRunsOnWhileTheGameIsPaused) {
  source.clip = sine(0.1);
  e.setTimeScale(0);
  source.play();
  EXPECT_TRUE(source.isPlaying()) << "a paused game still starts a sound";
  EXPECT_EQ(source.playCount(), 1u);
  h.frames(2);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_GT(source.time(), 0) << "and plays it on";
  EXPECT_GT(rmsOf(audio.captured()), 0.1);
  h.frames(10);
  EXPECT_FALSE(source.isPlaying()) << "to its end";
}

TEST_F(AudioFixture, PlayOnAwakeStartsWhenEnabled) {
  auto& music = e.createObject("Music").addWith<AudioSource>([](AudioSource& s) {
    s.clip = sine(1.0);
    s.playOnAwake = true;
  });
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(AudioFixture, SameClipThroughMusicAt15DecibelsIsQuieterThanThroughSfx) {
  auto clip = sine(0.5);
  auto& music = e.createObject("MusicSource").add<AudioSource>();
  music.clip = clip;
  music.outputAudioMixerGroup = &audio.musicGroup();
  source.clip = clip;
  source.outputAudioMixerGroup = &audio.sfxGroup();
  audio.mixer().setFloat("MasterEx", 0);
  audio.mixer().setFloat("MusicEx", -15);
  audio.mixer().setFloat("SfxEx", 0);

  music.play();
  // 30 frames use up the 0.5 s music clip, so it cannot sound into the second measurement.
  h.frames(30);
  double musicRms = rmsOf(audio.captured());
  audio.clearCaptured();
  source.play();
  h.frames(30);
  double sfxRms = rmsOf(audio.captured());
  ASSERT_GT(musicRms, 0);
  EXPECT_NEAR(20 * std::log10(sfxRms / musicRms), 15.0, 0.1);
}

TEST_F(AudioFixture, VolumeChangesGlideWithoutAJump) {
  source.clip = sine(1.0, 50);
  source.loop = true;
  source.outputAudioMixerGroup = &audio.sfxGroup();
  source.play();
  h.frames(2);
  // After two frames the wave is 1.67 cycles in, near -0.43. Cutting the gain to 0.01 at once
  // would show as a jump of about that size.
  audio.mixer().setFloat("SfxEx", -40);
  h.frames(2);
  const auto& out = audio.captured();
  float biggestJump = 0;
  for (size_t i = 2; i < out.size(); i += 2) biggestJump = std::max(biggestJump, std::abs(out[i] - out[i - 2]));
  // A 50 Hz sine at 0.5 moves at most ~0.0033 per sample.
  EXPECT_LT(biggestJump, 0.005f);
}

TEST(AudioRenderTest, DeviceThreadMixesPublishedSnapshotsWithoutRacing) {
  Harness h;
  Engine& e = h.engine();
  AudioSystem& audio = AudioSystem::of(e);
  audio.setDeviceAttached(true);
  EXPECT_THROW(audio.startCapture(), std::logic_error);
  auto& s = e.createObject("Engine").add<AudioSource>();
  s.clip = sine(0.2);
  s.loop = true;
  s.outputAudioMixerGroup = &audio.sfxGroup();
  s.play();
  // The device pulls blocks like a sound card, yielding between them, while
  // the game changes pitch, volume and restarts the clip every frame. Both run
  // until the device has mixed sound from 100 blocks (or a generous deadline).
  std::atomic<bool> done{false};
  std::atomic<int> loudBlocks{0};
  std::atomic<double> heard{0};
  std::thread device([&] {
    std::vector<float> block(2 * 256);
    double loudest = 0;
    while (!done) {
      audio.mixInto(block.data(), 256);
      const double peak = peakOf(block);
      loudest = std::max(loudest, peak);
      // At -19 dB the 0.5 sine still peaks near 0.056, and 256 frames hold over two cycles at
      // pitch 1, so the quietest setting passes this threshold too.
      if (peak > 0.01) ++loudBlocks;
      std::this_thread::yield();
    }
    heard = loudest;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int i = 0; (i < 200 || loudBlocks < 100) && std::chrono::steady_clock::now() < deadline; ++i) {
    s.pitch = 1.0f + 0.002f * static_cast<float>(i % 500);
    audio.mixer().setFloat("SfxEx", -static_cast<float>(i % 20));
    if (i % 50 == 0) s.play();
    h.frames(1, 0.001f);
  }
  // Must come before join(), which would otherwise wait forever. No early return may be added
  // after the thread starts, since destroying a joinable thread ends the program.
  done = true;
  device.join();
  EXPECT_GE(loudBlocks.load(), 100);
  EXPECT_GT(heard.load(), 0.01);  // any mix heard: the gain sweeps down to -19 dB
}

}  // namespace
