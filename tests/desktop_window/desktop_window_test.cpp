// The desktop loop in a real window (under Xvfb in `make test`): Escape and
// a lost focus reach the buttons through the window's own events, a scripted
// pointer press holds until its release line, F11 switches to fullscreen, and
// the window's size and fullscreen choice are kept for the next start.
// OV_RUN_ALONE: focus changes of other windows on the shared display would
// click the pause button too.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <fstream>
#include <functional>
#include <map>

#include "app/desktop_settings.h"
#include "app/runtime.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "support/harness.h"
#include "support/window.h"

using namespace ov;
using namespace ov::app;
using namespace ov::testing;

namespace {

// Runs scheduled actions at given frames (events pushed into SDL's queue
// arrive at the window's next poll, as a real key or focus change would).
class FrameProbe : public Component {
 public:
  std::map<long, std::function<void()>> at;
  std::function<void()> everyFrame;
  void onFrame() override {
    if (everyFrame) everyFrame();
    if (auto it = at.find(engine().time().frameCount); it != at.end()) it->second();
  }
};

void pushKey(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  SDL_PushEvent(&e);
}

// Marks the focus changes this test makes: other tests' windows on the same
// display take and give the focus too, and those are filtered out.
constexpr Sint32 kPushedByTest = 0x0E5C;

int dropOtherFocusChanges(void*, SDL_Event* e) {
  if (e->type != SDL_WINDOWEVENT) return 1;
  bool focus = e->window.event == SDL_WINDOWEVENT_FOCUS_LOST || e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
  return !focus || e->window.data1 == kPushedByTest;
}

void pushWindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = kPushedByTest;
  e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  SDL_PushEvent(&e);
}

class DesktopWindow : public ::testing::Test {
 protected:
  void SetUp() override { REQUIRE_DISPLAY(); }
  TempDir dir;
  EngineOptions engineOptions() {
    EngineOptions o;
    o.dataDir = dir.file("data");
    return o;
  }
  Options options(double seconds) {
    Options o;
    o.dataDir = dir.file("data");
    o.seconds = seconds;
    return o;
  }
  // A scene with one big button that counts its clicks.
  static void buildButtonScene(Engine& e, int& clicks, const std::string& key, bool onFocusLoss) {
    SceneObject& canvas = createCanvas(e, "Canvas");
    SceneObject& b = createElement(e, "Pause", canvas, {0.5f, 0.5f}, {0, 0}, {800, 600});
    addImage(b, Color::white());
    b.add<Button>().onClick.add([&clicks] { ++clicks; });
    b.addWith<KeyShortcut>([&](KeyShortcut& k) {
      k.key = key;
      k.onFocusLoss = onFocusLoss;
      k.hint = "Esc";
    });
  }
};

TEST_F(DesktopWindow, EscapeAndALostFocusClickThePauseButton) {
  Engine e(engineOptions());
  int clicks = 0;
  buildButtonScene(e, clicks, "Escape", true);
  struct Unfilter {
    ~Unfilter() { SDL_SetEventFilter(nullptr, nullptr); }
  } unfilter;
  auto& probe = e.createObject("Probe").add<FrameProbe>();
  // Set once the window's event loop runs (starting it clears filters); a
  // real focus change before that is counted out with `before`.
  int before = 0;
  probe.at[1] = [] {
    SDL_SetEventFilter(dropOtherFocusChanges, nullptr);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // whatever the display did before
  };
  probe.at[4] = [&] { before = clicks; };
  probe.at[5] = [] { pushKey(SDLK_ESCAPE, true); };
  probe.at[7] = [] { pushKey(SDLK_ESCAPE, false); };
  probe.at[10] = [&] {
    EXPECT_EQ(clicks - before, 1) << "Escape did not click";
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  };
  probe.at[14] = [&] {
    EXPECT_EQ(clicks - before, 2) << "losing the focus did not click";
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  };
  probe.at[16] = [&] { e.quit(); };
  EXPECT_EQ(runWindow(e, options(20)), kExitOk);
  EXPECT_EQ(clicks - before, 2);
  EXPECT_TRUE(e.input().focused());
}

