/*
 * Reads and edits ini files as lists of text lines, loading the file anew on each call, so nothing
 * is cached between calls. A read finds the section, then the key within its range of lines; a
 * write changes those lines in memory and replaces the whole file through a temporary one, which
 * leaves comments and unknown lines in place. The public functions take the process-wide mutex and
 * the helpers rely on it being held. That mutex is not recursive, so a helper must not call back
 * into a public function.
 */
#include "platform/sys/private_profile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/sys/write_failure.h"

namespace bd::sys {
namespace {

// One lock for every ini file of the process: a read-modify-write must not
// interleave with another on the same file.
std::mutex g_profileMutex;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";

// The result is a view into `text`, so it lives no longer than the string behind it. Text of
// nothing but blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters alone, independent of the locale. The bytes of other UTF-8
        // characters must match exactly, so "Ä" and "ä" are different names.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The file as lines, with what a rewrite must keep: the byte-order mark and
// the line-end style.
struct Document {
    bool bom = false;
    // One style for the whole file: WriteDocument puts it after every line, the last one included.
    std::string newline = "\n";
    std::vector<std::string> lines;
};

// Writers need the difference: a missing file is a valid empty start, while an unreadable one has
// content that must not be replaced.
enum class ReadResult { Read, Missing, Unreadable };

// Whole-file read with POSIX calls: a folder or an unreadable file at the
// path is reported, not thrown.
ReadResult ReadDocument(const std::string& path, Document& doc) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    }
    struct stat st {};
    // Opening a folder for reading succeeds, so the type has to be checked on the open descriptor.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return ReadResult::Unreadable;
    }
    std::string text;
    char chunk[8192];
    while (true) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            close(fd);
            return ReadResult::Unreadable;
        }
        if (n == 0) {
            break;
        }
        text.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    // Has to go before the lines are split; otherwise the first line would start with the mark
    // instead of '[' and its section would not be found.
    if (text.starts_with(kBom)) {
        doc.bom = true;
        text.erase(0, kBom.size());
    }
    // A single CRLF anywhere selects CRLF for the document, so a file with mixed line ends comes
    // out uniform after a rewrite.
    if (text.find("\r\n") != std::string::npos) {
        doc.newline = "\r\n";
    }
    size_t start = 0;
    // Both "a\nb\n" and "a\nb" give the two lines "a" and "b": a final line end adds no empty
    // line, and a last line without one is still kept.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        doc.lines.push_back(std::move(line));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return ReadResult::Read;
}

// A text that would end the line or change what the line is cannot be written.
bool FitsOnOneLine(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos;
}

bool IsWritableSection(std::string_view section) {
    // SectionName stops at the first ']', so a section written as "a]b" would be read back as "a".
    // An empty name passes, and "[]" is recognised as its header.
    return FitsOnOneLine(section) && section.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view key) {
    // The first character is tested after trimming because the readers trim too: " ;x" would come
    // back as a comment. A '=' inside the key would move part of it into the value, as KeyValue
    // splits at the first one.
    std::string_view t = Trim(key);
    return FitsOnOneLine(key) && !t.empty() && key.find('=') == std::string_view::npos &&
           t.front() != '[' && t.front() != ';' && t.front() != '#';
}

// Whatever follows the first ']' is ignored, so "[ Main ] ; note" names the section "Main". A line
// without the closing bracket is no header and stays part of the section above it.
std::optional<std::string_view> SectionName(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.size() < 2 || t.front() != '[') {
        return std::nullopt;
    }
    size_t close = t.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return Trim(t.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
    std::string_view t = Trim(line);
    return !t.empty() && (t.front() == ';' || t.front() == '#');
}

// Key and raw value of a "key=value" line.
std::optional<std::pair<std::string_view, std::string_view>> KeyValue(std::string_view line) {
    // Tested before the '=', so that a setting that is commented out, such as ";port=80", is not
    // taken for a key.
    if (IsComment(line)) {
        return std::nullopt;
    }
    // The first '=' splits the line, so later ones belong to the value: "url=a=b" gives "url" and
    // "a=b". Both parts are views into the line.
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    return std::make_pair(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
}

// [begin, end) of the first section with this name; begin is the header line.
struct Range {
    size_t begin;
    size_t end;
};

// A section runs up to the next header or the end of the file. For the lines "[A]", "x=1", "" and
// "[B]", the range of A is 0 to 3, blank line included. When a name occurs twice, the first one
// counts and the later one is not searched.
std::optional<Range> FindSection(const Document& doc, std::string_view section) {
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        auto name = SectionName(doc.lines[i]);
        if (name && EqualsNoCase(*name, section)) {
            size_t end = i + 1;
            while (end < doc.lines.size() && !SectionName(doc.lines[end])) {
                ++end;
            }
            return Range{i, end};
        }
    }
    return std::nullopt;
}

