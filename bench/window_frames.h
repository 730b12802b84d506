#pragma once
// The frame loop of the window benchmarks: a few untimed frames first (the
// driver makes shaders, buffers and textures at their first use), then per
// benchmark iteration one frame advanced by a 60th of a second, drawn, waited
// for and shown; the median of those times is the counter median_ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "app/gl.h"
#include "app/renderer.h"
#include "app/window.h"
#include "platform/engine.h"

namespace ov::bench {

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// CPU time of the whole process (every rasteriser thread): steadier than the
// wall clock on a shared machine.
inline double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline void warmUp(Engine& engine, app::Renderer& renderer, int frames) {
  for (int i = 0; i < frames; ++i) {
    engine.advance(1.0f / 60);
    renderer.drawFrame();
    glFinish();
  }
}

// Times the benchmark's iterations; returns how many frames were timed.
inline size_t timeFrames(benchmark::State& state, Engine& engine, app::Renderer& renderer, app::GlWindow& window) {
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.advance(1.0f / 60);
    renderer.drawFrame();
    glFinish();
    window.swap();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["median_ms"] = median(ms);
  return ms.size();
}

}  // namespace ov::bench
