// Free driving in a real window (under Xvfb in `make test`): a frame from a
// starting point of every depot and from the road by day, at night and in
// fog. Every depot is a different place and the three roads differ.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/screenshot.h"
#include "content/tables/tables.h"
#include "support/harness.h"
#include "support/run_program.h"
#include "support/window.h"

using namespace ov;
using namespace ov::app;
using namespace ov::testing;

namespace {

// The world between the display's corners (no buttons or gauges).
struct Region {
  int x0 = 150, y0 = 100, x1 = 1000, y1 = 560;
};

// Returns the average gap per colour channel on the 0 to 255 scale, taken over the region only.
// Both images are indexed with the width of a, so they must be equally wide and cover the region;
// the test asserts a width of 1280 before comparing.
double meanDifference(const PixelImage& a, const PixelImage& b, Region r = {}) {
  double sum = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x)
      for (int c = 0; c < 3; ++c) {
        size_t i = (static_cast<size_t>(y) * a.width + x) * 3 + c;
        sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
      }
  return sum / ((r.x1 - r.x0) * (r.y1 - r.y0) * 3.0);
}

struct Stats {
  double mean = 0, spread = 0;
};

// The spread is the standard deviation of the grey values, from the mean of the squares minus the
// square of the mean. Half the pixels at 50 and half at 150 give a mean of 100 and 12500 - 10000 =
// 2500, so a spread of 50. On an evenly coloured region rounding can push that difference just
// below zero, which the clamp keeps away from the square root.
Stats brightness(const PixelImage& img, Region r = {}) {
  double sum = 0, sq = 0;
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x, ++n) {
      const uint8_t* p = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
      double v = (p[0] + p[1] + p[2]) / 3.0;
      sum += v;
      sq += v * v;
    }
  double mean = sum / n;
  return {mean, std::sqrt(std::max(0.0, sq / n - mean * mean))};
}

TEST(WorldContentWindow, EveryDepotAndTheRoadByDayNightAndFog) {
  if (!displayAvailable()) {
    const char* ci = std::getenv("CI");
    // With CI set to "true" a missing display is a failure, so the test cannot drop out there
    // unnoticed; elsewhere it is skipped.
    if (ci && std::string(ci) == "true") FAIL() << "no display can be opened";
    GTEST_SKIP() << "no display can be opened";
  }
  TempDir dir;
  std::ofstream script(dir.file("play.txt"));
  // Script time in seconds. Each depot takes 0.9: the first is clicked at 0.1 and shot at 0.7, the
  // second clicked at 1.0 and shot at 1.6.
  double t = 0;
  std::vector<std::string> depots;
  for (const auto& l : content::worldTable().locations) {
    script << t + 0.1 << " click Go " << l.name << "\n" << t + 0.7 << " screenshot " << dir.file(l.name + ".png") << "\n";
    depots.push_back(l.name);
    t += 0.9;
  }
  script << t << " click Go Road\n" << t + 1.0 << " screenshot " << dir.file("day.png") << "\n";
  t += 1.2;
  for (int i = 0; i < 3; ++i) script << t + 0.1 * i << " click NextTimeOfDay\n";  // Noon, Sunset, Night
  script << t + 1.0 << " screenshot " << dir.file("night.png") << "\n";
  t += 1.2;
  // Brings the time back to noon, so that the fog picture differs from the day picture by weather
  // and not by hour.
  for (int i = 0; i < 2; ++i) script << t + 0.1 * i << " click NextTimeOfDay\n";  // Sunrise, Noon
  for (int i = 0; i < 4; ++i) script << t + 0.3 + 0.1 * i << " click NextWeather\n";  // ... Foggy
  script << t + 3.0 << " screenshot " << dir.file("fog.png") << "\n" << t + 3.2 << " quit\n";
  // Closing flushes the script to disk before the game is started to read it.
  script.close();
  ProgramResult r = runGame({"--scene", "FreeDrive", "--size", "1280x720", "--data-dir", dir.file("data"), "--script",
                             dir.file("play.txt"), "--seconds", "120"},
                            dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;

  std::vector<PixelImage> shots;
  for (const std::string& name : depots) {
    shots.push_back(loadPng(dir.file(name + ".png")));
    ASSERT_EQ(shots.back().width, 1280) << name;
  }
  // Compares each pair of depots once; a mean gap of 3 of 255 levels is enough to count as a
  // different place.
  for (size_t a = 0; a < shots.size(); ++a)
    for (size_t b = a + 1; b < shots.size(); ++b)
      EXPECT_GT(meanDifference(shots[a], shots[b]), 3.0) << depots[a] << " looks like " << depots[b];

  PixelImage day = loadPng(dir.file("day.png")), night = loadPng(dir.file("night.png")), fog = loadPng(dir.file("fog.png"));
  ASSERT_EQ(day.width, 1280);
  ASSERT_EQ(night.width, 1280);
  ASSERT_EQ(fog.width, 1280);
  Stats d = brightness(day), n = brightness(night), f = brightness(fog);
  EXPECT_LT(n.mean, d.mean * 0.5) << "night is dark";
  Region horizon{150, 230, 1000, 330};  // the far road and fields
  // Fog pulls far colours together, so the spread in this band must fall by more than a fifth.
  EXPECT_LT(brightness(fog, horizon).spread, brightness(day, horizon).spread * 0.8) << "fog takes the far contrast";
  EXPECT_GT(meanDifference(day, fog), 5.0);
  (void)f;
}

}  // namespace
