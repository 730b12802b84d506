// Every ordered pair of the world's locations driven as a job on a flat
// ground: a random starting point of the depot, the trailer at its marker,
// the cargo zone, the coupling and the road route to the finish zone. The
// world's hills are not here (the run's scene has them); the roads' bends,
// junctions and depots are. Seeded and printed: by default six pairs chosen
// by the day's seed (so every day drives others), OV_AUTOPILOT_PAIRS=N or
// "all" drives N pairs or every pair, OV_AUTOPILOT_SEED repeats a run. The
// tests are named by slot, so the list is the same whatever the seed picks.
#include <chrono>
#include <cstdlib>
#include <random>

#include "autopilot/JobDriver.h"
#include "autopilot_fixture.h"
#include "content/autopilot_sites.h"
#include "content/tables.h"

using namespace ov;
using ov::autopilot::JobDriver;

namespace {

struct Pair {
  std::string from, to;
};

uint32_t baseSeed() {
  static const uint32_t seed = [] {
    const char* s = std::getenv("OV_AUTOPILOT_SEED");
    if (s && *s) return uint32_t(std::strtoul(s, nullptr, 10));
    auto days = std::chrono::duration_cast<std::chrono::hours>(std::chrono::system_clock::now().time_since_epoch());
    return uint32_t(days.count() / 24);
  }();
  return seed;
}

std::vector<Pair> pairs() {
  std::vector<Pair> out;
  const auto& world = content::worldTable();
  for (auto& a : world.locations)
    for (auto& b : world.locations)
      if (a.name != b.name) out.push_back({a.name, b.name});
  std::mt19937 pick(baseSeed());
  std::shuffle(out.begin(), out.end(), pick);
  const char* n = std::getenv("OV_AUTOPILOT_PAIRS");
  size_t count = !n || !*n ? 6 : std::string(n) == "all" ? out.size() : size_t(std::max(1, std::atoi(n)));
  out.resize(std::min(out.size(), count));
  return out;
}

class WorldRoutesTest : public ov::testing::AutopilotFixture, public ::testing::WithParamInterface<Pair> {};

class NoPanels : public autopilot::JobPanels {
 public:
  bool answer(Engine&) override { return true; }
  bool started() const override { return true; }
};

TEST_P(WorldRoutesTest, DrivesTheJobByRoad) {
  const Pair& pair = GetParam();
  const auto& world = content::worldTable();
  const content::LocationSpec& from = *world.location(pair.from);
  std::mt19937 rng(baseSeed() ^ uint32_t(std::hash<std::string>{}(pair.from + ">" + pair.to)));
  size_t startIndex = std::uniform_int_distribution<size_t>(0, from.startingPoints.size() - 1)(rng);

  buildWithPilot(true);
  // Tiles: the wheels' rays lose precision on one box of several kilometres.
  for (int x = -4; x < 4; ++x)
    for (int z = -4; z < 4; ++z) {
      auto& tile = e().createObject("World Ground");
      tile.transform().setPosition({float(x) * 1000 + 500, -0.5f, float(z) * 1000 + 500});
      tile.addWith<BoxCollider>([](BoxCollider& b) { b.size = {1000, 1, 1000}; });
    }
  auto& marker = from.trailerMarker;
  trailer()->transform().setPosition(autopilot::flat(marker.position) + Vec3{0, trailer()->ydiff, 0});
  trailer()->transform().setRotation(Quat::euler(0, marker.yawDegrees, 0));
  const content::Pose& start = from.startingPoints[startIndex];
  placeTruck(autopilot::flat(start.position), start.yawDegrees);

  auto site = content::jobSiteFor(world, pair.from, pair.to);
  ASSERT_TRUE(site);
  auto& driver = pilot->object().add<JobDriver>();
  driver.panels = std::make_unique<NoPanels>();
  driver.start(*site);
  for (int i = 0; i < 200000 && driver.phase() != JobDriver::Phase::Finished &&
                  driver.phase() != JobDriver::Phase::Failed;
       ++i)
    h.frames(1, 0.1f);  // five physics steps a frame
  std::printf("seed %u %s -> %s start %zu: %s in %.0f s of game time %s\n", baseSeed(), pair.from.c_str(),
              pair.to.c_str(), startIndex, driver.phase() == JobDriver::Phase::Finished ? "finished" : "FAILED",
              driver.seconds(), driver.failure().c_str());
  ASSERT_EQ(driver.phase(), JobDriver::Phase::Finished) << driver.failure();
  Vec3 finish = autopilot::flat(world.location(pair.to)->finishZone.position);
  EXPECT_LT(distance(autopilot::flat(truck->transform().position()), finish), 3.0f);
  EXPECT_TRUE(trailer()->IsTrailerAttached);
  EXPECT_EQ(screen->RecklessDeduction, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPair, WorldRoutesTest, ::testing::ValuesIn(pairs()),
                         [](const ::testing::TestParamInfo<Pair>& p) { return "Slot" + std::to_string(p.index); });

}  // namespace
