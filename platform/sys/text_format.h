// printf-style formatting into a std::string, shared by the logger and the
// debug output.
#pragma once

#include <cstdarg>
#include <string>

namespace bd::sys {

std::string FormatV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace bd::sys
