#include "app/runtime.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <deque>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>

#include "app/audio_device.h"
#include "app/autopilot_wiring.h"
#include "app/desktop_services.h"
#include "app/desktop_settings.h"
#include "app/frame_limiter.h"
#include "app/gamepads.h"
#include "app/redraw_gate.h"
#include "app/renderer.h"
#include "app/screenshot.h"
#include "app/script.h"
#include "app/window.h"
#include "app/window_size.h"
#include "content/content.h"
#include "devscenes/devscenes.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace ov::app {

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
constexpr uint32_t kHeadlessSeed = 1;
// A screenshot line due within this many seconds gets freshly drawn frames.
constexpr double kScreenshotLookahead = 0.25;

// The game's time of a log line: unscaled seconds (the clock of --seconds
// and of scripts) and the frame.
std::string logStamp(const LogEntry& e) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%.3f s, frame %ld", e.time, e.frame);
  return stamp;
}

// The --log file, open for appending; a start-up error naming it when it
// cannot be (so a run never goes on without the log it was asked to keep).
std::shared_ptr<int> openLogFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot open the log file " + printableText(path) + ": " + std::strerror(errno));
  return std::shared_ptr<int>(new int(fd), [](int* f) {
    ::close(*f);
    delete f;
  });
}

void attachLogSinks(Engine& engine, std::shared_ptr<int> logFile) {
  engine.log().addSink([](const LogEntry& e) {
    std::fprintf(stderr, "[%s] %s\n", Log::levelName(e.level), e.text.c_str());
  });
  if (!logFile) return;
  engine.log().addSink([logFile](const LogEntry& e) {
    std::string line = "[" + logStamp(e) + "] [" + std::string(Log::levelName(e.level)) + "] " + e.text + "\n";
    for (size_t written = 0; written < line.size();) {
      ssize_t n = ::write(*logFile, line.data() + written, line.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // a full disk: stderr still has the line
      written += static_cast<size_t>(n);
    }
  });
}

// A headless run repeats itself unless asked otherwise; a window's run
// differs each time, and its seed is logged so it can be played again.
uint32_t runSeed(const Options& options) {
  if (options.seed) return *options.seed;
  return options.headless ? kHeadlessSeed : std::random_device{}();
}

bool timeIsUp(const Engine& engine, const Options& options) {
  // An absent limit gives false. The small slack absorbs rounding: sixty steps of 1/60 may add up
  // to a hair under 1, which would otherwise cost one more frame.
  return options.seconds && engine.time().unscaledTime + 1e-9 >= *options.seconds;
}

// Null for a key without a name here; feedKey then tries letters and digits. Both Enter keys share
// one name, so the game cannot tell them apart.
const char* keyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_SPACE: return "Space";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_RETURN: return "Return";
    case SDLK_KP_ENTER: return "Return";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_F1: return "F1";
    case SDLK_F2: return "F2";
    case SDLK_F3: return "F3";
    case SDLK_F4: return "F4";
    case SDLK_F5: return "F5";
    case SDLK_F6: return "F6";
    case SDLK_F7: return "F7";
    case SDLK_F8: return "F8";
    case SDLK_F9: return "F9";
    case SDLK_F10: return "F10";
    case SDLK_F11: return "F11";
    case SDLK_F12: return "F12";
    default: return nullptr;
  }
}

void feedKey(Engine& engine, const SDL_KeyboardEvent& ev, bool down) {
  if (ev.repeat) return;
  if (const char* name = keyName(ev.keysym.sym)) {
    engine.input().setKey(name, down);
    return;
  }
  SDL_Keycode k = ev.keysym.sym;
  if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) {
    char c = static_cast<char>(k >= SDLK_a && k <= SDLK_z ? k - SDLK_a + 'A' : k);
    engine.input().setKey(std::string(1, c), down);
  }
}

// Sleeps up to the given seconds, or until a window event arrives (left queued).
#if !defined(__EMSCRIPTEN__)
void waitForEvents(double seconds) { SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(seconds * 1000))); }
#endif

}  // namespace

