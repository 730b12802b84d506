/*
 * Reads files, replaces them whole, appends to them, locks the data directory and finds the
 * shipped files. A replacing write resolves links, fills a temporary beside the target, flushes it
 * and renames it into place; its failures go through one function that counts them before
 * throwing. The name pattern of those temporaries is shared with the cleanup, which recognises
 * leftovers by it. The write functions do not look at the directory lock, so a caller has to take
 * it and check its state before cleaning up or writing.
 */
#include "platform/files.h"

#include <fcntl.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>

namespace ov::files {

namespace fs = std::filesystem;

std::function<void(const std::string&)> beforeRenameHook;

namespace {

std::string errnoText(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::strerror(error);
}

// Guards the two variables below, which change together: a count of 0 goes with an empty text.
std::mutex gFailureMutex;
std::size_t gWriteFailures = 0;
std::string gFirstWriteFailure;

[[noreturn]] void fail(const std::string& message) {
  {
    std::lock_guard<std::mutex> lock(gFailureMutex);
    // Only the first message is kept; later failures just raise the count until
    // resetWriteFailures.
    if (gWriteFailures++ == 0) gFirstWriteFailure = message;
  }
  throw FileError(message);
}

// A name no other writer (another thread, or another copy of the game) can
// pick at the same moment.
std::string temporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  char suffix[64];
  // Pid 1234, first call, salt 0xab gives ".tmp-1234-0-ab". temporaryOfOurs parses this exact
  // form, so change both together.
  std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u-%x", static_cast<long>(::getpid()), counter++, salt);
  return path + suffix;
}

// Follows a chain of symbolic links to the path that is really written.
std::string resolveLinks(const std::string& path) {
  fs::path current = path;
  // The hop limit ends a loop of links pointing at each other. A path that does not exist is no
  // link and comes back unchanged, so new files work too.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(current, ec))) return current.string();
    fs::path target = fs::read_symlink(current, ec);
    if (ec) return current.string();
    // A relative target counts from the link's own folder: "a/b" pointing to "c" becomes "a/c".
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return current.string();
}

}  // namespace

bool exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::string PathInfo::describe() const {
  switch (kind) {
    case Kind::Missing: return "missing";
    case Kind::Regular: return "a regular file";
    case Kind::Unreachable: return std::strerror(error);
    case Kind::Other: break;
  }
  return "not a regular file";
}

PathInfo inspect(const std::string& path) {
  PathInfo info;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // Only ENOENT leaves the default Missing, which a dangling link gives as well; every other
    // error is Unreachable with its errno.
    if (errno == ENOENT) return info;
    info.kind = Kind::Unreachable;
    info.error = errno;
    return info;
  }
  if (S_ISREG(st.st_mode)) {
    info.kind = Kind::Regular;
    info.size = static_cast<std::size_t>(st.st_size);
  } else {
    info.kind = Kind::Other;
  }
  return info;
}

