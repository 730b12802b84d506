/*
 * Plays a looped tone through an opened audio device and checks what comes out. SDL's disk driver
 * takes the place of a sound card, so the samples its thread pulls land in a file. Once the device
 * is closed, the test reads that file back as floats and compares the peak with the tone's
 * amplitude.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <thread>

#include "app/audio_device.h"
#include "platform/audio.h"
#include "support/harness.h"
#include "support/run_program.h"

using namespace ov;
using ov::testing::Harness;

namespace {

// SDL's "disk" driver writes what the device would play into a file, pulled
// by SDL's own audio thread at the real rate.
TEST(AudioDeviceTest, TheDeviceThreadPlaysWhatTheGameStarts) {
  Harness h;
  const std::string raw = h.dir().file("device.raw");
  // SDL looks at these variables when its audio is opened, so they must be set before open()
  // below.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  auto& source = h.engine().createObject("Horn").add<AudioSource>();
  // 0.1 s at 48000 Hz holds 44 whole cycles of 440 Hz, so the loop joins without a click.
  std::vector<float> pcm(4800);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * i / 48000.0));
  source.clip = makeClip("tone", 48000, 1, pcm);
  source.loop = true;
  {
    auto device = app::AudioDevice::open(h.engine());
    ASSERT_NE(device, nullptr) << "the disk audio driver should always open";
    EXPECT_GT(device->rate(), 0);
    EXPECT_THROW(AudioSystem::of(h.engine()).startCapture(), std::logic_error);
    source.play();
    for (int i = 0; i < 30; ++i) {
      h.frames(1, 0.01f);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  std::string bytes = ov::testing::slurp(raw);
  ASSERT_GE(bytes.size(), sizeof(float) * 2 * 2048);
  std::vector<float> heard(bytes.size() / sizeof(float));
  std::memcpy(heard.data(), bytes.data(), heard.size() * sizeof(float));
  EXPECT_NEAR(peakOf(heard), 0.5, 0.01);
  AudioSystem::of(h.engine()).startCapture();  // closed: offline capture works again
}

}  // namespace
