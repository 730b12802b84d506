// Every registered scene drawn in a real window at three sizes: no interface
// element is cut off by the window's edge, no text is smaller than 16 px at
// 720p, and every text stands out from what is drawn behind it by a contrast
// of at least 4.5:1, measured on the pixels of the frame. Scenes whose
// screens open only on the player's clicks (the home scene, the run's panels)
// are measured on each of those screens too. The driving scenes (the run, the
// tutorial, the test yard and free driving) are measured once their start-up
// has put the heads-up display on screen, and their text is never under 16 px
// at any of the sizes: a driver reads it at a glance.
//
// OV_SCREENS_DIR=dir keeps the pictures (docs/screens/ holds the 1280x720 set).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "app/renderer.h"
#include "app/screenshot.h"
#include "app/window.h"
#include "content/content.h"
#include "content/kit/ui_style.h"
#include "devscenes/devscenes.h"
#include "home/GamePlayUIController.h"
#include "run/PlayController.h"
#include "tutorial/TruckTutorialWalkThrough.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "support/harness.h"
#include "support/window.h"

using namespace ov;
using namespace ov::app;
using namespace ov::testing;

namespace {

constexpr double kSettleSeconds = 2.5;  // long enough for screens to slide and fade in


// Screens a scene shows only after the player acts, opened one after the
// other from where the scene settles and measured like its first frame.
struct View {
  const char* name;
  std::function<void(Engine&)> open;
};

GamePlayUIController& home(Engine& e) { return *e.findObjectOfType<GamePlayUIController>(true); }
PlayController& run(Engine& e) { return *e.findObjectOfType<PlayController>(true); }

const std::map<std::string, std::vector<View>>& laterViews() {
  static const std::map<std::string, std::vector<View>> views = {
      {"GamePlay",
       {{"main", [](Engine& e) { home(e).SkipIntro(); }},
        {"garage", [](Engine& e) { home(e).OnGarageClick(); }},
        {"garage-browse", [](Engine& e) { home(e).TOnChangeTruckClick(); }},
        {"settings",
         [](Engine& e) {
           home(e).BackFrom("Truck");  // browsing back to the garage's first view
           home(e).BackFrom("Truck");  // and out of the garage
           home(e).OnSettingsClick();
         }},
        {"settings-controls", [](Engine& e) { home(e).OpenSettingSec("Control"); }},
        {"settings-sound", [](Engine& e) { home(e).OpenSettingSec("Sound"); }},
        {"settings-privacy", [](Engine& e) { home(e).OpenSettingSec("Privacy"); }},
        {"settings-about", [](Engine& e) { home(e).OpenSettingSec("AboutUs"); }},
        {"settings-reset", [](Engine& e) { home(e).OpenSettingSec("Reset"); }},
        {"feedback",
         [](Engine& e) {
           home(e).BackFrom("Settings");
           home(e).OnFeedbackClick();
         }},
        {"trailer",
         [](Engine& e) {
           home(e).BackFrom("Feedback");
           home(e).OnNextClick();
         }},
        {"start",
         [](Engine& e) {
           home(e).SelectTrailerAndGo();
           home(e).SelectLocation("Harbour");
         }},
        {"destination",
         [](Engine& e) {
           home(e).LocationSelected();
           home(e).SelectDestination("Oilfield");
         }}}},
      // The run's panels, in the order a job brings them up.
      {"PlayMode",
       {{"cargo", [](Engine& e) { run(e).OnBtnClick("JobCargoSelectionPanel"); }},
        {"mode",
         [](Engine& e) {
           run(e).SelectJobCargo(0);
           run(e).OnBtnClick("LetsPlay");
         }},
        {"pause",
         [](Engine& e) {
           run(e).OnBtnClick("EasyMode");
           run(e).OnBtnClick("OnPause");
         }},
        {"pause-controls", [](Engine& e) { run(e).OnBtnClick("Control"); }},
        // Back on the road with the wheel on the right, both mirrors and the
        // speed-limit selector up: everything the display can show at once.
        {"right-hand-wheel",
         [](Engine& e) {
           run(e).ChangeControlSide(+1);
           run(e).SetVehicleControl("Steering");
           run(e).OnBtnClick("OnResume");
           for (int press = 0; press < 3; ++press) run(e).OnBtnClick("SideMirrors");
           run(e).OnBtnClick("SpeedChangeHolder");
         }},
        // An empty tank opens the fuel pop-up; a refill answers with its message.
        {"weather", [](Engine& e) { run(e).WeatherPopUpF(); }},
        {"fuel",
         [](Engine& e) {
           run(e).WeatherPopUp->setActive(false);  // as its close button does
           VehicleSystem::of(e).activePlayerVehicle()->fuelTank = 0;
         }},
        {"fuel-refilled", [](Engine& e) { run(e).OnBtnClick("RefillFuelTank"); }},
        {"game-over",
         [](Engine& e) {
           run(e).startSequence("OnGameOver", run(e).OnGameOver());
           e.advanceSeconds(3, 1.0f / 60);  // its loading panel comes and goes
         }},
        {"game-over-modes", [](Engine& e) { run(e).OnBtnClick("ModeSelectionPanel"); }}}},
      // Free driving's display with the wheel, then the tilt hint, in place of the arrows.
      {"FreeDrive",
       {{"wheel", [](Engine& e) { VehicleSystem::of(e).mobileController = MobileController::SteeringWheel; }},
        {"tilt", [](Engine& e) { VehicleSystem::of(e).mobileController = MobileController::Gyro; }}}},
      // The display without the instructions over it, as the walk-through leaves it.
      {"PlayTutorial",
       {{"done",
         [](Engine& e) {
           auto& walk = *e.findObjectOfType<TruckTutorialWalkThrough>(true);
           while (walk.CurrentInstruction < static_cast<int>(walk.Instructions.size())) walk.SetInstruction();
         }}}},
  };
  return views;
}

// A text under an opaque element drawn after it (a panel over the screen,
// the tutorial's overlay) is not on view and is not measured.
bool hidden(const std::vector<UiDrawItem>& items, size_t index) {
  Vec2 c = items[index].rect.center();
  for (size_t j = index + 1; j < items.size(); ++j)
    if (items[j].image && items[j].color.a >= 0.5f && items[j].rect.contains(c)) return true;
  return false;
}

// A text's ink as it reaches the window: its colour under every translucent
// image drawn over its middle (an overlay that only dims, such as the
// tutorial's).
Color seenInk(const std::vector<UiDrawItem>& items, size_t index) {
  Color ink = items[index].color;
  Vec2 c = items[index].rect.center();
  for (size_t j = index + 1; j < items.size(); ++j) {
    const UiDrawItem& over = items[j];
    if (!over.image || over.color.a <= 0 || over.color.a >= 0.5f || !over.rect.contains(c)) continue;
    const float a = over.color.a;
    ink = {ink.r * (1 - a) + over.color.r * a, ink.g * (1 - a) + over.color.g * a, ink.b * (1 - a) + over.color.b * a,
           ink.a};
  }
  return ink;
}

// The driving scenes are held to the type floor at every window size and to
// a display without overlaps; the run and the tutorial are measured once
// their loading panel has made way for the heads-up display.
bool drivingScene(const std::string& scene) {
  return scene == "PlayMode" || scene == "PlayTutorial" || scene == "Yard" || scene == "FreeDrive";
}
bool loadsIntoTheDisplay(const std::string& scene) { return scene == "PlayMode" || scene == "PlayTutorial"; }

void waitForTheDisplay(Harness& h) {
  auto shown = [&](const char* path) {
    SceneObject* o = h.find(path);
    return o && o->activeInHierarchy();
  };
  for (double waited = 0; waited < 15 && (shown("HUD/LoadingPanel") || !shown("HUD/PlayPanel")); waited += 0.1)
    h.seconds(0.1);
  ASSERT_FALSE(shown("HUD/LoadingPanel")) << "the loading panel is still up";
  ASSERT_TRUE(shown("HUD/PlayPanel")) << "the play panel never came up";
}

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1280, 720}, {800, 600}, {1920, 1080}};

