#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// A bad value quoted in a message: at most pMaxBytes of it, with control bytes, C1 controls and
// broken UTF-8 written as \xNN so that nothing read from a file can drive the terminal, and a
// note of how much was cut. A megabyte of garbage in a file stays one short line on stderr.
std::string PrintableText(std::string_view pText, std::size_t pMaxBytes = 48);

}  // namespace eng