// Starts after the header line; of duplicate keys, the first wins for reading, changing and
// deleting alike.
std::optional<size_t> FindKey(const Document& doc, const Range& range, std::string_view key) {
    for (size_t i = range.begin + 1; i < range.end; ++i) {
        auto kv = KeyValue(doc.lines[i]);
        if (kv && EqualsNoCase(kv->first, key)) {
            return i;
        }
    }
    return std::nullopt;
}

// Takes no lock itself; both callers hold g_profileMutex. An empty optional stands for a missing
// key as well as for a file that could not be read.
std::optional<std::string> ReadValue(std::string_view section, std::string_view key,
                                     const std::string& path) {
    Document doc;
    if (ReadDocument(path, doc) != ReadResult::Read) {
        return std::nullopt;
    }
    auto range = FindSection(doc, section);
    if (!range) {
        return std::nullopt;
    }
    auto index = FindKey(doc, *range, key);
    if (!index) {
        return std::nullopt;
    }
    std::string_view value = KeyValue(doc.lines[*index])->second;
    // The minimum of two characters keeps a lone quote from counting as both ends. Trimming came
    // first, so blanks inside the quotes survive: the raw value "' a '" becomes " a ".
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// Removes "<file>.tmp<pid>" files that processes which have ended left
// behind when a write of theirs was cut short; a live writer's file stays.
void RemoveStaleTemporaries(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + ".tmp";
    std::error_code ec;
    // A bare file name has an empty parent path, which could not be listed; its folder is the
    // current one.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || name.size() == prefix.size()) {
            continue;
        }
        const std::string_view digits = std::string_view(name).substr(prefix.size());
        pid_t pid = 0;
        const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        // The whole suffix has to be a process number, so "app.ini.tmp12x" is left alone. Zero and
        // negative numbers must not reach kill, where they address groups of processes. The file
        // of this process is skipped, since WriteDocument truncates and reuses that name anyway.
        if (err != std::errc() || end != digits.data() + digits.size() || pid <= 0 ||
            pid == getpid()) {
            continue;
        }
        // Signal 0 sends nothing and just asks whether the process exists. ESRCH alone means that
        // it has ended; EPERM means that it runs under another user, and its file must stay.
        if (kill(pid, 0) != 0 && errno == ESRCH) {
            std::error_code removeError;
            std::filesystem::remove(entry.path(), removeError);
        }
    }
}

// 0 when written, else the errno value of what failed.
int WriteDocument(const Document& doc, const std::string& path) {
    RemoveStaleTemporaries(path);
    std::string text;
    if (doc.bom) {
        text += kBom;
    }
    for (const auto& line : doc.lines) {
        text += line;
        text += doc.newline;
    }
    // The rename puts a new file in place of the old one, so the permission bits of the old file
    // are read here and requested for the new one.
    mode_t mode = 0644;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    }
    // The name depends on the path and process number alone, so two threads writing the same file
    // would share it; the callers' mutex prevents that. Being in the same folder keeps the rename
    // within one file system.
    std::string temp = path + ".tmp" + std::to_string(getpid());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        return errno;
    }
    // The error is passed in as a value, taken before close and unlink can change errno. A 0 is
    // turned into EIO because 0 from this function means written.
    auto fail = [&](int error) {
        close(fd);
        unlink(temp.c_str());
        return error != 0 ? error : EIO;
    };
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return fail(n < 0 ? errno : EIO);
        }
        written += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename gives it the real name; otherwise a crash
    // could leave an empty or partial file in place of the old settings.
    if (fsync(fd) != 0) {
        return fail(errno);
    }
    // `fail` is not used from here on because it would close the descriptor a second time.
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        return error;
    }
    // Readers that open the path find either the old content or the complete new one, as rename
    // swaps the name in one step.
    if (rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        unlink(temp.c_str());
        return error;
    }
    return 0;
}

// Index after the last key or comment line of a section, so new keys join the
// keys rather than the blank lines that separate sections.
size_t InsertionPoint(const Document& doc, const Range& range) {
    // Steps back over trailing blank lines but not past the header. With "[A]", "x=1", "" and
    // "[B]" it goes from 3 to 2, so a new key lands directly under "x=1".
    size_t at = range.end;
    while (at > range.begin + 1 && Trim(doc.lines[at - 1]).empty()) {
        --at;
    }
    return at;
}

