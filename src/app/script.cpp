/*
 * Turns script text into a list of commands and plays them into a running engine by its unscaled
 * clock. parseScript reads line by line and stops at the first bad one, so a result never holds
 * both commands and an error. ScriptRunner walks the list with next_: beforeFrame runs due
 * commands until it meets a screenshot or an unmet wait, and afterFrame takes the due screenshots.
 * Both calls are needed around a frame, since a pending screenshot holds back every later line
 * until afterFrame has passed it.
 */
#include "app/script.h"

#include <cmath>
#include <sstream>

#include "app/decimal_number.h"

#include "platform/autopilot_hook.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace ov::app {

namespace {

// Slack in seconds for clock comparisons, so a sum of frame times that lands a rounding error
// short of a due time still counts as reaching it.
constexpr double kTimeEpsilon = 1e-9;
constexpr double kMaxPointerPixels = 1e6;

bool parseUpDown(const std::string& word, bool& down) {
  if (word == "down") down = true;
  else if (word == "up") down = false;
  else return false;
  return true;
}

// Takes what is left of the line with its ends trimmed but inner spaces kept, so "  Menu/Play
// Button " gives the path "Menu/Play Button".
std::string rest(std::istringstream& in) {
  std::string r;
  std::getline(in, r);
  size_t a = r.find_first_not_of(" \t"), b = r.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : r.substr(a, b - a + 1);
}

// "\\n" in a waited-for text stands for a line break.
std::string unescapeNewlines(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a backslash directly before an n is replaced; any other backslash, including one at the
    // very end, is copied as it is.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// "wait [S] shown|interactable PATH" or "wait [S] text PATH = VALUE".
std::string parseWait(std::istringstream& in, ScriptCommand& c) {
  std::string word;
  in >> word;
  // The timeout is optional: a word that is no number is already the condition, and c.timeout
  // keeps its default.
  if (double t = 0; parseDecimal(word, t)) {
    if (t <= 0) return "a wait's timeout must be more than 0 seconds";
    c.timeout = t;
    in >> word;
  }
  if (word == "shown") c.kind = ScriptCommand::Kind::WaitShown;
  else if (word == "interactable") c.kind = ScriptCommand::Kind::WaitInteractable;
  else if (word == "text") c.kind = ScriptCommand::Kind::WaitText;
  else return "wait needs shown, interactable or text, not '" + word + "'";
  c.argument = rest(in);
  if (c.kind == ScriptCommand::Kind::WaitText) {
    // The first " = " splits the line, so VALUE may contain another but PATH may not: "HUD/Score =
    // a = b" waits for "a = b" at "HUD/Score". As rest() has trimmed the end, an empty VALUE finds
    // no separator and is refused.
    size_t eq = c.argument.find(" = ");
    if (eq == std::string::npos) return "wait text needs PATH = VALUE";
    c.expected = unescapeNewlines(c.argument.substr(eq + 3));
    c.argument = c.argument.substr(0, eq);
  }
  if (c.argument.empty()) return "wait needs an object path";
  return {};
}

// One line into a command; returns the reason when it is not one.
std::string parseLine(const std::string& text, ScriptCommand& c) {
  std::istringstream in(text);
  std::string timeWord, verb;
  in >> timeWord >> verb;
  c.relative = !timeWord.empty() && timeWord[0] == '+';
  // "+0.5" is stored as relative with time 0.5, and "2.5" as an absolute 2.5.
  if (!parseDecimal(c.relative ? timeWord.substr(1) : timeWord, c.time) || c.time < 0)
    return "'" + timeWord + "' is not a time in seconds";
  if (verb == "wait") return parseWait(in, c);
  if (verb == "click") {
    c.kind = ScriptCommand::Kind::Click;
    c.argument = rest(in);
    if (c.argument.empty()) return "click needs an object path";
  } else if (verb == "key") {
    c.kind = ScriptCommand::Kind::Key;
    std::string state;
    in >> c.argument >> state;
    // A missing word leaves its string empty, so a line cut short fails here too.
    if (c.argument.empty() || !parseUpDown(state, c.down)) return "key needs a key name and down or up";
  } else if (verb == "pointer") {
    c.kind = ScriptCommand::Kind::Pointer;
    std::string x, y, state;
    in >> x >> y >> state;
    double px = 0, py = 0;
    if (!parseDecimal(x, px, true) || !parseDecimal(y, py, true) || !parseUpDown(state, c.down))
      return "pointer needs X Y and down or up";
    // Window pixels; far past any window, a float could not even hold them.
    if (std::fabs(px) > kMaxPointerPixels || std::fabs(py) > kMaxPointerPixels)
      return "pointer X Y must lie within " + std::to_string(static_cast<int>(kMaxPointerPixels)) + " pixels of the window";
    c.point = {static_cast<float>(px), static_cast<float>(py)};
  } else if (verb == "screenshot") {
    c.kind = ScriptCommand::Kind::Screenshot;
    c.argument = rest(in);
    // Five characters is the shortest name accepted: one before ".png".
    if (c.argument.size() < 5 || c.argument.substr(c.argument.size() - 4) != ".png")
      return "screenshot needs a file name ending in .png";
  } else if (verb == "autopilot") {
    c.kind = ScriptCommand::Kind::Autopilot;
  } else if (verb == "quit") {
    c.kind = ScriptCommand::Kind::Quit;
  } else {
    return verb.empty() ? "a command is missing after the time" : "unknown command '" + verb + "'";
  }
  std::string extra = rest(in);
  if (!extra.empty() && c.kind != ScriptCommand::Kind::Click && c.kind != ScriptCommand::Kind::Screenshot)
    return "unexpected '" + extra + "' at the end";
  return {};
}

}  // namespace

Script parseScript(const std::string& text) {
  Script s;
  if (text.size() > kMaxScriptBytes) {
    s.error = "the script is longer than " + std::to_string(kMaxScriptBytes) + " bytes";
    return s;
  }
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.size() > kMaxScriptLineBytes) {
      s.error = "script line " + std::to_string(number) + ": longer than " + std::to_string(kMaxScriptLineBytes) +
                " bytes (" + printableText(line) + ")";
      // Drops the lines already parsed, so a script with an error cannot be played in part.
      s.commands.clear();
      return s;
    }
    size_t first = line.find_first_not_of(" \t\r");
    // Skipped lines have still been counted, which keeps the numbers in messages equal to those in
    // the file.
    if (first == std::string::npos || line[first] == '#') continue;
    ScriptCommand c;
    c.line = number;
    if (std::string why = parseLine(line, c); !why.empty()) {
      s.error = "script line " + std::to_string(number) + ": " + printableText(why);
      s.commands.clear();
      return s;
    }
    s.commands.push_back(std::move(c));
  }
  return s;
}

