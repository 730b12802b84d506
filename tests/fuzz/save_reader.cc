// libFuzzer target for the save-record reader: any input either reads as a
// record or is refused with SaveFormatError; a record that reads writes back
// to the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "state/TruckGameDataCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    ov::TruckGameData record = ov::decodeTruckGameData(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!(ov::decodeTruckGameData(ov::encodeTruckGameData(record)) == record)) __builtin_trap();
  } catch (const ov::SaveFormatError&) {
  }
  return 0;
}
