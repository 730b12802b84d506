// libFuzzer target for the table reader: any text of any of the seven tables
// either reads (with finite numbers in their ranges) or is refused with one
// TableError of one line; nothing else escapes, nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/table_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    ov::fuzz::readTableInput(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const ov::tables::TableError& e) {
    if (std::string_view(e.what()).find('\n') != std::string_view::npos) __builtin_trap();  // one line
  } catch (...) {
    __builtin_trap();
  }
  return 0;
}
