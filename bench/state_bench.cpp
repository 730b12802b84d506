// Cost of one save-file getter (open, read, decode, close) and one setter
// (read, write a temporary file, flush it to disk, rename, flush the
// directory). Targets: getter < 30 us, setter < 300 us.
//
// "Disk" runs in the working directory, so the two flushes reach the real
// device; "Memory" runs in /dev/shm, where flushing costs nothing, and shows
// what the game's own code costs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "platform/engine.h"
#include "state/GameController.h"
#include "state/TruckGameDataCodec.h"

using namespace ov;

namespace {

// An engine over a fresh data directory with a live GameController and a
// filled ten-truck table, removed again afterwards.
class SaveFixture {
 public:
  explicit SaveFixture(const std::filesystem::path& base) {
    std::random_device rd;
    dir_ = base / ("state-bench-" + std::to_string(rd()));
    EngineOptions options;
    options.dataDir = dir_.string();
    engine_ = std::make_unique<Engine>(options);
    controller_ = &GameController::Instance();
    controller_->PopulateTrucksData(10, std::vector<bool>(10, true));
  }
  ~SaveFixture() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  GameController& controller() { return *controller_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<Engine> engine_;
  GameController* controller_ = nullptr;
};

std::filesystem::path onDisk() { return std::filesystem::current_path(); }
std::filesystem::path inMemory() { return "/dev/shm"; }

void GetTotalCash(benchmark::State& state, std::filesystem::path (*base)()) {
  SaveFixture fixture(base());
  for (auto _ : state) benchmark::DoNotOptimize(fixture.controller().GetTotalCash());
  state.SetLabel("target < 30 us");
}
BENCHMARK_CAPTURE(GetTotalCash, Disk, onDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GetTotalCash, Memory, inMemory)->Unit(benchmark::kMicrosecond);

void SetTotalCash(benchmark::State& state, std::filesystem::path (*base)()) {
  SaveFixture fixture(base());
  int32_t gold = 0;
  for (auto _ : state) fixture.controller().SetTotalCash(++gold);
  state.SetLabel("target < 300 us");
}
BENCHMARK_CAPTURE(SetTotalCash, Disk, onDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(SetTotalCash, Memory, inMemory)->Unit(benchmark::kMicrosecond)->UseRealTime();

void DecodeRecordOnly(benchmark::State& state) {
  TruckGameData data{500, true, 10, 3, std::vector<bool>(10, true)};
  std::string bytes = encodeTruckGameData(data);
  for (auto _ : state) benchmark::DoNotOptimize(decodeTruckGameData(bytes));
}
BENCHMARK(DecodeRecordOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
