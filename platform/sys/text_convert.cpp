#include "platform/sys/text_convert.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts every byte of `in`. An input unit that cannot be converted is
    // skipped (unitSize bytes) and `replacement` is written in its place; with
    // no replacement the conversion fails.
    bool Run(const char* in, size_t inSize, size_t unitSize, std::string_view replacement,
             std::string& out) {
        std::vector<char> buffer(inSize * 4 + 16);
        char* inPtr = const_cast<char*>(in);
        size_t inLeft = inSize;
        while (true) {
            char* outPtr = buffer.data();
            size_t outLeft = buffer.size();
            size_t rc = iconv(cd_, inLeft > 0 ? &inPtr : nullptr, &inLeft, &outPtr, &outLeft);
            out.append(buffer.data(), buffer.size() - outLeft);
            if (rc != static_cast<size_t>(-1)) {
                if (inLeft == 0) {
                    break;
                }
                continue;
            }
            if (errno == E2BIG) {
                continue;
            }
            if ((errno == EILSEQ || errno == EINVAL) && !replacement.empty()) {
                size_t skip = std::min(unitSize, inLeft);
                inPtr += skip;
                inLeft -= skip;
                out.append(replacement);
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                if (inLeft == 0) {
                    break;
                }
                continue;
            }
            return false;
        }
        return true;
    }

private:
    iconv_t cd_;
};

constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";
// char16_t in the machine's byte order, without a byte-order mark.
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// Text of code units in `from` to UTF-8; a unit that cannot be converted
// becomes U+FFFD, or fails the whole text when `replace` is false.
template <class Unit>
std::optional<std::string> UnitsToUtf8(std::basic_string_view<Unit> text, const char* from,
                                       bool replace) {
    std::string out;
    Converter conv("UTF-8", from);
    if (!conv.ok() ||
        !conv.Run(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(Unit),
                  sizeof(Unit), replace ? kUtf8Replacement : std::string_view(), out)) {
        return std::nullopt;
    }
    return out;
}

// Bytes in the encoding `from` to code units in `to`; each byte that cannot
// be decoded becomes U+FFFD. Nullopt when iconv knows either encoding not.
template <class Unit>
std::optional<std::basic_string<Unit>> BytesToUnits(std::string_view bytes, const char* to,
                                                    const char* from) {
    std::string raw;
    Converter conv(to, from);
    const Unit replacement = 0xFFFD;
    if (!conv.ok() ||
        !conv.Run(bytes.data(), bytes.size(), 1,
                  std::string_view(reinterpret_cast<const char*>(&replacement), sizeof(Unit)),
                  raw)) {
        return std::nullopt;
    }
    std::basic_string<Unit> out(raw.size() / sizeof(Unit), Unit{});
    std::memcpy(out.data(), raw.data(), out.size() * sizeof(Unit));
    return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    return BytesToUnits<char16_t>(text, kUtf16, "UTF-8").value_or(std::u16string());
}

std::string Utf16ToUtf8(std::u16string_view text) {
    return UnitsToUtf8(text, kUtf16, true).value_or(std::string());
}

std::string WideToUtf8(std::wstring_view text) {
    return UnitsToUtf8(text, "WCHAR_T", true).value_or(std::string());
}

std::string WideToUtf8(const wchar_t* text) {
    return text == nullptr ? std::string() : WideToUtf8(std::wstring_view(text));
}

std::string WideToAnsi(std::wstring_view text) {
    return WideToUtf8(text);
}

std::string WideToAnsi(const wchar_t* text) {
    return text == nullptr ? std::string() : WideToUtf8(std::wstring_view(text));
}

std::wstring Utf8ToWide(std::string_view text) {
    return BytesToUnits<wchar_t>(text, "WCHAR_T", "UTF-8").value_or(std::wstring());
}

std::wstring Utf8ToWide(const char* text) {
    return text == nullptr ? std::wstring() : Utf8ToWide(std::string_view(text));
}

std::wstring AnsiToWide(std::string_view text) {
    return Utf8ToWide(text);
}

std::wstring AnsiToWide(const char* text) {
    return Utf8ToWide(text);
}

std::string Utf8ToAnsi(const char* text) {
    return WideToUtf8(Utf8ToWide(text));
}

std::optional<std::string> WideToUtf8Iconv(std::wstring_view text) {
    return UnitsToUtf8(text, "WCHAR_T", false);
}

std::optional<std::wstring> CodePageToWide(std::string_view bytes, const char* codePage) {
    return BytesToUnits<wchar_t>(bytes, "WCHAR_T", codePage);
}