std::optional<std::string> readAtMost(const std::string& path, std::size_t maxBytes, std::string* why,
                                      int* errorCode) {
  auto failed = [&](int error, std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    if (errorCode) *errorCode = error;
    return std::nullopt;
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed(errno, std::strerror(errno));
  std::string bytes;
  char buffer[1 << 14];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close may change errno.
      int error = errno;
      ::close(fd);
      return failed(error, std::strerror(error));
    }
    // bytes.size() never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 20000
    // and 16384 bytes held, a read of 3616 still fits and one of 3617 fails.
    if (static_cast<size_t>(n) > maxBytes - bytes.size()) {
      ::close(fd);
      return failed(EFBIG, "longer than " + std::to_string(maxBytes) + " bytes");
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::optional<std::string> readAll(const std::string& path, std::string* why, int* errorCode) {
  return readAtMost(path, std::string().max_size(), why, errorCode);
}

namespace {
// The browser keeps the files in memory: its store (IndexedDB) is brought up
// to date after each change, by the page (web/page.js).
void storeChanges() {
#if defined(__EMSCRIPTEN__)
  EM_ASM({
    if (Module.ovSyncFiles) Module.ovSyncFiles();
  });
#endif
}
}  // namespace

void writeAtomically(const std::string& requested, const std::string& bytes) {
  // Resolved before the temporary is named, so the temporary lies in the real target's folder:
  // rename cannot cross file systems, and it would replace a link rather than follow it.
  const std::string path = resolveLinks(requested);
  // A FIFO, a socket or a device (or a link to one) is somebody else's:
  // renaming over it would put a plain file in its place. (A directory
  // refuses the rename by itself.)
  if (struct stat st {}; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
    fail(path + " is not a regular file; left as it is");
  const std::string temp = temporaryName(path);
  // O_EXCL makes the open fail if the name is already there, so no existing file is overwritten.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) fail(errnoText("cannot create", temp, errno));
  size_t written = 0;
  // write may take fewer bytes than asked, so the loop goes on from where it stopped. Empty input
  // skips it and yields an empty file.
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string msg = errnoText("cannot write", temp, errno);
      ::close(fd);
      ::unlink(temp.c_str());
      fail(msg);
    }
    written += static_cast<size_t>(n);
  }
  // The data has to be on disk before the rename; otherwise a crash could leave the new name on
  // incomplete content.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    std::string msg = errnoText("cannot flush", temp, errno);
    ::unlink(temp.c_str());
    fail(msg);
  }
  // A throw from the hook passes neither unlink nor fail, so the temporary stays behind and
  // nothing is counted, as after a kill.
  if (beforeRenameHook) beforeRenameHook(temp);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::string msg = errnoText("cannot replace", path, errno);
    ::unlink(temp.c_str());
    fail(msg);
  }
  // Make the rename itself durable.
  std::string dir = fs::path(path).parent_path().string();
  // A bare file name has no parent path, hence ".". Errors from here on are ignored, since the new
  // content is already in place.
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  storeChanges();
}

void appendToFile(const std::string& path, const std::string& bytes) {
  // Missing and Unreachable go on to the open, which creates the file or supplies the errno for
  // the message.
  if (PathInfo info = inspect(path); info.kind == Kind::Other)
    throw FileError(path + " is not a regular file; left as it is");
  // O_NONBLOCK: should a FIFO take the file's place after the look, the open
  // fails at once instead of waiting for a reader.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) throw FileError(errnoText("cannot open", path, errno));
  struct stat st {};
  // Checks the descriptor actually opened, as the path may have changed since inspect.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileError(path + " is not a regular file; left as it is");
  }
  // An error partway leaves the bytes already appended in the file.
  for (size_t written = 0; written < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::string msg = errnoText("cannot write", path, errno);
      ::close(fd);
      throw FileError(msg);
    }
    written += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) throw FileError(errnoText("cannot write", path, errno));
  storeChanges();
}

std::size_t writeFailures() {
  std::lock_guard<std::mutex> lock(gFailureMutex);
  return gWriteFailures;
}

std::string firstWriteFailure() {
  std::lock_guard<std::mutex> lock(gFailureMutex);
  return gFirstWriteFailure;
}

void resetWriteFailures() {
  std::lock_guard<std::mutex> lock(gFailureMutex);
  gWriteFailures = 0;
  gFirstWriteFailure.clear();
}

// "<name>.tmp" from older builds, "<name>.tmp-<pid>-<n>-<salt>" now.
static bool temporaryOfOurs(const std::string& name) {
  // The last ".tmp" counts, and a name must come before it. "a.tmp.json" leaves ".json", which
  // fails the check for '-'.
  size_t at = name.rfind(".tmp");
  if (at == std::string::npos || at == 0) return false;
  std::string rest = name.substr(at + 4);
  if (rest.empty()) return true;
  // -digits-digits-hex
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  auto isHex = [&](char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); };
  size_t i = 0;
  // Fields 0 and 1 are decimal, field 2 is lowercase hex as %x prints it. "-12-0-ff" passes;
  // "-12--ff" has an empty field and fails.
  for (int field = 0; field < 3; ++field) {
    if (i >= rest.size() || rest[i] != '-') return false;
    size_t start = ++i;
    while (i < rest.size() && (field < 2 ? isDigit(rest[i]) : isHex(rest[i]))) ++i;
    if (i == start) return false;
  }
  return i == rest.size();
}

// The pid in a name is not tested against running processes, so call this only while no write is
// under way in the directory. A directory that cannot be read gives an empty list.
std::vector<std::string> removeStaleTemporaries(const std::string& dir) {
  std::vector<std::string> removed;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code typeError;
    if (!temporaryOfOurs(name) || !it->is_regular_file(typeError)) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) removed.push_back(name);
  }
  return removed;
}

