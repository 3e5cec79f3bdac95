// Conversions between wide text (std::wstring, UTF-32 on Linux), UTF-16
// (std::u16string, the updater's text), UTF-8 and the "ANSI" code page. On
// Linux the narrow encoding of the locale is UTF-8, so the ANSI forms equal
// the UTF-8 ones. Invalid input becomes U+FFFD, never a cut.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Windows code-page ids, kept for callers that name them.
constexpr unsigned CP_ACP = 0;
constexpr unsigned CP_OEMCP = 1;
constexpr unsigned CP_UTF8 = 65001;

// Linux has no separate file-API code page.
constexpr bool AreFileApisANSI() {
    return true;
}

std::string WideToAnsi(const wchar_t* text);
std::string WideToAnsi(std::wstring_view text);
std::wstring AnsiToWide(const char* text);
std::wstring AnsiToWide(std::string_view text);
std::wstring Utf8ToWide(const char* text);
std::wstring Utf8ToWide(std::string_view text);
std::string Utf8ToAnsi(const char* text);
std::string WideToUtf8(const wchar_t* text);
std::string WideToUtf8(std::wstring_view text);

// Each invalid byte becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The whole text through iconv; nullopt when iconv cannot convert it.
std::optional<std::string> WideToUtf8Iconv(std::wstring_view text);

// Bytes of a legacy code page (such as "GBK") to wide text; nullopt when the
// code page is unknown. Undecodable bytes become U+FFFD.
std::optional<std::wstring> CodePageToWide(std::string_view bytes, const char* codePage);
