// The game in a real window (under Xvfb in `make test`): scripted clicks and
// pointer presses change what is drawn, shadows, multisampling and a camera
// drawing into an interface image. Skipped only when no display can be opened.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>
#include <set>

#include "app/gl.h"
#include "app/renderer.h"
#include "app/screenshot.h"
#include "app/window.h"
#include "content/content.h"
#include "devscenes/developer_scenes.h"
#include "devscenes/devscenes.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/harness.h"
#include "support/window.h"
#include "support/run_program.h"

using namespace ov;
using namespace ov::app;
using namespace ov::testing;

namespace {

// Pixels inside a rectangle whose colour differs noticeably between two images.
int differingPixels(const PixelImage& a, const PixelImage& b, const Rect& r) {
  int count = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
      // Pixels are packed three bytes each, row after row, and the index uses the first image's
      // width for both images. They must therefore be the same size, with the rectangle inside
      // them. In a 320-wide image, x = 2, y = 1 starts at byte (320 + 2) * 3 = 966.
      size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
      int d = std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) + std::abs(a.rgb[i + 2] - b.rgb[i + 2]);
      // The three channel differences are summed before the comparison, so a shift of 13 in each
      // channel (39) is ignored and one of 14 (42) counts.
      if (d > 40) ++count;
    }
  return count;
}

// Packs each pixel into one 24-bit key and lets the set drop repeats. The match is exact: colours
// one step apart in a single channel count as two.
size_t distinctColours(const PixelImage& img) {
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 2 < img.rgb.size(); i += 3)
    colours.insert(img.rgb[i] << 16 | img.rgb[i + 1] << 8 | img.rgb[i + 2]);
  return colours.size();
}

// The showcase laid out headless at a window size.
struct ShowcaseLayout {
  Engine engine;
  explicit ShowcaseLayout(Vec2 screen) {
    content::registerContent(engine);
    devscenes::registerDeveloperScenes(engine);
    // Set before the scene loads, so that its first frame is already laid out for this window
    // size.
    UiSystem::of(engine).setScreenSize(screen);
    engine.loadSceneNow(content::kShowcaseSceneName);
    engine.advance(1.0f / 60);
  }
  // Both lookups are dereferenced at once, so the path must name an existing object with a
  // RectTransform.
  Rect rectOf(const std::string& path) { return engine.find(path)->get<RectTransform>()->screenRect(); }
  const std::string& message() { return engine.find("Canvas/Panel/Message")->get<Text>()->text; }
};

TEST(ShowcaseScene, TheButtonChangesTheTextAndTheLockedOneDoesNot) {
  ShowcaseLayout s({1280, 720});
  EXPECT_EQ(s.message(), "Press the button");
  Input& in = s.engine.input();
  Vec2 locked = s.rectOf("Canvas/Panel/LockedButton").center();
  // A click is a press in one frame and a release in a later one. The engine has to advance after
  // each, or the interface would see only the last pointer state.
  in.setPointer(locked, true);
  s.engine.advance(1.0f / 60);
  in.setPointer(locked, false);
  s.engine.advance(1.0f / 60);
  EXPECT_EQ(s.message(), "Press the button");
  EXPECT_FALSE(UiSystem::of(s.engine).clickButton("LockedButton").ok);
  Vec2 change = s.rectOf("Canvas/Panel/ChangeButton").center();
  in.setPointer(change, true);
  s.engine.advance(1.0f / 60);
  in.setPointer(change, false);
  s.engine.advance(1.0f / 60);
  EXPECT_EQ(s.message(), "Button pressed\n1 time");
  // clickButton runs the button's action at once: the counter goes from 1 to 2 with no frame
  // advanced in between.
  EXPECT_TRUE(UiSystem::of(s.engine).clickButton("Canvas/Panel/ChangeButton").ok);
  EXPECT_EQ(s.message(), "Button pressed\n2 times");
}

