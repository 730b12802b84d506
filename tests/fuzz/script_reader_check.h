#pragma once
// What holds for any text given as a script, shared by the fuzz target and
// the replay of its kept corpus: it reads as commands that each make sense,
// or is refused as a whole with one short line of plain text.
#include <cmath>
#include <string>
#include <string_view>

#include "app/script.h"
#include "platform/log.h"

namespace ov::testing {

// Empty when all holds, else what did not.
inline std::string scriptReadProblem(std::string_view bytes) {
  using Kind = app::ScriptCommand::Kind;
  app::Script s = app::parseScript(std::string(bytes));
  if (!s.error.empty()) {
    if (!s.commands.empty()) return "commands kept beside an error";
    if (s.error.size() > 400) return "a message of " + std::to_string(s.error.size()) + " bytes";
    if (printableText(s.error, s.error.size()) != s.error) return "a message that is not plain text: " + s.error;
    return {};
  }
  if (bytes.size() > app::kMaxScriptBytes) return "a script past the size limit was read";
  int lastLine = 0;
  for (const app::ScriptCommand& c : s.commands) {
    if (c.line <= lastLine) return "line numbers out of order";
    lastLine = c.line;
    if (!std::isfinite(c.time) || c.time < 0) return "a time that is no time";
    if (!std::isfinite(c.timeout) || c.timeout <= 0) return "a wait that cannot end";
    if (!std::isfinite(c.point.x) || !std::isfinite(c.point.y)) return "a pointer off every screen";
    bool needsArgument = c.kind == Kind::Click || c.kind == Kind::Key || c.kind == Kind::Screenshot || c.waits();
    if (needsArgument && c.argument.empty()) return "a command without what it acts on";
  }
  return {};
}

}  // namespace ov::testing