Color pixel(const PixelImage& img, int x, int y) {
  const uint8_t* p = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

float distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

// The contrast of a text against its backing, from the pixels of its box:
// glyph pixels are those drawn in (nearly) the text's colour; the backing is
// what is clearly not the glyphs. Reports the median and the tenth
// percentile of the backing's contrast with the text colour.
struct Measured {
  int glyphPixels = 0;
  int backingPixels = 0;
  float median = 0;
  float low = 0;
};

Measured measureText(const PixelImage& img, const Rect& box, Color ink) {
  Measured m;
  std::vector<float> ratios;
  int x0 = std::max(0, static_cast<int>(box.x)), x1 = std::min(img.width, static_cast<int>(box.xMax()));
  int y0 = std::max(0, static_cast<int>(box.y)), y1 = std::min(img.height, static_cast<int>(box.yMax()));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Color p = pixel(img, x, y);
      float d = distance(p, ink);
      if (d < 0.16f) ++m.glyphPixels;
      else if (d > 0.45f) ratios.push_back(content::ui::contrastRatio(p, ink));
    }
  m.backingPixels = static_cast<int>(ratios.size());
  if (ratios.empty()) return m;
  std::sort(ratios.begin(), ratios.end());
  m.median = ratios[ratios.size() / 2];
  m.low = ratios[ratios.size() / 10];
  return m;
}

