#include "updater/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "platform/sys/text_convert.h"
#include "platform/sys/write_all.h"

namespace bd::updater {
namespace {

constexpr char16_t kTab = u'\t';
constexpr char16_t kBlank = u' ';

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buffer[65536];
    while (ok) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return ok;
}

// Writes a temp file beside `path` and renames it over, so a crash never
// leaves a half-written settings file.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    const mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0644;
    bool ok = fchmod(fd, mode) == 0 && bd::sys::WriteAll(fd, bytes.data(), bytes.size()) &&
              fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

std::u16string DecodeUtf16Le(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return text;
}

std::string EncodeUtf16Le(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

void TrimFront(std::u16string& text, char16_t c) {
    size_t n = 0;
    while (n < text.size() && text[n] == c) {
        ++n;
    }
    text.erase(0, n);
}

void TrimBack(std::u16string& text, char16_t c) {
    while (!text.empty() && text.back() == c) {
        text.pop_back();
    }
}

// Blanks first, then tabs, each at both ends, as the files were always read.
std::u16string TrimField(std::u16string text) {
    TrimFront(text, kBlank);
    TrimBack(text, kBlank);
    TrimFront(text, kTab);
    TrimBack(text, kTab);
    return text;
}

// The runtime's wide-text-to-integer reading: blanks, a sign, digits;
// saturated at the int range.
int ParseLeadingInt(const std::u16string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace

bool IsPrintableLead(char16_t c) {
    return !(c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F));
}

bool FitsOneLine(const std::u16string& key, const std::u16string& value) {
    if (key.find_first_of(u"\n;#[=") != std::u16string::npos ||
        value.find(u'\n') != std::u16string::npos) {
        return false;
    }
    // The saved line "key=value" loses its leading tabs when read; what is
    // left must start with a printable character, or the reading stops there.
    const size_t lead = key.find_first_not_of(kTab);
    return lead == std::u16string::npos || IsPrintableLead(key[lead]);
}

CIniFile::CIniFile(std::string path) : path_(std::move(path)) {}

CIniFile::~CIniFile() = default;

std::u16string CIniFile::CheckCase(std::u16string text) const {
    if (caseFolding_) {
        for (char16_t& c : text) {
            if (c >= u'A' && c <= u'Z') {
                c = static_cast<char16_t>(c - u'A' + u'a');
            }
        }
    }
    return text;
}

CIniFile::SectionMap::iterator CIniFile::FindSection(const std::u16string& name) {
    const std::u16string wanted = CheckCase(name);
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (CheckCase(it->first) == wanted) {
            return it;
        }
    }
    return sections_.end();
}

CIniFile::SectionMap::const_iterator CIniFile::FindSection(const std::u16string& name) const {
    const std::u16string wanted = CheckCase(name);
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (CheckCase(it->first) == wanted) {
            return it;
        }
    }
    return sections_.end();
}

void CIniFile::AddSection(const std::u16string& name) {
    sections_.try_emplace(name);
}

void CIniFile::AddFileComment(const std::u16string& text) {
    fileComments_.push_back(text);
}

void CIniFile::Clear() {
    sections_.clear();
    fileComments_.clear();
}

std::u16string CIniFile::GetString(const std::u16string& section, const std::u16string& key,
                                   const std::u16string& fallback) const {
    auto found = FindSection(section);
    if (found == sections_.end()) {
        return fallback;
    }
    const std::u16string wanted = CheckCase(key);
    for (const auto& [name, value] : found->second.keys) {
        if (CheckCase(name) == wanted) {
            return value;
        }
    }
    return fallback;
}

int CIniFile::GetInt(const std::u16string& section, const std::u16string& key) const {
    // A value of its own cannot collide with this marker: it holds a NUL.
    static const std::u16string kMissing(1, u'\0');
    std::u16string value = GetString(section, key, kMissing);
    return value == kMissing ? -1 : ParseLeadingInt(value);
}

bool CIniFile::SetValue(const std::u16string& section, const std::u16string& key,
                        const std::u16string& value) {
    if (!FitsOneLine(key, value)) {
        return false;
    }
    auto found = FindSection(section);
    if (found == sections_.end()) {
        AddSection(section);
        found = FindSection(section);
    }
    found->second.keys[key] = value;  // exact name: a key of other case is a new key
    return true;
}

bool CIniFile::SetInt(const std::u16string& section, const std::u16string& key, int value) {
    return SetValue(section, key, Utf8ToUtf16(std::to_string(value)));
}

bool CIniFile::IsUnicodeFile() {
    int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        return false;
    }
    unsigned char mark[2];
    ssize_t n = read(fd, mark, sizeof mark);
    close(fd);
    return n == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
}

void CIniFile::ParseLine(std::u16string line, std::u16string& currentSection) {
    const size_t first = line.find_first_of(u";#[=");
    if (first == std::u16string::npos) {
        return;
    }
    const char16_t kind = line[first];
    if (kind == u';' || kind == u'#') {
        std::u16string text = line.substr(first + 1);
        auto section = sections_.empty() ? sections_.end() : FindSection(currentSection);
        if (section != sections_.end()) {
            section->second.comments.push_back(std::move(text));
        } else {
            fileComments_.push_back(std::move(text));
        }
    } else if (kind == u'[') {
        const size_t close = line.rfind(u']');
        if (close != std::u16string::npos && close > first) {
            currentSection = line.substr(first + 1, close - first - 1);
            AddSection(currentSection);
        }
    } else {
        SetValue(currentSection, TrimField(line.substr(0, first)),
                 TrimField(line.substr(first + 1)));
    }
}

bool CIniFile::Load() {
    loadedWhole_ = false;
    utf16_ = IsUnicodeFile();
    std::string bytes;
    if (!ReadWholeFile(path_, bytes)) {
        return false;
    }
    std::u16string text;
    if (utf16_) {
        text = DecodeUtf16Le(std::string_view(bytes).substr(2));
    } else {
        // Editors that save "UTF-8" put a byte-order mark first.
        std::string_view body = bytes;
        if (body.starts_with("\xEF\xBB\xBF")) {
            body.remove_prefix(3);
        }
        text = Utf8ToUtf16(body);
    }
    std::u16string currentSection;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        std::u16string line = text.substr(start, end - start);
        start = end + 1;
        TrimFront(line, kTab);
        if (!line.empty() && line.back() == u'\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        if (!IsPrintableLead(line.front())) {
            std::printf("Failing on char %d\n", static_cast<int>(line.front()));
            std::fflush(stdout);
            return false;
        }
        ParseLine(std::move(line), currentSection);
    }
    loadedWhole_ = true;
    return !sections_.empty();
}

std::u16string CIniFile::Serialise() const {
    static const std::u16string kEol = u"\r\n";
    std::u16string text;
    for (const auto& comment : fileComments_) {
        text += u";" + comment + kEol;
    }
    if (!fileComments_.empty()) {
        text += kEol;
    }
    for (const auto& [name, section] : sections_) {
        text += u"[" + name + u"]" + kEol;
        for (const auto& comment : section.comments) {
            text += u";" + comment + kEol;
        }
        for (const auto& [key, value] : section.keys) {
            text += key + u"=" + value + kEol;
        }
        text += kEol;
    }
    return text;
}

bool CIniFile::Save() {
    const std::u16string text = Serialise();
    std::string bytes = utf16_ ? "\xFF\xFE" + EncodeUtf16Le(text) : Utf16ToUtf8(text);
    std::error_code ec;
    const auto folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        return false;
    }
    return ReplaceFile(path_, bytes);
}

}  // namespace bd::updater