TEST_F(DesktopWindow, AScriptedPointerPressHoldsUntilItsReleaseLine) {
  Engine e(engineOptions());
  int clicks = 0;
  buildButtonScene(e, clicks, "", false);
  Button* button = e.find("Canvas/Pause")->get<Button>();
  int heldFrames = 0;
  auto& probe = e.createObject("Probe").add<FrameProbe>();
  probe.everyFrame = [&] { heldFrames += button->pressed(); };
  std::string script = dir.file("hold.txt");
  std::ofstream(script) << "0.2 pointer 640 360 down\n0.7 pointer 640 360 up\n0.9 quit\n";
  Options o = options(10);
  o.script = script;
  o.width = 1280;
  o.height = 720;
  o.sizeGiven = true;
  EXPECT_EQ(runWindow(e, o), kExitOk);
  EXPECT_GT(heldFrames, 10) << "the press let go before its release line";
  EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopWindow, F11GoesFullscreenAndTheWindowIsKeptForTheNextStart) {
  std::string settingsPath = desktopSettingsPath(dir.file("data"));
  files::ensureDirectory(dir.file("data"));
  saveDesktopSettings(settingsPath, DesktopSettings{900, 500, false, true}, nullptr);
  // Runs the window, pressing F11 at each of `presses` frames; the screen
  // size seen at frame 3 (before any press) is the size the run opened with,
  // the one at the last frame goes to `last`.
  Vec2 last{};
  auto run = [&](std::vector<long> presses, long quitAt) {
    Engine e(engineOptions());
    auto& probe = e.createObject("Probe").add<FrameProbe>();
    Vec2 opened{};
    probe.at[3] = [&] { opened = UiSystem::of(e).screenSize(); };
    probe.at[quitAt - 1] = [&] { last = UiSystem::of(e).screenSize(); };
    for (long at : presses) {
      auto earlier = probe.at[at];
      probe.at[at] = [earlier] {
        if (earlier) earlier();
        pushKey(SDLK_F11, true);
      };
      probe.at[at + 1] = [] { pushKey(SDLK_F11, false); };
    }
    probe.at[quitAt] = [&] { e.quit(); };
    EXPECT_EQ(runWindow(e, options(20)), kExitOk);
    return opened;
  };
  Vec2 opened = run({3}, 12);
  EXPECT_EQ(opened.x, 900);  // the kept size, not the default
  EXPECT_EQ(opened.y, 500);
  DesktopSettings kept = loadDesktopSettings(settingsPath, nullptr);
  EXPECT_TRUE(kept.fullscreen);
  EXPECT_EQ(kept.width, 900) << "fullscreen must not overwrite the windowed size";
  EXPECT_EQ(kept.height, 500);

  // Out of it at the next start: the window size from before is kept.
  run({6}, 20);
  kept = loadDesktopSettings(settingsPath, nullptr);
  EXPECT_FALSE(kept.fullscreen);
  EXPECT_EQ(kept.width, 900) << "leaving fullscreen kept the fullscreen size";
  EXPECT_EQ(kept.height, 500);
  opened = run({}, 6);
  EXPECT_EQ(opened.x, 900) << "the next start opened at the fullscreen size";
  EXPECT_EQ(opened.y, 500);

  // In and out within one run: the window is back at its size.
  run({4, 14}, 28);
  EXPECT_EQ(last.x, 900);
  EXPECT_EQ(last.y, 500);
  kept = loadDesktopSettings(settingsPath, nullptr);
  EXPECT_FALSE(kept.fullscreen);
  EXPECT_EQ(kept.width, 900);
  EXPECT_EQ(kept.height, 500);
}

}  // namespace
