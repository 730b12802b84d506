#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ov::files {

std::function<void(const std::string&)> beforeRenameHook;

bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

static std::string errnoText(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

void writeAtomically(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw FileError(errnoText("cannot create", temp));
  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string msg = errnoText("cannot write", temp);
      ::close(fd);
      ::unlink(temp.c_str());
      throw FileError(msg);
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    std::string msg = errnoText("cannot flush", temp);
    ::unlink(temp.c_str());
    throw FileError(msg);
  }
  if (beforeRenameHook) beforeRenameHook(temp);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::string msg = errnoText("cannot replace", path);
    ::unlink(temp.c_str());
    throw FileError(msg);
  }
  // Make the rename itself durable.
  std::string dir = std::filesystem::path(path).parent_path().string();
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

std::string keepAside(const std::string& path, const std::string& reason) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  std::string base = path + "." + reason + "-" + std::to_string(stamp);
  std::string target = base;
  for (int i = 1; exists(target); ++i) target = base + "-" + std::to_string(i);
  std::error_code ec;
  std::filesystem::rename(path, target, ec);
  if (ec) throw FileError("cannot move " + path + " aside: " + ec.message());
  return target;
}

void ensureDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) throw FileError("cannot create directory " + path + ": " + ec.message());
}

std::string dataFile(const std::string& name) { return std::string(OV_DATA_DIR) + "/" + name; }

}  // namespace ov::files
