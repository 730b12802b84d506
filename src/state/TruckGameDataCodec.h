#pragma once
// The save record as an MS-NRBF binary serialization stream: a header, one
// library, the TruckGameData class record with its five typed members and
// their values, the truck table as a single-primitive Boolean array (or an
// object-null while there is none), and the message end. Little-endian.
#include <stdexcept>
#include <string>
#include <string_view>

#include "state/TruckGameData.h"

namespace ov {

// Thrown for a stream that does not hold a valid record; the text says where
// (byte offset) and what is wrong.
struct SaveFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The library name written into new streams (any name is accepted on read).
inline constexpr std::string_view kTruckGameDataLibraryName =
    "Ostrevine, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

std::string encodeTruckGameData(const TruckGameData& data);

// Reads one record. Members are matched by name, so any member order works;
// everything else is checked strictly, and every length is checked against
// the bytes that remain before anything is allocated.
TruckGameData decodeTruckGameData(std::string_view bytes);

}  // namespace ov
