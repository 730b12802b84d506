/*
 * Moves the save record between disk and memory, reporting file and format errors as
 * SaveFileError. A read checks presence, then size, and only then loads and decodes the bytes.
 */
#include "state/SaveFile.h"

#include <filesystem>

#include "platform/files.h"
#include "state/TruckGameDataCodec.h"

namespace ov {

SaveFile SaveFile::inDataDirectory(const std::string& dataDir) {
  if (dataDir.empty()) throw SaveFileError("there is no data directory to keep the save file in");
  return SaveFile(dataDir + kSaveFileName);
}

bool SaveFile::exists() const {
  // symlink_status does not follow a link, so a link whose target is gone still counts as present.
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path_, ec));
}

TruckGameData SaveFile::read() const {
  std::error_code ec;
  if (!exists()) throw SaveFileError("save file " + path_ + " is missing");
  auto size = std::filesystem::file_size(path_, ec);
  if (ec) throw SaveFileError("save file " + path_ + " cannot be read: " + ec.message());
  // Exactly 1048576 bytes still passes; one more is refused.
  if (size > kMaxSaveFileBytes)
    throw SaveFileError("save file " + path_ + " is damaged: it is " + std::to_string(size) +
                        " bytes long, far too long for a save record");
  auto bytes = files::readAll(path_);
  if (!bytes) throw SaveFileError("save file " + path_ + " cannot be read");
  try {
    return decodeTruckGameData(*bytes);
  } catch (const SaveFormatError& e) {
    // Adds the path to the decoder's message, which knows only the byte offset.
    throw SaveFileError("save file " + path_ + " is damaged: " + e.what());
  }
}

void SaveFile::write(const TruckGameData& data) const {
  try {
    files::writeAtomically(path_, encodeTruckGameData(data));
  } catch (const files::FileError& e) {
    throw SaveFileError(std::string("save file cannot be written: ") + e.what());
  }
}

}  // namespace ov