std::unique_ptr<Engine> makeEngine(const Options& options, Start start) {
  EngineOptions eo;
  eo.dataDir = options.dataDir;
  eo.fixedFrameTime = kHeadlessFrameTime;
  eo.seed = runSeed(options);
  // A windowed start on a machine that cannot show a window says so before
  // anything runs (main prints it as one line and exits non-zero).
  if (!options.headless)
    if (std::string problem = displayProblem(); !problem.empty()) throw std::runtime_error(problem);
  std::shared_ptr<int> logFile = options.logFile.empty() ? nullptr : openLogFile(options.logFile);
  auto engine = std::make_unique<Engine>(eo);
  attachLogSinks(*engine, std::move(logFile));
  engine->log().info("random seed: " + std::to_string(eo.seed));
  UiSystem::of(*engine).setScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
  RenderEnvironment::of(*engine);
  // Systems are added before the first frame.
  wireAutopilot(*engine, {options.autopilot, options.autopilotJob - 1, options.autopilotTough});
  content::beginRegistration(*engine);
  devscenes::registerDeveloperScenes(*engine);
  if (!engine->hasScene(firstScene(options))) {
    engine->log().error("scene load failed: '" + firstScene(options) + "' is not a scene of this build");
    return nullptr;
  }
  if (start == Start::Now) startFirstScene(*engine, options);
  return engine;
}

std::string firstScene(const Options& options) {
  return options.scene.empty() ? content::firstSceneName() : options.scene;
}

void startFirstScene(Engine& engine, const Options& options) {
  content::finishRegistration(engine);
  engine.loadSceneNow(firstScene(options));
}

namespace {

// The script of the run, or an empty one; false (logged) when it cannot be used.
bool prepareScript(Engine& engine, const Options& options, bool headless, std::vector<ScriptCommand>& out) {
  // Success with `out` left untouched, so the runner gets an empty list.
  if (options.script.empty()) return true;
  Script script = loadScript(options.script);
  if (!script.error.empty()) {
    engine.log().error(script.error);
    return false;
  }
  // Checked before the first frame, so a script that cannot finish headless fails at once and not
  // halfway through.
  if (headless)
    for (auto& c : script.commands)
      if (c.kind == ScriptCommand::Kind::Screenshot) {
        engine.log().error("script line " + std::to_string(c.line) + ": screenshot " + c.argument +
                           " needs a window, and this run is headless");
        return false;
      }
  out = std::move(script.commands);
  return true;
}

// Mouse presses and releases reach the engine one per frame, so a click
// shorter than a frame is still a press followed by a release. A scripted
// press holds until its scripted release: meanwhile the window's real mouse
// (which Xvfb reports every frame) does not take the pointer back.
class PointerFeed {
 public:
  void moved(Vec2 p) {
    if (!scripted_) position_ = p;
  }
  void button(Vec2 p, bool down) {
    if (scripted_) return;
    position_ = p;
    transitions_.push_back({p, down});
  }
  // Waiting real transitions are thrown away, so none of them lands in the middle of the scripted
  // press. The release clears scripted_ and gives the pointer back to the mouse.
  void scripted(Vec2 p, bool down) {
    scripted_ = down;
    transitions_.clear();
    position_ = p;
    transitions_.push_back({p, down});
  }
  // Call once per frame: each call hands over at most one transition.
  void apply(Input& input) {
    if (!transitions_.empty()) {
      auto [p, down] = transitions_.front();
      transitions_.pop_front();
      held_ = down;
      // While more transitions wait, the pointer stays where this one happened; the last one uses
      // the newest position. A press and release at (10,10) followed by a move to (50,50) in one
      // frame gives down at (10,10), then up at (50,50) on the next.
      input.setPointer(transitions_.empty() ? position_ : p, down);
      return;
    }
    input.setPointer(position_, held_);
  }

 private:
  Vec2 position_{};
  bool held_ = false;
  bool scripted_ = false;
  std::deque<std::pair<Vec2, bool>> transitions_;
};

// F5: the current scene built again from its data, so a layout of data/ui
// tuned on disk shows without a rebuild (a layout error is logged naming the
// file and entry, and the next F5 tries again).
void reloadScene(Engine& engine) {
  const std::string scene = engine.activeScene();
  if (scene.empty()) return;
  engine.log().info("F5: reloading scene " + scene + " from its data");
  engine.loadScene(scene);
}

// The window's size and fullscreen choice: the kept ones unless --size asks.
DesktopSettings startSettings(Engine& engine, const Options& options, const std::string& path) {
  DesktopSettings s = loadDesktopSettings(path, &engine.log());
  if (options.sizeGiven) {
    s.width = options.width;
    s.height = options.height;
    // A requested size means a window of that size, so a kept fullscreen choice is overruled.
    s.fullscreen = false;
  }
  return s;
}

}  // namespace