Script loadScript(const std::string& path) {
  std::string why;
  auto text = files::readAtMost(path, kMaxScriptBytes, &why);
  if (!text) {
    Script s;
    s.error = "cannot read the script " + printableText(path) + ": " + why;
    return s;
  }
  return parseScript(*text);
}

// If the line before ran at 3.02, "+0.5" is due at 3.52. On the first line lastRan_ is still 0, so
// a relative time there equals an absolute one.
double ScriptRunner::dueTime(const ScriptCommand& c) const { return c.relative ? lastRan_ + c.time : c.time; }

bool ScriptRunner::due() const {
  return next_ < commands_.size() && dueTime(commands_[next_]) <= engine_.time().unscaledTime + kTimeEpsilon;
}

// Records the clock at the moment of running, not the due time, so a line that ran late pushes
// back the relative lines after it. Clearing waitStarted_ gives the next wait its full timeout.
void ScriptRunner::ran() {
  ++next_;
  lastRan_ = engine_.time().unscaledTime;
  waitStarted_ = -1;
}

bool ScriptRunner::screenshotSoon(double seconds) const {
  return next_ < commands_.size() && commands_[next_].kind == ScriptCommand::Kind::Screenshot &&
         dueTime(commands_[next_]) <= engine_.time().unscaledTime + seconds + kTimeEpsilon;
}

