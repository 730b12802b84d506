#pragma once
// The preference store: typed string / 32-bit integer / float values under
// string keys, kept as one JSON file in the data directory.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace ov {

class Log;

// ReadOnly opens the file for looking only: a damaged file is reported and
// left exactly where and as it is, and nothing is ever written back.
enum class PrefAccess { ReadWrite, ReadOnly };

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
  // and when it shuts down). Failures are logged; the values stay pending.
  void flush();
  bool dirty() const { return dirty_; }
  const std::map<std::string, Value>& values() const { return values_; }
  const std::string& filePath() const { return path_; }
  bool readOnly() const { return access_ == PrefAccess::ReadOnly; }
  // Why the file could not be loaded ("<path> is damaged (...)"), or empty.
  const std::string& loadError() const { return loadError_; }

  // The store as one JSON object: {"key": {"type": "string", "value": ...}}.
  std::string toJson() const;

 private:
  void load();
  void set(const std::string& key, Value value);

  std::string path_;
  Log* log_;
  PrefAccess access_;
  std::string loadError_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

}  // namespace ov