// Real time plays no part: every pass advances the same step as fast as the machine allows.
int runHeadless(Engine& engine, const Options& options) {
  std::vector<ScriptCommand> commands;
  if (!prepareScript(engine, options, true, commands)) return kExitScript;
  ScriptRunner script(engine, std::move(commands));
  while (!engine.app().quitRequested && !timeIsUp(engine, options)) {
    if (!script.beforeFrame()) {
      engine.log().error(script.error());
      return kExitScript;
    }
    // The script may have asked to quit in beforeFrame; no further frame is run then.
    if (engine.app().quitRequested) break;
    engine.advance(kHeadlessFrameTime);
  }
  return kExitOk;
}

namespace {

// A windowed run, one frame per step(): the desktop calls step() in a loop
// with its frame limiter between frames, the browser once per animation
// frame (it paces the frames itself).
class WindowRun {
 public:
  WindowRun(Engine& engine, const Options& options) : engine_(engine), options_(options) {}
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;
  ~WindowRun() {
    if (hook_) hook_->draw = nullptr;
  }

  // Opens the window and the renderer; kExitOk when the frames can start.
  int start();
  // One frame; false once the run is over (then finish() ends it).
  bool step();
  // Whether the last step drew and showed a new picture.
  bool drew() const { return drew_; }
  FrameLimiter& limiter() { return limiter_; }
  // Keeps the window's settings and closes the sound device.
  int finish();

 private:
  void handleEvent(const SDL_Event& ev);
  Vec2 toPixels(int x, int y) const;
  void setFullscreen(bool on);
  void keepWindowSize();

  Engine& engine_;
  Options options_;
  std::unique_ptr<ScriptRunner> script_;
  std::string settingsPath_;
  DesktopSettings settings_;
  std::optional<WindowedSize> windowed_;  // the size kept while fullscreen
  std::unique_ptr<GlWindow> window_;
  FrameLimiter limiter_ = FrameLimiter::realTime();
  std::unique_ptr<Renderer> renderer_;
  RenderHook* hook_ = nullptr;
  RedrawGate gate_;
  bool drew_ = false;
  PointerFeed pointer_;
  std::unique_ptr<Gamepads> gamepads_;
  // The sound device is opened once the first frame is on screen (it can
  // take a tenth of a second, and the boot screen is shown without it).
  std::unique_ptr<AudioDevice> audioDevice_;
  bool audioTried_ = false, shown_ = false;
  std::chrono::steady_clock::time_point last_;
  int exitCode_ = kExitOk;
};

int WindowRun::start() {
  std::vector<ScriptCommand> commands;
  if (!prepareScript(engine_, options_, false, commands)) return kExitScript;
  script_ = std::make_unique<ScriptRunner>(engine_, std::move(commands));
  settingsPath_ = desktopSettingsPath(options_.dataDir);
  settings_ = startSettings(engine_, options_, settingsPath_);
  std::string error;
  Renderer::prepareFonts();  // while the window opens
  window_ = GlWindow::open(settings_.width, settings_.height, false, error);
  if (!window_) {
    engine_.log().error(error);
    return kExitFailure;
  }
  // A start that left the first scene for now (main's) loads it here: the
  // world's tables were read while the window opened.
  if (engine_.activeScene().empty()) startFirstScene(engine_, options_);
  windowed_.emplace(settings_.width, settings_.height);
  if (settings_.fullscreen) setFullscreen(true);
  bool vsync = window_->enableVsync();
  limiter_.setRate(window_->refreshRate());
  limiter_.setEnabled(settings_.frameCap);
  engine_.log().info("frame cap: " + std::string(settings_.frameCap ? "on" : "off") + ", vsync " +
                     (vsync ? "asked" : "refused") + ", limiter at " +
                     std::to_string(static_cast<int>(limiter_.rate())) + " Hz");
  try {
    renderer_ = std::make_unique<Renderer>(engine_, *window_);
  } catch (const std::exception& e) {
    engine_.log().error(std::string("cannot start the renderer: ") + e.what());
    return kExitFailure;
  }
  hook_ = engine_.system<RenderHook>();
  if (!hook_) hook_ = &engine_.addSystem<RenderHook>();
  hook_->draw = [this] {
    if (renderer_->overlayVisible()) gate_.forceNext();
    if (!gate_.shouldDraw(engine_)) return;
    renderer_->drawFrame();
    drew_ = true;
  };
  script_->setPointerSink([this](Vec2 p, bool down) { pointer_.scripted(p, down); });
  gamepads_ = std::make_unique<Gamepads>(engine_.input());
  installDesktopServices(engine_);
  last_ = std::chrono::steady_clock::now();
  return kExitOk;
}

Vec2 WindowRun::toPixels(int x, int y) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  window_->size(ww, wh);
  window_->drawableSize(dw, dh);
  return Vec2{x * static_cast<float>(dw) / std::max(ww, 1), y * static_cast<float>(dh) / std::max(wh, 1)};
}