TEST(WindowPlay, ScriptedClickChangesTheDrawnTextAndTheLockedButtonIgnoresThePointer) {
  REQUIRE_DISPLAY();
  TempDir dir;
  // The game runs as a separate program, so this headless copy supplies the pointer position and
  // the rectangles to compare. Its size must match the --size given below, or they would refer to
  // other places on the screen.
  ShowcaseLayout layout({1280, 720});
  Rect message = layout.rectOf("Canvas/Panel/Message");
  Vec2 locked = layout.rectOf("Canvas/Panel/LockedButton").center();
  // The stream is a temporary: it closes at the end of this statement, which leaves the script
  // complete on disk before the game starts.
  std::ofstream(dir.file("play.txt")) << "0.3 screenshot " << dir.file("before.png") << "\n"
                                      << "0.4 click Canvas/Panel/ChangeButton\n"
                                      << "0.7 screenshot " << dir.file("after.png") << "\n"
                                      << "0.8 pointer " << locked.x << " " << locked.y << " down\n"
                                      << "0.9 pointer " << locked.x << " " << locked.y << " up\n"
                                      << "1.2 screenshot " << dir.file("locked.png") << "\n"
                                      << "1.3 quit\n";
  ProgramResult r = runGame({"--scene", "Showcase", "--size", "1280x720", "--data-dir", dir.file("data"), "--script",
                             dir.file("play.txt"), "--seconds", "60"},
                            dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  PixelImage before = loadPng(dir.file("before.png")), after = loadPng(dir.file("after.png")),
             afterLocked = loadPng(dir.file("locked.png"));
  ASSERT_EQ(before.width, 1280);
  ASSERT_EQ(before.height, 720);
  ASSERT_EQ(after.width, 1280);
  ASSERT_EQ(afterLocked.width, 1280);

  EXPECT_GT(distinctColours(before), 200u) << "the frame is (nearly) one colour";
  int changed = differingPixels(before, after, message);
  EXPECT_GT(changed, 300) << "the message did not change on screen";
  // Only the message's rectangle is compared, so the locked button may look different while
  // pressed without failing the test.
  EXPECT_EQ(differingPixels(after, afterLocked, message), 0) << "the locked button changed the message";
  // Outside the text, the panel did not move.
  Rect title = layout.rectOf("Canvas/Panel/Title");
  EXPECT_EQ(differingPixels(before, after, title), 0);
}

TEST(WindowPlay, AClickOnAnInactiveOrLockedTargetFailsTheWindowedRun) {
  REQUIRE_DISPLAY();
  TempDir dir;
  std::ofstream(dir.file("play.txt")) << "0.2 click LockedButton\n5 quit\n";
  ProgramResult r = runGame({"--scene", "Showcase", "--size", "640x360", "--data-dir", dir.file("data"), "--script",
                             dir.file("play.txt"), "--seconds", "30"},
                            dir.path());
  // A failed click has its own exit code, distinct from the 0 that the scripted run above ends
  // with.
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("'LockedButton' is not interactable"), std::string::npos) << r.err;
}

// In-process: the renderer's quality paths and a camera drawing into an image.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    std::string error;
    window = GlWindow::open(320, 240, true, error);
    ASSERT_TRUE(window) << error;
    UiSystem::of(h.engine());
    renderer = std::make_unique<Renderer>(h.engine(), *window);
    Engine& e = h.engine();
    SceneObject& cam = e.createObject("Camera");
    // From 6 up and 8 back, a view pitched down by 35 degrees meets the ground 6 / tan 35 = 8.6
    // ahead, at about z = 0.6. That keeps the tower at the origin near the middle of the picture.
    cam.transform().setPosition({0, 6, -8});
    cam.transform().setEulerAngles({35, 0, 0});
    cam.add<Camera>();
    SceneObject& sun = e.createObject("Sun");
    sun.transform().setEulerAngles({60, 20, 0});
    sun.add<Light>();
    SceneObject& ground = e.createObject("Ground");
    ground.transform().setLocalScale({40, 1, 40});
    MeshRenderer& g = ground.add<MeshRenderer>();
    g.mesh = MeshKind::Plane;
    g.material().color = Color{0.5f, 0.5f, 0.5f, 1};
    SceneObject& tower = e.createObject("Tower");
    tower.transform().setPosition({0, 2, 0});
    tower.transform().setLocalScale({1.5f, 4, 1.5f});
    tower.add<MeshRenderer>().material().color = Color{0.9f, 0.2f, 0.2f, 1};
    // Fog stays off, so the shadow test compares pictures without it; the variant test switches it
    // on for each draw that needs it.
    RenderEnvironment::of(e).fogEnabled = false;
  }
  void TearDown() override {
    // The renderer was built on the window, so it goes first. GoogleTest also calls TearDown after
    // a skipped SetUp, where both pointers are still null and reset does nothing.
    renderer.reset();
    window.reset();
  }
  // Changed settings and objects get one engine frame before the picture is drawn and read back,
  // so a test only sets what it wants and calls this.
  PixelImage frame() {
    h.frames(1);
    renderer->drawFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    int w = 0, hgt = 0;
    window->drawableSize(w, hgt);
    PixelImage img = readWindowPixels(w, hgt);
    // The number starts again at 0 for each test, because GoogleTest builds a new fixture every
    // time. Run a single test to keep its pictures from being overwritten by the next one's.
    if (const char* dump = std::getenv("OV_DUMP_FRAMES")) writePng(std::string(dump) + "/frame" + std::to_string(dumped++) + ".png", img);
    return img;
  }
  int dumped = 0;
  Harness h;
  std::unique_ptr<GlWindow> window;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(RendererTest, ShadowsAndMultisamplingFollowTheQualitySettings) {
  QualitySettings& q = h.engine().app().quality;
  q.shadows = ShadowMode::Disable;
  PixelImage plain = frame();
  Rect all{0, 0, static_cast<float>(plain.width), static_cast<float>(plain.height)};

  q.shadows = ShadowMode::All;
  q.shadowResolution = ShadowResolution::Medium;
  PixelImage shadowed = frame();
  EXPECT_GT(differingPixels(plain, shadowed, all), 200) << "no shadow was cast";
  q.shadows = ShadowMode::Disable;
  // Turning shadows off again must bring back the first picture, which shows that the difference
  // above came from the shadows and not from time passing.
  EXPECT_EQ(differingPixels(plain, frame(), all), 0);

  q.antiAliasing = 4;
  PixelImage smooth = frame();
  EXPECT_GT(distinctColours(smooth), distinctColours(plain)) << "multisampling left the edges hard";
  // Smoothing may touch only the edges: at 320x240 the limit is 76800 / 20 = 3840 pixels, 5% of
  // the frame.
  EXPECT_LT(differingPixels(plain, smooth, all), plain.width * plain.height / 20);  // same picture otherwise
}

