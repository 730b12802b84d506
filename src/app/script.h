#pragma once
// Scripted play (--script FILE): one command per line, at a time in seconds
// of the unscaled clock, run in file order once their time has come:
//   T click PATH            click the active, interactable button at an object path or name
//   T key NAME down|up      press or release a key ("W", "Space", "Escape", ...)
//   T pointer X Y down|up   move the pointer to window pixels (X, Y) and press or release it
//   T screenshot FILE.png   save the next drawn frame (needs a window)
//   T quit                  end the run
// Empty lines and lines starting with '#' are ignored.
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace ov {
class Engine;
}

namespace ov::app {

struct ScriptCommand {
  enum class Kind { Click, Key, Pointer, Screenshot, Quit };
  int line = 0;
  double time = 0;
  Kind kind = Kind::Quit;
  std::string argument;  // path, key name or file
  bool down = false;
  Vec2 point{};
};

struct Script {
  std::vector<ScriptCommand> commands;  // in file order
  std::string error;                    // names the line when not empty
};

Script parseScript(const std::string& text);
Script loadScript(const std::string& path);

// Feeds a script to an engine frame by frame.
class ScriptRunner {
 public:
  ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands)
      : engine_(engine), commands_(std::move(commands)) {}

  // Before a frame: runs the due commands up to the first screenshot. False
  // when one fails (error() says which and why).
  bool beforeFrame();
  // After a frame is drawn: takes the due screenshots at the head of the
  // script with `capture` (which throws on failure).
  bool afterFrame(const std::function<void(const std::string& file)>& capture);
  const std::string& error() const { return error_; }
  // Where pointer lines go (the window's pointer feed); by default straight
  // into the engine's input.
  void setPointerSink(std::function<void(Vec2, bool)> sink) { pointerSink_ = std::move(sink); }
  // Whether the next line is a screenshot due within `seconds`.
  bool screenshotSoon(double seconds) const;
  bool done() const { return next_ >= commands_.size(); }

 private:
  bool due() const;
  bool fail(const ScriptCommand& c, const std::string& why);

  Engine& engine_;
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  std::string error_;
  std::function<void(Vec2, bool)> pointerSink_;
};

}  // namespace ov::app
