// Query values in request URLs: escaping outside text on the way in, values
// the service gave going back as given, and masking secrets in the copies of
// URLs that diagnostics print.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

// Percent-encodes, upper-case hex, every byte for which `plain` is false.
std::string PercentEncode(std::string_view bytes, bool (*plain)(unsigned char));

// Percent-encodes every byte outside the unreserved set (letters, digits and
// "-._~"), upper-case hex. Digits, ids and plain tokens pass unchanged.
std::string EscapeQueryValue(std::string_view value);

// A value the service gave (an id, a token) as it goes back into a query: as
// given, but for what would end the value, add a key or cut the address ("&",
// "#", "+", "?", "=", blank and control characters), which is percent-encoded.
// "%" and everything else pass, so the escapes the value carries stay as sent.
std::string QueryValueAsGiven(std::string_view value);
std::wstring QueryValueAsGiven(std::wstring_view value);

// The query keys whose values never reach a log or the debug output: the
// password, the connect code and the watch/digest value that goes with them.
inline constexpr std::array<std::string_view, 3> kSecretQueryKeys = {"pwd", "connectCode", "enc"};

// A copy of the URL with the value of every query key in `keys` replaced by
// "***" (keys compared exactly; a fragment is dropped).
std::string MaskQueryValues(std::string_view url,
                            std::span<const std::string_view> keys = kSecretQueryKeys);
