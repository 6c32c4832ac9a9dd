// Number fields of the text result files, written several times faster than printf and
// with exactly its bytes.
#pragma once

#include <string>

namespace quarn {

// printf's "%<width>.<precision>E" of v (the C locale, rounding to nearest).
void AppendScientific(std::string& out, double v, int width, int precision);
// printf's "%<width>d" of v.
void AppendInteger(std::string& out, int v, int width);

}  // namespace quarn
