#pragma once
// Scripted play (--script FILE): one command per line, run in file order once
// its time has come. A time is seconds of the unscaled clock ("2.5"), or,
// with a plus sign, seconds after the line before it ran ("+0.5"), which is
// what lines after a wait want:
//   T click PATH            click the active, interactable button at an object path or name
//   T key NAME down|up      press or release a key ("W", "Space", "Escape", ...)
//   T pointer X Y down|up   move the pointer to window pixels (X, Y) and press or release it;
//                           a press holds until its release line
//   T screenshot FILE.png   save the next drawn frame (needs a window)
//   T autopilot             hand the truck to the autopilot
//   T quit                  end the run
// Lines that wait (nothing after them runs until they are met):
//   T wait [S] shown PATH          until the object is active in the scene
//   T wait [S] interactable PATH   until its button can be clicked
//   T wait [S] text PATH = VALUE   until its text reads VALUE exactly ("\n" for a line break)
// S is the timeout in seconds (default 10); a wait that runs out ends the run
// with exit code 3 and a message naming the line and what it saw.
// Empty lines and lines starting with '#' are ignored. A script holds at most
// kMaxScriptBytes, a line at most kMaxScriptLineBytes.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace ov {
class Engine;
}

namespace ov::app {

constexpr double kDefaultWaitTimeout = 10;
// A script longer than this, or with a longer line, is refused as a whole
// (exit code 3): no hand-written script comes near either.
constexpr std::size_t kMaxScriptBytes = 1 << 20;
constexpr std::size_t kMaxScriptLineBytes = 4096;

struct ScriptCommand {
  enum class Kind { Click, Key, Pointer, Screenshot, Autopilot, Quit, WaitShown, WaitInteractable, WaitText };
  int line = 0;
  double time = 0;
  bool relative = false;  // time counts from when the line before ran
  Kind kind = Kind::Quit;
  std::string argument;  // path, key name or file
  std::string expected;  // the text a WaitText line waits for
  double timeout = kDefaultWaitTimeout;
  bool down = false;
  Vec2 point{};

  bool waits() const { return kind == Kind::WaitShown || kind == Kind::WaitInteractable || kind == Kind::WaitText; }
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

  // Before a frame: runs the due commands up to the first screenshot or
  // unmet wait. False when one fails (error() says which and why).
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
  double dueTime(const ScriptCommand& c) const;
  bool due() const;
  void ran();
  bool fail(const ScriptCommand& c, const std::string& why);
  // Whether a wait is met; `seen` says what was there instead.
  bool waitMet(const ScriptCommand& c, std::string& seen) const;

  Engine& engine_;
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  double lastRan_ = 0;       // when the line before the next one ran
  double waitStarted_ = -1;  // when the current wait became due
  std::string error_;
  std::function<void(Vec2, bool)> pointerSink_;
};

}  // namespace ov::app
