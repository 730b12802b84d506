#include "app/decimal_number.h"

#include <charconv>
#include <cmath>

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
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace ov::app
