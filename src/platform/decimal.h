#pragma once
// The shortest decimal text that reads back as the same float.
#include <string>

namespace ov {

std::string shortestDecimal(float value);
// The same text found by printf and strtof, for a standard library without
// float std::to_chars (libc++ 13, the browser build's).
std::string shortestDecimalByPrintf(float value);

}  // namespace ov
