#include "app/runtime.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
  return options.seconds && engine.time().unscaledTime + 1e-9 >= *options.seconds;
}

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
void waitForEvents(double seconds) { SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(seconds * 1000))); }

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
  if (options.script.empty()) return true;
  Script script = loadScript(options.script);
  if (!script.error.empty()) {
    engine.log().error(script.error);
    return false;
  }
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
  void scripted(Vec2 p, bool down) {
    scripted_ = down;
    transitions_.clear();
    position_ = p;
    transitions_.push_back({p, down});
  }
  void apply(Input& input) {
    if (!transitions_.empty()) {
      auto [p, down] = transitions_.front();
      transitions_.pop_front();
      held_ = down;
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
    s.fullscreen = false;
  }
  return s;
}

}  // namespace

int runHeadless(Engine& engine, const Options& options) {
  std::vector<ScriptCommand> commands;
  if (!prepareScript(engine, options, true, commands)) return kExitScript;
  ScriptRunner script(engine, std::move(commands));
  while (!engine.app().quitRequested && !timeIsUp(engine, options)) {
    if (!script.beforeFrame()) {
      engine.log().error(script.error());
      return kExitScript;
    }
    if (engine.app().quitRequested) break;
    engine.advance(kHeadlessFrameTime);
  }
  return kExitOk;
}

int runWindow(Engine& engine, const Options& options) {
  std::vector<ScriptCommand> commands;
  if (!prepareScript(engine, options, false, commands)) return kExitScript;
  ScriptRunner script(engine, std::move(commands));
  std::string settingsPath = desktopSettingsPath(options.dataDir);
  DesktopSettings settings = startSettings(engine, options, settingsPath);
  std::string error;
  Renderer::prepareFonts();  // while the window opens
  auto window = GlWindow::open(settings.width, settings.height, false, error);
  if (!window) {
    engine.log().error(error);
    return kExitFailure;
  }
  // A start that left the first scene for now (main's) loads it here: the
  // world's tables were read while the window opened.
  if (engine.activeScene().empty()) startFirstScene(engine, options);
  WindowedSize windowed(settings.width, settings.height);
  auto setFullscreen = [&](bool on) {
    window->setFullscreen(on);
    if (on) {
      int w = 0, h = 0;
      window->size(w, h);
      windowed.enteredFullscreen(w, h);
    } else {
      windowed.leftFullscreen();
      window->resize(windowed.width(), windowed.height());
    }
  };
  if (settings.fullscreen) setFullscreen(true);
  bool vsync = window->enableVsync();
  FrameLimiter limiter = FrameLimiter::realTime();
  limiter.setRate(window->refreshRate());
  limiter.setEnabled(settings.frameCap);
  engine.log().info("frame cap: " + std::string(settings.frameCap ? "on" : "off") + ", vsync " +
                    (vsync ? "asked" : "refused") + ", limiter at " + std::to_string(static_cast<int>(limiter.rate())) +
                    " Hz");
  std::unique_ptr<Renderer> renderer;
  try {
    renderer = std::make_unique<Renderer>(engine, *window);
  } catch (const std::exception& e) {
    engine.log().error(std::string("cannot start the renderer: ") + e.what());
    return kExitFailure;
  }
  RenderHook* hook = engine.system<RenderHook>();
  if (!hook) hook = &engine.addSystem<RenderHook>();
  RedrawGate gate;
  bool drew = false;
  hook->draw = [&] {
    if (renderer->overlayVisible()) gate.forceNext();
    if (!gate.shouldDraw(engine)) return;
    renderer->drawFrame();
    drew = true;
  };
  struct Unhook {
    RenderHook* hook;
    ~Unhook() { hook->draw = nullptr; }
  } unhook{hook};

  PointerFeed pointer;
  script.setPointerSink([&](Vec2 p, bool down) { pointer.scripted(p, down); });
  auto toPixels = [&](int x, int y) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    window->size(ww, wh);
    window->drawableSize(dw, dh);
    return Vec2{x * static_cast<float>(dw) / std::max(ww, 1), y * static_cast<float>(dh) / std::max(wh, 1)};
  };
  auto keepWindowSize = [&] {
    int w = 0, h = 0;
    window->size(w, h);
    windowed.reported(w, h, window->fullscreen());
    settings.width = windowed.width();
    settings.height = windowed.height();
  };
  Gamepads gamepads(engine.input());
  installDesktopServices(engine);
  // The sound device is opened once the first frame is on screen (it can
  // take a tenth of a second, and the boot screen is shown without it).
  std::unique_ptr<AudioDevice> audioDevice;
  bool audioTried = false, shown = false;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int exitCode = kExitOk;
  while (!engine.app().quitRequested && !timeIsUp(engine, options)) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      renderer->processEvent(ev);
      // Anything the player does may change the picture (the overlay too).
      if (ev.type != SDL_CONTROLLERAXISMOTION) gate.forceNext();
      if (gamepads.handle(ev)) continue;
      switch (ev.type) {
        case SDL_QUIT: engine.quit(); break;
        case SDL_KEYDOWN:
          if (ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
            settings.fullscreen = !window->fullscreen();
            setFullscreen(settings.fullscreen);
          }
          feedKey(engine, ev.key, true);
          break;
        case SDL_KEYUP: feedKey(engine, ev.key, false); break;
        case SDL_MOUSEMOTION: pointer.moved(toPixels(ev.motion.x, ev.motion.y)); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (ev.button.button == SDL_BUTTON_LEFT && !renderer->overlayWantsPointer())
            pointer.button(toPixels(ev.button.x, ev.button.y), ev.type == SDL_MOUSEBUTTONDOWN);
          break;
        case SDL_WINDOWEVENT:
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.input().setFocused(false);
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.input().setFocused(true);
          if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) keepWindowSize();
          break;
        default: break;
      }
    }
    int dw = 0, dh = 0;
    window->drawableSize(dw, dh);
    UiSystem::of(engine).setScreenSize({static_cast<float>(dw), static_cast<float>(dh)});
    gamepads.apply();
    // The script first, so a scripted press reaches this very frame.
    if (!script.beforeFrame()) {
      engine.log().error(script.error());
      exitCode = kExitScript;
      break;
    }
    pointer.apply(engine.input());
    if (engine.app().quitRequested) break;
    if (engine.input().keyPressed("F5")) reloadScene(engine);
    if (script.screenshotSoon(kScreenshotLookahead)) gate.forceNext();
    drew = false;
    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.advance(std::min(dt, 0.1f));
    bool shot = script.afterFrame([&](const std::string& file) { writePng(file, readWindowPixels(dw, dh)); });
    if (!shot) {
      engine.log().error(script.error());
      exitCode = kExitScript;
      break;
    }
    // An undrawn frame keeps the picture on screen as it is, and the loop
    // sleeps until the next frame is due or the player does something.
    if (drew) window->swap();
    if (drew && !shown) {
      shown = true;
      engine.log().info("first frame on screen");
    }
    if (!audioTried) {
      audioTried = true;
      audioDevice = AudioDevice::open(engine);
    }
    if (drew) {
      limiter.endFrame();
    } else {
      limiter.endIdleFrame(waitForEvents);
    }
  }
  keepWindowSize();
  saveDesktopSettings(settingsPath, settings, &engine.log());
  audioDevice.reset();
  return exitCode;
}

}  // namespace ov::app
