/*
 * The child is spawned with its output sent to two files in the scratch directory; the parent
 * waits for it to end and then reads them back. Files instead of pipes mean that a child with much
 * output cannot block while the parent waits.
 */
#pragma once
// Runs the game's executable (or any program) without a shell and captures
// its exit code, stdout and stderr.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace ov::testing {

struct ProgramResult {
  // Stays -1 when the program could not be started; a real exit status lies in 0 to 255.
  int exitCode = -1;
  std::string out, err;
};

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::string& scratchDir) {
  // A later run with the same scratch directory overwrites these files, which is harmless because
  // each result holds its own copy of the text.
  std::string outPath = scratchDir + "/stdout.txt", errPath = scratchDir + "/stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The pointers borrow from program and args, which outlive the spawn call. The list must end
  // with a null pointer.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  ProgramResult r;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal is reported as shells do it: an abort, signal 6, gives 134.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  r.out = slurp(outPath);
  r.err = slurp(errPath);
  return r;
}

inline ProgramResult runGame(const std::vector<std::string>& args, const std::string& scratchDir) {
  return runProgram(OV_EXECUTABLE, args, scratchDir);
}

}  // namespace ov::testing
