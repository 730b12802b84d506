// libFuzzer target for the script reader (--script FILE): any text either
// reads as sensible commands or is refused with one short plain-text line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/script_reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!ov::testing::scriptReadProblem(std::string_view(reinterpret_cast<const char*>(data), size)).empty())
    __builtin_trap();
  return 0;
}