std::string describe(const UiDrawItem& item) {
  std::string path = item.graphic->object().name();
  for (Transform* t = item.graphic->transform().parent(); t; t = t->parent()) path = t->object().name() + "/" + path;
  return path;
}

// On a driving display no two buttons and no two texts that are on view
// overlap (a button's own label is inside the button, not beside it).
void expectNoOverlaps(const std::vector<UiDrawItem>& items, const Rect& frame) {
  constexpr float kSlack = 2;  // pixels: edges that touch are not an overlap
  std::vector<size_t> pieces;
  for (size_t i = 0; i < items.size(); ++i) {
    const UiDrawItem& item = items[i];
    bool button = item.image && item.graphic->get<Button>();
    bool text = item.text && !item.text->text.empty();
    const Rect& r = item.rect;
    bool onScreen = r.xMax() > 0 && r.yMax() > 0 && r.x < frame.width && r.y < frame.height;
    if ((button || text) && item.color.a >= 0.05f && onScreen && !hidden(items, i)) pieces.push_back(i);
  }
  for (size_t a = 0; a < pieces.size(); ++a)
    for (size_t b = a + 1; b < pieces.size(); ++b) {
      const UiDrawItem& p = items[pieces[a]];
      const UiDrawItem& q = items[pieces[b]];
      if (!p.text != !q.text) continue;
      const Transform& pt = p.graphic->transform();
      const Transform& qt = q.graphic->transform();
      if (pt.isChildOf(&qt) || qt.isChildOf(&pt)) continue;
      float w = std::min(p.rect.xMax(), q.rect.xMax()) - std::max(p.rect.x, q.rect.x);
      float h = std::min(p.rect.yMax(), q.rect.yMax()) - std::max(p.rect.y, q.rect.y);
      EXPECT_FALSE(w > kSlack && h > kSlack) << describe(p) << " overlaps " << describe(q);
    }
}

