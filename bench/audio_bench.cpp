// Cost of the mix: 32 sounding sources into 48 kHz stereo, as a share of one
// core (the device thread's budget). Target: under 2%.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/assets/sounds.h"
#include "platform/audio.h"

using namespace ov;

namespace {

constexpr int kSources = 32;
constexpr int kBlock = 512;  // the device's block

// Builds 32 looping sources on an engine of its own, then times nothing but mixInto, block by
// block, with a steady clock inside the loop. The summed time is set against the playing time of
// the frames mixed.
void Mix32SourcesAt48kStereo(benchmark::State& state) {
  Engine engine;
  AudioSystem& audio = AudioSystem::of(engine);
  audio.setDeviceAttached(true);
  const char* clips[] = {"EngineLoop", "HomeMusic1", "HomeMusic2", "ReversingBeeper", "SeatBeltChime"};
  for (int i = 0; i < kSources; ++i) {
    auto& s = engine.createObject("Source").add<AudioSource>();
    s.clip = sounds::clip(clips[i % 5]);
    s.loop = true;
    // Pitch runs from 0.75 at i = 0 to 1.37 at i = 31 and steps from 0.99 to 1.01 around the
    // middle, so no voice sits at exactly 1.
    s.pitch = 0.75f + 0.02f * static_cast<float>(i);  // most voices resample
    s.volume = 0.05f;
    s.outputAudioMixerGroup = i % 2 ? &audio.musicGroup() : &audio.sfxGroup();
    s.play();
  }
  audio.publish();
  std::vector<float> block(2 * kBlock);
  // One untimed block first, so that work done only on the first mix stays out of the figure.
  audio.mixInto(block.data(), kBlock);
  double cpuSeconds = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    audio.mixInto(block.data(), kBlock);
    cpuSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += kBlock;
    benchmark::DoNotOptimize(block.data());
  }
  const double audioSeconds = static_cast<double>(frames) / AudioSystem::kDefaultRate;
  // At 48 kHz a block of 512 frames lasts 10.67 ms, so 0.1 ms of mixing per block gives about
  // 0.94.
  state.counters["core_percent"] = 100.0 * cpuSeconds / audioSeconds;
}
BENCHMARK(Mix32SourcesAt48kStereo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
