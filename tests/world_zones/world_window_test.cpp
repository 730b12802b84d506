// The World showcase in a real window (under Xvfb in `make test`): the
// minimap image shows the yard from above, with its route pieces. Skipped
// only when no display can be opened.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>

#include "app/screenshot.h"
#include "app/window.h"
#include "content/content.h"
#include "devscenes/developer_scenes.h"
#include "devscenes/devscenes.h"
#include "platform/ui.h"
#include "support/harness.h"
#include "support/window.h"
#include "support/run_program.h"

using namespace ov;
using namespace ov::app;
using namespace ov::testing;

namespace {

// Pixels of a rectangle that a test picks by colour.
template <class Pick>
int countPixels(const PixelImage& img, const Rect& r, Pick pick) {
  int count = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
      const unsigned char* p = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
      if (pick(p[0], p[1], p[2])) ++count;
    }
  return count;
}

Rect miniMapRect(Vec2 screen) {
  Engine engine;
  content::registerContent(engine);
  devscenes::registerDeveloperScenes(engine);
  UiSystem::of(engine).setScreenSize(screen);
  engine.loadSceneNow(content::kWorldSceneName);
  engine.advance(1.0f / 60);
  return engine.find("Canvas/MiniMapFrame/MiniMapImage")->get<RectTransform>()->screenRect();
}

TEST(WorldWindow, TheMiniMapShowsTheYardFromAbove) {
  REQUIRE_DISPLAY();
  TempDir dir;
  std::ofstream(dir.file("play.txt")) << "4 screenshot " << dir.file("world.png") << "\n"
                                      << "4.5 quit\n";
  ProgramResult run = runGame({"--scene", "World", "--size", "1280x720", "--data-dir", dir.file("data"), "--script",
                             dir.file("play.txt"), "--seconds", "60"},
                            dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PixelImage shot = loadPng(dir.file("world.png"));
  ASSERT_EQ(shot.width, 1280);
  Rect map = miniMapRect({1280, 720});
  ASSERT_GT(map.width, 100);
  float area = map.width * map.height;
  // Seen from straight above: grass, the grey lane and the blue route pieces
  // that only the minimap draws.
  int grass = countPixels(shot, map, [](int r, int g, int b) { return g > r + 30 && g > b + 30; });
  int lane = countPixels(shot, map, [](int r, int g, int b) { return std::abs(r - g) < 12 && std::abs(g - b) < 14 && r > 50 && r < 200; });
  int route = countPixels(shot, map, [](int r, int g, int b) { return b > 180 && g > 120 && r < 90; });
  EXPECT_GT(grass, area * 0.05f);
  EXPECT_GT(lane, area * 0.05f);
  EXPECT_GT(route, 200);
  // The main view does not draw the route.
  Rect left{0, 0, 900, 500};
  EXPECT_LT(countPixels(shot, left, [](int r, int g, int b) { return b > 180 && g > 120 && r < 90; }), 50);
}

}  // namespace
