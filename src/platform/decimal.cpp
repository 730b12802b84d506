#include "platform/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ov {

std::string shortestDecimal(float value) {
#if defined(__cpp_lib_to_chars)
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
#else
  return shortestDecimalByPrintf(value);
#endif
}

namespace {
std::string printed(const char* format, int digits, float value) {
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, format, digits, static_cast<double>(value));
  return std::string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}
}  // namespace

// The fewest significant digits that read back exactly, written plainly or
// with an exponent, whichever is shorter (plainly on a tie), as to_chars does.
std::string shortestDecimalByPrintf(float value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
  for (int digits = 1; digits <= 9; ++digits) {
    std::string scientific = printed("%.*e", digits - 1, value);
    if (std::strtof(scientific.c_str(), nullptr) != value) continue;
    int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    std::string plain = printed("%.*f", exponent >= digits - 1 ? 0 : digits - 1 - exponent, value);
    return plain.size() <= scientific.size() ? plain : scientific;
  }
  return printed("%.*g", 9, value);
}

}  // namespace ov
