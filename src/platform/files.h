#pragma once
// Plain file access for the data directory, with crash-safe whole-file writes,
// and the lookup of the game's shipped files.
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ov::files {

struct FileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool exists(const std::string& path);

// What a path names, following symbolic links.
enum class Kind { Missing, Regular, Other, Unreachable };
struct PathInfo {
  Kind kind = Kind::Missing;
  std::size_t size = 0;  // for a regular file
  int error = 0;         // errno for Unreachable (EACCES, ENOTDIR, ...)
  std::string describe() const;  // "a directory", "a FIFO", "Permission denied"
};
PathInfo inspect(const std::string& path);

// The whole file, or nothing when it cannot be opened or read; `why` then
// holds the reason ("Is a directory", "Permission denied") and `errorCode` the errno.
std::optional<std::string> readAll(const std::string& path, std::string* why = nullptr, int* errorCode = nullptr);
// As readAll, but gives up past `maxBytes` (`why`: "longer than N bytes",
// `errorCode`: EFBIG), so an endless source such as /dev/zero or a FIFO
// that never ends cannot fill the memory.
std::optional<std::string> readAtMost(const std::string& path, std::size_t maxBytes, std::string* why = nullptr,
                                      int* errorCode = nullptr);

// Writes a uniquely named sibling temporary file, flushes it to disk and
// renames it over the target, so a crash at any moment leaves either the old
// or the new content, and two writers never share a temporary file. A
// symbolic link is written through: its target is replaced, the link stays.
// A target that is there but is not a regular file (a FIFO, a device) is
// never replaced.
// Throws FileError naming the path when any step fails.
void writeAtomically(const std::string& path, const std::string& bytes);
// Appends `bytes` to a regular file (created when missing; a link to one is
// followed). Anything else there (a FIFO, a device, a directory) is refused
// before it is opened, so nothing waits for a reader. Throws FileError naming
// the path; these failures are not counted below.
void appendToFile(const std::string& path, const std::string& bytes);
// Failed writeAtomically calls in this process, and the first failure's text.
std::size_t writeFailures();
std::string firstWriteFailure();
void resetWriteFailures();

// Removes the temporary files that writes interrupted by a kill left in
// `dir` (only names writeAtomically makes); returns the removed names.
std::vector<std::string> removeStaleTemporaries(const std::string& dir);

// Moves a damaged file out of the way under a new, unused name and returns it.
std::string keepAside(const std::string& path, const std::string& reason);
// Writes `bytes` under a new, unused name beside `path` and returns it.
std::string keepCopy(const std::string& path, const std::string& reason, const std::string& bytes);
void ensureDirectory(const std::string& path);

// An exclusive lock on a data directory for the life of the object, so a
// second copy of the game cannot write the first one's files. The lock goes
// with the process, so a killed copy never leaves the directory locked. A
// lock file this user cannot write (another user's run made it) is locked
// through a read-only descriptor.
class DirectoryLock {
 public:
  // NoNewFiles: there is no lock file and the directory takes no new one,
  // so nothing can be written there at all; Unavailable: no lock could be
  // taken (a lock file that cannot even be read, a failing lock call).
  enum class State { Held, InUse, NoNewFiles, Unavailable };
  explicit DirectoryLock(const std::string& dir);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  State state() const { return state_; }
  // InUse: "pid 1234" of the holder when known; NoNewFiles, Unavailable: why.
  const std::string& detail() const { return detail_; }

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string detail_;
};
inline constexpr const char* kLockFileName = ".ostrevine.lock";

// The folder of the game's shipped files (share/ostrevine): beside the
// executable in a build tree, or under the install prefix of an installed one.
std::string shareDirectory();
// The path of a shipped data table ("fleet.json") in the game's data folder.
std::string dataFile(const std::string& name);
// A shipped file under the share folder ("fonts/DejaVuSans.ttf"), or
// `fallback` when it is not there.
std::string sharedFile(const std::string& relative, const std::string& fallback);

// Test hook: called after the temporary file is complete and before the
// rename. A hook that throws simulates a crash at that moment.
extern std::function<void(const std::string& tempPath)> beforeRenameHook;

}  // namespace ov::files
