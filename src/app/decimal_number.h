#pragma once
// Numbers typed on the command line and in scripts: plain decimals only
// ("2", "0.25", ".5", "3."), with nothing before or after them. A sign, a
// space, an exponent, a hexadecimal form or "inf" is no number here.
#include <string_view>

namespace ov::app {

// A finite decimal; `allowMinus` lets a leading '-' stand before it.
bool parseDecimal(std::string_view text, double& out, bool allowMinus = false);

}  // namespace ov::app