// Always returns false, so callers can store the reason and stop in one statement.
bool ScriptRunner::fail(const ScriptCommand& c, const std::string& why) {
  error_ = "script line " + std::to_string(c.line) + ": " + printableText(why);
  return false;
}

bool ScriptRunner::waitMet(const ScriptCommand& c, std::string& seen) const {
  // Inactive objects are searched too, so the message can tell a missing object from a hidden one.
  SceneObject* o = engine_.findIncludingInactive(c.argument);
  if (!o) {
    seen = "there is no object '" + c.argument + "' in scene '" + engine_.activeScene() + "'";
    return false;
  }
  if (!o->activeInHierarchy()) {
    seen = "'" + c.argument + "' is not shown";
    return false;
  }
  switch (c.kind) {
    case ScriptCommand::Kind::WaitShown: return true;
    case ScriptCommand::Kind::WaitInteractable: {
      Button* b = o->get<Button>();
      if (!b) seen = "'" + c.argument + "' has no button";
      else if (!b->acceptsClicks()) seen = "'" + c.argument + "' is not interactable";
      return b && b->acceptsClicks();
    }
    case ScriptCommand::Kind::WaitText: {
      Text* t = o->get<Text>();
      if (!t) seen = "'" + c.argument + "' has no text";
      else if (t->text != c.expected) seen = "'" + c.argument + "' reads '" + t->text + "'";
      return t && t->text == c.expected;
    }
    default: return true;
  }
}

bool ScriptRunner::beforeFrame() {
  while (due()) {
    const ScriptCommand& c = commands_[next_];
    if (c.kind == ScriptCommand::Kind::Screenshot) return true;  // taken after the next drawn frame
    if (c.waits()) {
      double now = engine_.time().unscaledTime;
      // The timeout counts from the first look at the wait, not from its due time: first seen at
      // 4.0 with 10 seconds, it gives up on the first check at 14.0 or later. The condition is
      // tested before the timeout, so a wait met on that last check still passes.
      if (waitStarted_ < 0) waitStarted_ = now;
      std::string seen;
      if (!waitMet(c, seen)) {
        if (now - waitStarted_ + kTimeEpsilon < c.timeout) return true;  // look again next frame
        std::ostringstream why;
        why << "waited " << c.timeout << " s in vain: " << seen;
        return fail(c, why.str());
      }
      ran();
      continue;
    }
    // Counted as run before it is carried out, so even a command that fails has been passed. The
    // reference c stays valid because ran() moves the index and leaves the list alone.
    ran();
    switch (c.kind) {
      case ScriptCommand::Kind::Click: {
        UiClickResult r = UiSystem::of(engine_).clickButton(c.argument);
        if (!r.ok) return fail(c, "cannot click: " + r.error);
        break;
      }
      case ScriptCommand::Kind::Key: engine_.input().setKey(c.argument, c.down); break;
      case ScriptCommand::Kind::Pointer:
        // A sink replaces the direct path into the engine's input, so a pointer line is delivered
        // once, not to both.
        if (pointerSink_) pointerSink_(c.point, c.down);
        else engine_.input().setPointer(c.point, c.down);
        break;
      case ScriptCommand::Kind::Autopilot:
        if (!AutopilotHook::of(engine_).request())
          return fail(c, "the autopilot did not take the truck (none in this build, or no truck to drive in scene '" +
                             engine_.activeScene() + "')");
        break;
      // Returns at once, so lines after quit do not run in this call even when they are due.
      case ScriptCommand::Kind::Quit: engine_.quit(); return true;
      default: break;
    }
  }
  return true;
}

bool ScriptRunner::afterFrame(const std::function<void(const std::string&)>& capture) {
  // Screenshots that follow one another and are all due are taken from the same drawn frame; the
  // first line of another kind ends the loop and is left to beforeFrame.
  while (due() && commands_[next_].kind == ScriptCommand::Kind::Screenshot) {
    const ScriptCommand& c = commands_[next_];
    ran();
    try {
      capture(c.argument);
    } catch (const std::exception& e) {
      return fail(c, std::string("screenshot failed: ") + e.what());
    }
  }
  return true;
}

}  // namespace ov::app
