#include "common/text_convert.h"

#include <iconv.h>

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

std::string WideToUtf8Bytes(std::wstring_view text, bool replace, bool* ok) {
    std::string out;
    Converter conv("UTF-8", "WCHAR_T");
    bool done = conv.ok() &&
                conv.Run(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t),
                         sizeof(wchar_t), replace ? kUtf8Replacement : std::string_view(), out);
    if (ok != nullptr) {
        *ok = done;
    }
    return done ? out : std::string();
}

std::wstring BytesToWide(std::string_view bytes, const char* from, bool* ok) {
    std::string raw;
    Converter conv("WCHAR_T", from);
    const wchar_t replacement = 0xFFFD;
    bool done = conv.ok() && conv.Run(bytes.data(), bytes.size(), 1,
                                      std::string_view(reinterpret_cast<const char*>(&replacement),
                                                       sizeof(replacement)),
                                      raw);
    if (ok != nullptr) {
        *ok = done;
    }
    if (!done) {
        return {};
    }
    std::wstring out(raw.size() / sizeof(wchar_t), L'\0');
    std::memcpy(out.data(), raw.data(), out.size() * sizeof(wchar_t));
    return out;
}

}  // namespace

std::string WideToUtf8(std::wstring_view text) {
    return WideToUtf8Bytes(text, true, nullptr);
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
    return BytesToWide(text, "UTF-8", nullptr);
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
    bool ok = false;
    std::string out = WideToUtf8Bytes(text, false, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::wstring> CodePageToWide(std::string_view bytes, const char* codePage) {
    bool ok = false;
    std::wstring out = BytesToWide(bytes, codePage, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return out;
}