// Applies one entry to the document; false when nothing had to change (a
// key to delete that is not there).
bool SetEntry(Document& doc, const ProfileEntry& entry) {
    auto range = FindSection(doc, entry.section);
    // No value means delete. The section header stays even when its last key goes.
    if (!entry.value) {
        if (!range) {
            return false;
        }
        auto index = FindKey(doc, *range, entry.key);
        if (!index) {
            return false;
        }
        doc.lines.erase(doc.lines.begin() + static_cast<long>(*index));
        return true;
    }
    std::string line = std::string(entry.key) + "=" + std::string(*entry.value);
    if (!range) {
        // Sets the new section apart with a blank line, unless the file is empty or already ends
        // in one.
        if (!doc.lines.empty() && !Trim(doc.lines.back()).empty()) {
            doc.lines.emplace_back();
        }
        doc.lines.push_back("[" + std::string(entry.section) + "]");
        doc.lines.push_back(line);
    } else if (auto index = FindKey(doc, *range, entry.key)) {
        // Keep the key as the file spells it.
        std::string_view old = doc.lines[*index];
        // `existingKey` is a view into the very line being replaced. This works because the new
        // string is built completely before it is assigned. Setting "name" on the line "Name =
        // old" gives "Name=new".
        std::string_view existingKey = Trim(old.substr(0, old.find('=')));
        doc.lines[*index] = std::string(existingKey) + "=" + std::string(*entry.value);
    } else {
        doc.lines.insert(doc.lines.begin() + static_cast<long>(InsertionPoint(doc, *range)), line);
    }
    // Also true when the new value equals the old one, so such a write still replaces the file.
    return true;
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, const std::string& path) {
    std::lock_guard lock(g_profileMutex);
    // A key that exists with an empty value returns the empty string, not the fallback.
    if (auto value = ReadValue(section, key, path)) {
        return *value;
    }
    // Strips spaces at the end of the fallback; tabs and leading blanks stay.
    size_t last = fallback.find_last_not_of(' ');
    return std::string(last == std::string_view::npos ? std::string_view()
                                                      : fallback.substr(0, last + 1));
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback,
                         const std::string& path) {
    std::optional<std::string> value;
    {
        // The lock covers the file access; parsing works on a copy and needs none.
        std::lock_guard lock(g_profileMutex);
        value = ReadValue(section, key, path);
    }
    if (!value) {
        return fallback;
    }
    const char* p = value->c_str();
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    long long number = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        number = number * 10 + (*p - '0');
        // Capping after each digit keeps long numbers from overflowing. The cast below then keeps
        // the low 32 bits: "3000000000" comes back as -1294967296, and anything from 4294967295 up
        // as -1. Text after the digits is ignored, so "12px" gives 12.
        if (number > 0xFFFFFFFFLL) {
            number = 0xFFFFFFFFLL;
        }
    }
    return static_cast<int>(negative ? -number : number);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               const std::optional<std::string_view>& value,
                               const std::string& path) {
    // Takes no lock here, as the function it calls takes the mutex itself.
    return WritePrivateProfileStrings({{section, key, value}}, path);
}

bool WritePrivateProfileStrings(std::initializer_list<ProfileEntry> entries,
                                const std::string& path) {
    // Every entry is checked before the file is touched, so one bad entry stops the whole group.
    // Keys to be deleted have to pass as well.
    for (const ProfileEntry& entry : entries) {
        if (!IsWritableSection(entry.section) || !IsWritableKey(entry.key) ||
            (entry.value && !FitsOnOneLine(*entry.value))) {
            return false;
        }
    }
    std::lock_guard lock(g_profileMutex);
    Document doc;
    ReadResult read = ReadDocument(path, doc);
    if (read == ReadResult::Unreadable) {
        // Rewriting would replace a file we could not read, losing its content.
        return false;
    }
    bool changed = false;
    for (const ProfileEntry& entry : entries) {
        // SetEntry has to stand first: with `changed` on the left, the || would skip every entry
        // after the first change.
        changed = SetEntry(doc, entry) || changed;
    }
    // Deleting keys that are not there succeeds without a write, and so does not create a missing
    // file.
    if (!changed) {
        return true;
    }
    const int error = WriteDocument(doc, path);
    if (error != 0) {
        TellWriteFailure("WritePrivateProfileString", path, error);
    }
    return error == 0;
}

bool DeletePrivateProfileSection(std::string_view section, const std::string& path) {
    std::lock_guard lock(g_profileMutex);
    Document doc;
    ReadResult read = ReadDocument(path, doc);
    if (read != ReadResult::Read) {
        // Without a file the section is gone already, which counts as success; an unreadable file
        // is a failure.
        return read == ReadResult::Missing;
    }
    auto range = FindSection(doc, section);
    if (!range) {
        return true;
    }
    // Removes the header and everything up to the next one, comments and blank lines included. If
    // the name occurs again further down, that section stays and becomes the one that reads find.
    doc.lines.erase(doc.lines.begin() + static_cast<long>(range->begin),
                    doc.lines.begin() + static_cast<long>(range->end));
    const int error = WriteDocument(doc, path);
    if (error != 0) {
        TellWriteFailure("DeletePrivateProfileSection", path, error);
    }
    return error == 0;
}

}  // namespace bd::sys
