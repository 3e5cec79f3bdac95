// UTF-8 and UTF-16 for the updater's texts. Its wide strings are UTF-16, so
// that INI files round-trip and names sort by UTF-16 code units as they were
// meant to.
#pragma once

#include <string>
#include <string_view>

namespace bd::updater {

// Invalid bytes become U+FFFD, never a cut.
std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace bd::updater