void WindowRun::setFullscreen(bool on) {
  window_->setFullscreen(on);
  if (on) {
    int w = 0, h = 0;
    window_->size(w, h);
    windowed_->enteredFullscreen(w, h);
  } else {
    windowed_->leftFullscreen();
    window_->resize(windowed_->width(), windowed_->height());
  }
}

void WindowRun::keepWindowSize() {
  int w = 0, h = 0;
  window_->size(w, h);
  windowed_->reported(w, h, window_->fullscreen());
  settings_.width = windowed_->width();
  settings_.height = windowed_->height();
}

void WindowRun::handleEvent(const SDL_Event& ev) {
  renderer_->processEvent(ev);
  // Anything the player does may change the picture (the overlay too).
  if (ev.type != SDL_CONTROLLERAXISMOTION) gate_.forceNext();
  if (gamepads_->handle(ev)) return;
  switch (ev.type) {
    case SDL_QUIT: engine_.quit(); break;
    case SDL_KEYDOWN:
      if (ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
        settings_.fullscreen = !window_->fullscreen();
        setFullscreen(settings_.fullscreen);
      }
      feedKey(engine_, ev.key, true);
      break;
    case SDL_KEYUP: feedKey(engine_, ev.key, false); break;
    case SDL_MOUSEMOTION: pointer_.moved(toPixels(ev.motion.x, ev.motion.y)); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button == SDL_BUTTON_LEFT && !renderer_->overlayWantsPointer())
        pointer_.button(toPixels(ev.button.x, ev.button.y), ev.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.input().setFocused(false);
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.input().setFocused(true);
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) keepWindowSize();
      break;
    default: break;
  }
}

bool WindowRun::step() {
  drew_ = false;
  if (engine_.app().quitRequested || timeIsUp(engine_, options_)) return false;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) handleEvent(ev);
  int dw = 0, dh = 0;
  window_->drawableSize(dw, dh);
  UiSystem::of(engine_).setScreenSize({static_cast<float>(dw), static_cast<float>(dh)});
  gamepads_->apply();
  // The script first, so a scripted press reaches this very frame.
  if (!script_->beforeFrame()) {
    engine_.log().error(script_->error());
    exitCode_ = kExitScript;
    return false;
  }
  pointer_.apply(engine_.input());
  if (engine_.app().quitRequested) return false;
  if (engine_.input().keyPressed("F5")) reloadScene(engine_);
  if (script_->screenshotSoon(kScreenshotLookahead)) gate_.forceNext();
  auto now = std::chrono::steady_clock::now();
  float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  engine_.advance(std::min(dt, 0.1f));
  bool shot = script_->afterFrame([&](const std::string& file) { writePng(file, readWindowPixels(dw, dh)); });
  if (!shot) {
    engine_.log().error(script_->error());
    exitCode_ = kExitScript;
    return false;
  }
  // An undrawn frame keeps the picture on screen as it is.
  if (drew_) window_->swap();
  if (drew_ && !shown_) {
    shown_ = true;
    engine_.log().info("first frame on screen");
  }
  if (!audioTried_) {
    audioTried_ = true;
    audioDevice_ = AudioDevice::open(engine_);
  }
  return true;
}

int WindowRun::finish() {
  keepWindowSize();
  saveDesktopSettings(settingsPath_, settings_, &engine_.log());
  audioDevice_.reset();
  return exitCode_;
}

}  // namespace

#if defined(__EMSCRIPTEN__)
// The browser calls the frames; the run outlives main's stack frame (main
// does not return while the page lives), so it is kept on the heap.
int runWindow(Engine& engine, const Options& options) {
  auto* run = new WindowRun(engine, options);
  if (int code = run->start(); code != kExitOk) {
    delete run;
    return code;
  }
  emscripten_set_main_loop_arg(
      [](void* arg) {
        auto* r = static_cast<WindowRun*>(arg);
        if (r->step()) return;
        emscripten_cancel_main_loop();
        r->finish();
        delete r;
      },
      run, 0, true);
  return kExitOk;  // not reached: the page runs on
}
#else
int runWindow(Engine& engine, const Options& options) {
  WindowRun run(engine, options);
  if (int code = run.start(); code != kExitOk) return code;
  // An undrawn frame sleeps until the next frame is due or the player does
  // something.
  while (run.step()) {
    if (run.drew()) {
      run.limiter().endFrame();
    } else {
      run.limiter().endIdleFrame(waitForEvents);
    }
  }
  return run.finish();
}
#endif

}  // namespace ov::app
