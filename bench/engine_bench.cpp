// Frame overhead of the engine core: per-frame calls and resumed sequences.
#include <benchmark/benchmark.h>

#include "platform/engine.h"

using namespace ov;

namespace {

// Loads the frame loop with many components whose onFrame or sequence does almost nothing, so
// advance mostly measures the engine's own dispatch. One frame runs before timing, which keeps
// first-frame work out of the result.
struct Spinner : Component {
  float angle = 0;
  void onFrame() override { angle += 0.5f; }
};

struct Ticker : Component {
  long ticks = 0;
  Sequence tick() {
    // Never finishes: the wait suspends it once per pass, and without it the first resume would
    // never return.
    for (;;) {
      ++ticks;
      co_await waitFrame();
    }
  }
};

void FrameWith10kFrameCalls(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 10000; ++i) engine.createObject("Spinner").add<Spinner>();
  engine.advance(1.0f / 60);
  for (auto _ : state) engine.advance(1.0f / 60);
  // Rate plus invert gives time divided by calls: a 0.1 ms frame over 10,000 calls shows as 10 ns.
  state.counters["ns_per_call"] =
      benchmark::Counter(10000.0 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(FrameWith10kFrameCalls)->Unit(benchmark::kMillisecond);

void FrameWith1000Sequences(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) {
    auto& t = engine.createObject("Ticker").add<Ticker>();
    t.startSequence("Tick", t.tick());
  }
  engine.advance(1.0f / 60);
  for (auto _ : state) engine.advance(1.0f / 60);
}
BENCHMARK(FrameWith1000Sequences)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