class SceneScreens : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneScreens, NothingIsCutOffAndEveryTextIsLargeAndClearEnough) {
  REQUIRE_DISPLAY();
  const std::string scene = GetParam();
  const char* keep = std::getenv("OV_SCREENS_DIR");
  for (Size size : kSizes) {
    SCOPED_TRACE(scene + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
    Harness h;
    Engine& e = h.engine();
    content::registerContent(e);
    devscenes::registerDeveloperScenes(e);
    UiSystem& ui = UiSystem::of(e);
    ui.setScreenSize({static_cast<float>(size.width), static_cast<float>(size.height)});
    std::string error;
    auto window = GlWindow::open(size.width, size.height, true, error);
    ASSERT_TRUE(window) << error;
    Renderer renderer(e, *window);
    e.loadSceneNow(scene);
    if (loadsIntoTheDisplay(scene)) waitForTheDisplay(h);
    h.seconds(kSettleSeconds);
    int dw = 0, dh = 0;
    window->drawableSize(dw, dh);
    ASSERT_EQ(dw, size.width) << "the window came up at " << dw << "x" << dh;
    const auto views = laterViews().find(scene);
    std::vector<View> shown{{"", {}}};
    if (views != laterViews().end()) shown.insert(shown.end(), views->second.begin(), views->second.end());
    for (const View& view : shown) {
      if (view.open) {
        view.open(e);
        h.seconds(kSettleSeconds);
      }
      const std::string where = view.name[0] ? std::string(" (") + view.name + ")" : std::string();
      SCOPED_TRACE(where);
      renderer.drawFrame();
      PixelImage img = readWindowPixels(dw, dh);
      std::string picture = scene + (view.name[0] ? std::string("-") + view.name : std::string());
      if (keep && size.width == 1280) writePng(std::string(keep) + "/" + picture + ".png", img);
      else if (keep) writePng(std::string(keep) + "/" + picture + "-" + std::to_string(size.width) + ".png", img);

      const Rect frame{0, 0, static_cast<float>(dw), static_cast<float>(dh)};
      auto finding = [&](bool ok, const std::string& what) {
        if (!ok) ADD_FAILURE() << what;
      };
      const std::vector<UiDrawItem> items = ui.drawList();
      for (size_t index = 0; index < items.size(); ++index) {
        const UiDrawItem& item = items[index];
        if (item.color.a < 0.05f && item.effects.empty()) continue;
        const Rect& r = item.rect;
        bool covers = r.x <= 0.5f && r.y <= 0.5f && r.xMax() >= frame.width - 0.5f && r.yMax() >= frame.height - 0.5f;
        bool inside = r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= frame.width + 0.5f && r.yMax() <= frame.height + 0.5f;
        bool outside = r.xMax() <= 0 || r.yMax() <= 0 || r.x >= frame.width || r.y >= frame.height;
        EXPECT_TRUE(covers || inside || outside)
            << describe(item) << " is cut off by the window's edge: " << r.x << "," << r.y << " " << r.width << "x"
            << r.height;
        if (!item.text || item.text->text.empty() || item.color.a < 0.9f || outside) continue;
        const std::string name = describe(item) + " ('" + item.text->text + "')";
        const float px = item.text->fontSize * item.unitScale;
        const bool covered = hidden(items, index);
        // A driving display's text dimmed by an overlay is still read.
        if (drivingScene(scene))
          finding(px >= 16.0f - 1e-3f, name + " is " + std::to_string(px) + " px");
        else if (size.width == 1280 && !covered)
          finding(px >= 16.0f - 1e-3f, name + " is " + std::to_string(px) + " px at 720p");
        if (covered) continue;
        Measured m = measureText(img, r, seenInk(items, index));
        if (m.glyphPixels < 4) {
          finding(false, name + " is not visible on the frame");
          continue;
        }
        finding(m.median >= content::ui::kMinContrast,
                name + " has a contrast of " + std::to_string(m.median) + " against its backing");
        finding(m.low >= 3.0f, name + " has patches of low contrast (" + std::to_string(m.low) + ") behind it");
      }
      if (drivingScene(scene)) expectNoOverlaps(items, frame);
    }
  }
}

std::vector<std::string> registeredScenes() {
  Engine e;
  content::registerContent(e);
  devscenes::registerDeveloperScenes(e);
  return e.sceneNames();
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneScreens, ::testing::ValuesIn(registeredScenes()),
                         [](const auto& test) { return test.param; });

}  // namespace
