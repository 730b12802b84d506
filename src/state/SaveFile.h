#pragma once
// The save file in the data directory: one TruckGameData record, read whole
// and written whole. Writes go through a temporary file and a rename, so a
// crash never leaves a torn record behind.
#include <stdexcept>
#include <string>

#include "state/TruckGameData.h"

namespace ov {

// Joined to the data directory as it is (it starts with the slash).
inline constexpr const char* kSaveFileName = "/GameData.Quarnvale";

// Far beyond any real record (a few dozen bytes plus one byte per truck); a
// bigger file is refused before it is read into memory.
inline constexpr size_t kMaxSaveFileBytes = 1 << 20;

// A missing, unreadable or damaged save file; the text names the file and
// what is wrong with it.
struct SaveFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SaveFile {
 public:
  explicit SaveFile(std::string path) : path_(std::move(path)) {}
  static SaveFile inDataDirectory(const std::string& dataDir);

  const std::string& path() const { return path_; }
  // Anything at the path counts, so nothing already there is ever replaced
  // by a new record.
  bool exists() const;
  TruckGameData read() const;
  void write(const TruckGameData& data) const;

 private:
  std::string path_;
};

}  // namespace ov
