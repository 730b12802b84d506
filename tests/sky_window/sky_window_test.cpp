// The sky in a real window (needs a display; scripts/run-tests.sh starts
// Xvfb): night is much darker than noon, and fog hides the far tower.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "app/window.h"
#include "content/content.h"
#include "devscenes/developer_scenes.h"
#include "devscenes/devscenes.h"
#include "platform/render.h"
#include "support/harness.h"
#include "support/window.h"
#include "support/run_program.h"

namespace ov {
using namespace ov::testing;

namespace {

using testing::TempDir;

constexpr int kWidth = 640, kHeight = 360;

struct Picture {
  int width = 0, height = 0;
  std::vector<float> luma;  // 0..1, row 0 at the top
  float at(int x, int y) const { return luma[static_cast<size_t>(y) * width + x]; }
  float mean() const {
    double sum = 0;
    for (float v : luma) sum += v;
    return luma.empty() ? 0.0f : static_cast<float>(sum / luma.size());
  }
  // Mean over a small square around a point given in viewport units (0..1 from the bottom left).
  float around(Vec2 viewport, int radius = 3) const {
    const int cx = static_cast<int>(viewport.x * width), cy = static_cast<int>((1 - viewport.y) * height);
    double sum = 0;
    int n = 0;
    for (int y = cy - radius; y <= cy + radius; ++y)
      for (int x = cx - radius; x <= cx + radius; ++x)
        if (x >= 0 && y >= 0 && x < width && y < height) sum += at(x, y), ++n;
    return n ? static_cast<float>(sum / n) : 0.0f;
  }
};

Picture load(const std::string& path) {
  Picture p;
  int channels = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(path.c_str(), &p.width, &p.height, &channels, 3),
                                                           stbi_image_free);
  if (!pixels) return p;
  p.luma.resize(static_cast<size_t>(p.width) * p.height);
  for (size_t i = 0; i < p.luma.size(); ++i) {
    const unsigned char* px = pixels.get() + i * 3;
    p.luma[i] = (0.2126f * px[0] + 0.7152f * px[1] + 0.0722f * px[2]) / 255.0f;
  }
  return p;
}

// Where the far tower and a patch of sky beside it are on screen, from the
// scene itself.
struct TowerView {
  Vec2 tower, skyBeside;
};

TowerView towerView() {
  Engine engine{EngineOptions{}};
  content::registerContent(engine);
  devscenes::registerDeveloperScenes(engine);
  engine.loadSceneNow(content::kSkySceneName);
  Camera* camera = Camera::main(engine);
  SceneObject* tower = engine.find("Far Tower");
  if (!camera || !tower) return {};
  const float aspect = static_cast<float>(kWidth) / kHeight;
  const Vec3 centre = tower->transform().position();
  const Vec3 size = tower->transform().lossyScale();
  const Vec3 face = centre - Vec3{0, 0, size.z / 2};
  const Vec3 t = camera->worldToViewport(face + Vec3{0, size.y * 0.15f, 0}, aspect);
  const Vec3 s = camera->worldToViewport(face + Vec3{size.x * 1.6f, size.y * 0.15f, 0}, aspect);
  return {{t.x, t.y}, {s.x, s.y}};
}

class SkyWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
  }
  // Runs the Sky scene in a window with stored choices and a script.
  void play(const std::string& timeOfDay, const std::string& weather, const std::string& script) {
    {
      EngineOptions o;
      o.dataDir = dir.path();
      Engine seed{o};
      seed.prefs().setString("TimeOfDay", timeOfDay);
      seed.prefs().setString("Weather", weather);
    }
    std::ofstream(dir.file("script.txt")) << script;
    auto r = testing::runGame({"--scene", content::kSkySceneName, "--data-dir", dir.path(), "--size",
                               std::to_string(kWidth) + "x" + std::to_string(kHeight), "--script",
                               dir.file("script.txt"), "--seconds", "30"},
                              dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  TempDir dir;
};

TEST_F(SkyWindowTest, NightIsClearlyDarkerThanNoon) {
  // The set-up applies the stored noon at 2 s; the buttons then move on to
  // sunset and night, each change taking about 1.6 s.
  play("Noon", "Clear",
       "3.0 screenshot " + dir.file("noon.png") + "\n"
       "3.2 click NextTimeOfDay\n"
       "5.2 click NextTimeOfDay\n"
       "7.5 screenshot " + dir.file("night.png") + "\n"
       "7.7 quit\n");
  Picture noon = load(dir.file("noon.png")), night = load(dir.file("night.png"));
  ASSERT_FALSE(noon.luma.empty());
  ASSERT_FALSE(night.luma.empty());
  EXPECT_GT(noon.mean(), 0.3f);
  EXPECT_LT(night.mean(), 0.12f);
  EXPECT_GT(noon.mean(), 3 * night.mean());
}

TEST_F(SkyWindowTest, FogTakesTheContrastOutOfTheFarTower) {
  const TowerView view = towerView();
  ASSERT_GT(view.tower.y, 0.5f);  // on screen, above the horizon line
  ASSERT_LT(view.skyBeside.x, 1.0f);

  play("Noon", "Clear", "3.0 screenshot " + dir.file("clear.png") + "\n3.2 quit\n");
  Picture clear = load(dir.file("clear.png"));
  // The weather blends in over 4 s after the set-up at 2 s.
  play("Noon", "Foggy", "7.0 screenshot " + dir.file("foggy.png") + "\n7.2 quit\n");
  Picture foggy = load(dir.file("foggy.png"));
  ASSERT_FALSE(clear.luma.empty());
  ASSERT_FALSE(foggy.luma.empty());

  const float clearContrast = std::abs(clear.around(view.skyBeside) - clear.around(view.tower));
  const float foggyContrast = std::abs(foggy.around(view.skyBeside) - foggy.around(view.tower));
  EXPECT_GT(clearContrast, 0.2f);
  EXPECT_LT(foggyContrast, clearContrast / 4);
}

}  // namespace
}  // namespace ov
