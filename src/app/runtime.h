#pragma once
// Runs the engine: headless at a fixed frame time, or in an SDL2 window with
// an OpenGL 3.3 core context.
#include <functional>
#include <memory>
#include <string>

#include "app/options.h"

namespace ov {
class Engine;
}

namespace ov::app {

// Exit codes of the executable.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitScript = 3;

// Builds the engine the options ask for, with every scene registered and its
// log attached to stderr (and --log), and loads the first scene; nullptr
// (logged) when the options name no scene of the build. With Start::Later
// the world's tables are still being read and no scene is loaded: the
// window's run does that once its window is open (startFirstScene).
enum class Start { Now, Later };
std::unique_ptr<Engine> makeEngine(const Options& options, Start start = Start::Now);
std::string firstScene(const Options& options);
// Waits for the tables (a broken one throws its fault) and loads the first scene.
void startFirstScene(Engine& engine, const Options& options);

int runHeadless(Engine& engine, const Options& options);
int runWindow(Engine& engine, const Options& options);

}  // namespace ov::app