static std::string unusedName(const std::string& path, const std::string& reason) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  std::string base = path + "." + reason + "-" + std::to_string(stamp);
  std::string target = base;
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link also counts as taken. The name is
  // only looked up, not reserved; a second one in the same second gets "-1", then "-2".
  for (int i = 1; fs::exists(fs::symlink_status(target, ec)); ++i) target = base + "-" + std::to_string(i);
  return target;
}

std::string keepAside(const std::string& path, const std::string& reason) {
  std::string target = unusedName(path, reason);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) throw FileError("cannot move " + path + " aside: " + ec.message());
  storeChanges();
  return target;
}

// The file at `path` is neither read nor changed. The write goes through writeAtomically, so a
// failure throws and is counted.
std::string keepCopy(const std::string& path, const std::string& reason, const std::string& bytes) {
  std::string target = unusedName(path, reason);
  writeAtomically(target, bytes);
  return target;
}

void ensureDirectory(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) throw FileError("cannot create directory " + path + ": " + ec.message());
}

// Does not throw when the lock fails: state_ stays Unavailable unless a branch below sets it, so
// callers must check state().
DirectoryLock::DirectoryLock(const std::string& dir) {
  std::string path = dir + "/" + kLockFileName;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  bool noted = fd_ >= 0;
  if (fd_ < 0) {
    // A lock file another user's run left: a shared lock file is locked
    // through a read-only descriptor as well.
    int openError = errno;
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
      int readError = errno;
      std::error_code ec;
      if (readError == ENOENT && fs::is_directory(dir, ec)) {
        // No lock file and none can be made: the directory takes no new
        // files, so no copy's writes (a new file, then a rename) land there.
        state_ = State::NoNewFiles;
        detail_ = errnoText("cannot create", path, openError);
      } else {
        // ENOENT from the second open only says there is no lock file; the first open's error
        // tells why none could be made.
        detail_ = errnoText("cannot open the lock file", path, readError == ENOENT ? openError : readError);
      }
      return;
    }
  }
  // LOCK_NB returns at once instead of waiting for the holder to finish.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    if (error == EWOULDBLOCK) {
      state_ = State::InUse;
      // flock is advisory, so the holder's file can still be read. "1234\n" becomes "pid 1234"; an
      // empty or overlong note is left out.
      if (auto holder = readAll(path); holder && !holder->empty() && holder->size() < 32)
        detail_ = "pid " + holder->substr(0, holder->find('\n'));
    } else {
      detail_ = errnoText("cannot lock", path, error);
    }
    ::close(fd_);
    fd_ = -1;
    return;
  }
  state_ = State::Held;
  // The holder's pid, for the second copy's message only (a lock file that
  // is not ours to write keeps the note it has).
  std::string pid = std::to_string(::getpid()) + "\n";
  // Truncating first matters: "99\n" written over "12345\n" would otherwise leave "99\n45\n".
  if (noted && ::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
    // The lock holds without the note.
  }
}

// Closing the descriptor gives up the lock. The lock file stays, so its presence alone does not
// mean the directory is in use.
DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

// --- Shipped files ------------------------------------------------------------

static fs::path executableDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Where the link cannot be read, the current directory stands in.
  return ec ? fs::current_path(ec) : exe.parent_path();
}

std::string shareDirectory() {
  // Worked out once, on the first call; a later change of current directory has no effect.
  static const std::string found = [] {
    fs::path bin = executableDirectory();
    // Installed: <prefix>/bin/ostrevine with <prefix>/share/ostrevine.
    fs::path installed = (bin / OV_SHARE_FROM_BIN).lexically_normal();
    // Build tree: the executable and the test programs beside share/ostrevine.
    fs::path beside = bin / "share" / "ostrevine";
    std::error_code ec;
    for (const fs::path& candidate : {installed, beside})
      if (fs::is_directory(candidate / "data", ec)) return candidate.string();
    // With neither candidate there, the installed path is returned without an error, and opening a
    // file under it fails later.
    return installed.string();
  }();
  return found;
}

std::string dataFile(const std::string& name) { return shareDirectory() + "/data/" + name; }

std::string sharedFile(const std::string& relative, const std::string& fallback) {
  std::string path = shareDirectory() + "/" + relative;
  // `fallback` is returned unchecked, also when the path names a directory.
  return exists(path) ? path : fallback;
}

}  // namespace ov::files
