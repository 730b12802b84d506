#include "app/runtime.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/audio_device.h"
#include "app/desktop_services.h"
#include "content/content.h"
#include "platform/engine.h"

namespace ov::app {

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

void attachLogSinks(Engine& engine, const Options& options) {
  engine.log().addSink([](const LogEntry& e) {
    std::fprintf(stderr, "[%s] %s\n", Log::levelName(e.level), e.text.c_str());
  });
  if (!options.logFile.empty()) {
    auto file = std::make_shared<std::ofstream>(options.logFile, std::ios::app);
    if (!*file) {
      engine.log().error("cannot open log file " + options.logFile);
      return;
    }
    engine.log().addSink([file](const LogEntry& e) {
      *file << "[" << Log::levelName(e.level) << "] " << e.text << "\n";
      file->flush();
    });
  }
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
    case SDLK_F3: return "F3";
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

}  // namespace

std::unique_ptr<Engine> makeEngine(const Options& options) {
  EngineOptions eo;
  eo.dataDir = options.dataDir;
  eo.fixedFrameTime = kHeadlessFrameTime;
  auto engine = std::make_unique<Engine>(eo);
  attachLogSinks(*engine, options);
  content::registerContent(*engine);
  std::string first = options.scene.empty() ? content::firstSceneName() : options.scene;
  if (!engine->hasScene(first)) {
    engine->log().error("scene load failed: '" + first + "' is not a scene of this build");
    return nullptr;
  }
  engine->loadSceneNow(first);
  return engine;
}

int runHeadless(Engine& engine, const Options& options) {
  while (!engine.app().quitRequested && !timeIsUp(engine, options)) engine.advance(kHeadlessFrameTime);
  return kExitOk;
}

int runWindow(Engine& engine, const Options& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine.log().error(std::string("cannot start the video system: ") + SDL_GetError());
    return kExitFailure;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("Ostrevine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                        options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!window) {
    engine.log().error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_Quit();
    return kExitFailure;
  }
  SDL_GLContext gl = SDL_GL_CreateContext(window);
  if (!gl) {
    engine.log().error(std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return kExitFailure;
  }
  SDL_GL_SetSwapInterval(1);
  auto audioDevice = AudioDevice::open(engine);
  installDesktopServices(engine);
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!engine.app().quitRequested && !timeIsUp(engine, options)) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_QUIT) engine.quit();
      if (ev.type == SDL_KEYDOWN) feedKey(engine, ev.key, true);
      if (ev.type == SDL_KEYUP) feedKey(engine, ev.key, false);
    }
    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.advance(std::min(dt, 0.1f));
    SDL_GL_SwapWindow(window);
  }
  audioDevice.reset();
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return kExitOk;
}

}  // namespace ov::app
