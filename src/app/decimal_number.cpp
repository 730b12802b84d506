#include "app/decimal_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace ov::app {

bool parseDecimal(std::string_view text, double& out, bool allowMinus) {
  std::string_view digits = text;
  if (allowMinus && !digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  bool sawDigit = false, sawPoint = false;
  for (char c : digits) {
    if (c >= '0' && c <= '9') sawDigit = true;
    else if (c == '.' && !sawPoint) sawPoint = true;
    else return false;
  }
  if (!sawDigit) return false;
  double value = 0;
#if defined(__cpp_lib_to_chars)
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
#else
  // No float from_chars (libc++ 13, the browser build): the text is a plain
  // decimal by now, which strtod reads the same way in the C locale.
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return false;
#endif
  out = value;
  return true;
}

}  // namespace ov::app