// The lit shader is compiled per shadow mode, fog mode and local lights: each
// setting builds, draws and still shows in the picture.
TEST_F(RendererTest, EachShadowFogAndLightVariantDraws) {
  Engine& e = h.engine();
  QualitySettings& q = e.app().quality;
  RenderEnvironment& env = RenderEnvironment::of(e);
  SceneObject& lamp = e.createObject("Lamp");
  lamp.transform().setPosition({0, 1, -1.5f});
  lamp.addWith<Light>([](Light& l) {
    l.type = LightType::Point;
    l.color = Color{1, 0.2f, 0.1f, 1};
    l.intensity = 3;
    l.range = 5;
  });
  env.fogColor = Color{0, 1, 0, 1};
  // The tower stands 10 from the camera (6 up, 8 back). By the usual formulas, linear fog ending
  // at 12 leaves it about 17% of its own colour, exponential fog at density 0.15 about 22% and the
  // squared kind about 11%, so each mode shows plainly.
  env.fogStart = 0;
  env.fogEnd = 12;
  env.fogDensity = 0.15f;
  q.shadowResolution = ShadowResolution::Low;
  Rect all{0, 0, 320, 240};
  // Sets all four choices on every call, so no draw inherits a setting from the one before.
  auto draw = [&](ShadowMode shadows, bool fog, FogMode mode, bool light) {
    q.shadows = shadows;
    env.fogEnabled = fog;
    env.fogMode = mode;
    lamp.setActive(light);
    return frame();
  };
  for (ShadowMode shadows : {ShadowMode::Disable, ShadowMode::HardOnly, ShadowMode::All}) {
    SCOPED_TRACE("shadow mode " + std::to_string(static_cast<int>(shadows)));
    // The reference is drawn in the same shadow mode as the pictures compared with it, so shadows
    // cannot account for the difference.
    PixelImage plain = draw(shadows, false, FogMode::Linear, false);
    EXPECT_GT(differingPixels(plain, draw(shadows, false, FogMode::Linear, true), all), 100) << "the point light";
    // Every fog mode once, the last two without shadows only.
    auto modes = shadows == ShadowMode::Disable
                     ? std::vector<FogMode>{FogMode::Linear, FogMode::Exponential, FogMode::ExponentialSquared}
                     : std::vector<FogMode>{FogMode::Linear};
    for (FogMode mode : modes)
      EXPECT_GT(differingPixels(plain, draw(shadows, true, mode, true), all), 1000) << "fog " << static_cast<int>(mode);
  }
}

TEST_F(RendererTest, ACameraDrawsIntoTheImageThatShowsItsTexture) {
  Engine& e = h.engine();
  // One texture shared by both ends: the camera draws into it and the image below shows it.
  auto texture = std::make_shared<RenderTexture>(128, 128);
  SceneObject& mapCam = e.createObject("MiniMapCamera");
  mapCam.transform().setPosition({0, 30, 0});
  mapCam.transform().setEulerAngles({90, 0, 0});
  mapCam.addWith<Camera>([&](Camera& c) {
    c.orthographic = true;
    c.orthographicSize = 1;  // only the red tower's top fills it
    c.targetTexture = texture;
  });
  SceneObject& canvas = createCanvas(e, "Canvas");
  // Without scaling, the 80 units of the minimap are 80 pixels of the window, which the pixel
  // index below relies on.
  canvas.get<Canvas>()->scaleWithScreenSize = false;
  SceneObject& map = createElement(e, "MiniMap", canvas);
  auto* rt = map.get<RectTransform>();
  // Anchor and pivot both sit at the same corner, so the square fills the last 80 columns and its
  // middle lies 40 in from each edge.
  rt->setAnchor({1, 1});
  rt->pivot = {1, 1};
  rt->sizeDelta = {80, 80};
  map.addWith<Image>([&](Image& i) {
    i.sprite = SpriteKind::Texture;
    i.texture = texture;
  });
  PixelImage img = frame();
  // In a 320-wide frame this is column 280 of row 40: (40 * 320 + 280) * 3 = 39240.
  size_t centre = (static_cast<size_t>(40) * img.width + (img.width - 40)) * 3;  // middle of the minimap
  // The tower's colour is about 229, 51, 51 before lighting. The limits leave room for shading but
  // need red well above the other two, unlike the ground's grey with its equal channels.
  EXPECT_GT(img.rgb[centre], 120) << "red";
  EXPECT_LT(img.rgb[centre + 1], 80);
  EXPECT_LT(img.rgb[centre + 2], 80);
}

}  // namespace
