#pragma once
// The preference store: typed string / 32-bit integer / float values under
// string keys, kept as one JSON file in the data directory.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace ov {

class Log;

// ReadOnly opens the file for looking only: a damaged file is reported and
// left exactly where and as it is, and nothing is ever written back.
enum class PrefAccess { ReadWrite, ReadOnly };

// Far beyond any real store (a few hundred bytes); a bigger file is damage.
inline constexpr size_t kMaxPrefsFileBytes = 1 << 20;

class PrefStore {
 public:
  using Value = std::variant<std::string, int32_t, float>;

  // An empty path keeps the store in memory only. With ReadWrite a damaged
  // file is moved aside and the store starts empty.
  explicit PrefStore(std::string filePath = {}, Log* log = nullptr, PrefAccess access = PrefAccess::ReadWrite);
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  bool hasKey(const std::string& key) const;
  std::string getString(const std::string& key, const std::string& fallback = {}) const;
  int32_t getInt(const std::string& key, int32_t fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0.0f) const;
  void setString(const std::string& key, const std::string& value);
  void setInt(const std::string& key, int32_t value);
  void setFloat(const std::string& key, float value);

  // Writes pending changes (the engine calls it at the end of every frame
  // and when it shuts down). The first failure is logged and later ones are
  // counted; the values stay pending. A non-finite float or a text that is
  // not UTF-8 is refused (logged), so the file always reads back.
  void flush();
  // Changes that are not on disk (a failing or refused write).
  bool unsaved() const;
  size_t failedWrites() const { return failedWrites_; }
  bool dirty() const { return dirty_; }
  const std::map<std::string, Value>& values() const { return values_; }
  const std::string& filePath() const { return path_; }
  bool readOnly() const { return access_ == PrefAccess::ReadOnly; }
  // Why the file could not be loaded ("<path> is damaged (...)", "cannot
  // read <path>: Permission denied", "<path> is not a regular file"), or empty.
  // A file that cannot be read or is no regular file is never moved or
  // written over; a damaged one is kept aside (a bad entry costs only itself).
  const std::string& loadError() const { return loadError_; }

  // The store as one JSON object: {"key": {"type": "string", "value": ...}}.
  std::string toJson() const;

 private:
  void load();
  void damaged(const std::string& why);
  void refuse(const std::string& why);
  void report(const std::string& text);
  void set(const std::string& key, Value value);

  std::string path_;
  Log* log_;
  PrefAccess access_;
  std::string loadError_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool writeBlocked_ = false;
  size_t failedWrites_ = 0;
  std::string firstFailure_;
};

}  // namespace ov
