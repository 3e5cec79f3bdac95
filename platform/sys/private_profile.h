// Private-profile ini files with the Windows semantics our callers rely on:
// sections and keys compared without case, a missing file or key gives the
// default, a write creates the file and the section, a null value deletes the
// key, the integer read takes the leading number, comments and unknown lines
// survive a rewrite, a UTF-8 byte-order mark is accepted. Files are UTF-8.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace bd::sys {

// The value of [section] key, trimmed of blanks and of one pair of matching
// quotes; `fallback` (trailing blanks removed) when the file, section or key is missing.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, const std::string& path);

// The leading decimal number of the value (optional sign; 0 when it starts with
// no digit); `fallback` when the key is missing.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int fallback,
                         const std::string& path);

// Sets [section] key to `value`, creating the file and the section as needed;
// a null value deletes the key. The file is replaced atomically. False when it
// cannot be read or written, and when a section, key or value would not stay
// one line of its own kind (a line end anywhere, ']' in the section, '=' in the
// key, a key that reads as a comment or a section): outside text such as a
// server's version must not add lines to a settings file. The temporary file
// of a write that was cut short ("<file>.tmp<pid>" of a process that has
// ended) goes at the next write. A file that cannot be written is told once in
// the debug output.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               const std::optional<std::string_view>& value,
                               const std::string& path);

// One key of a write: [section] key = value (a null value deletes the key).
struct ProfileEntry {
    std::string_view section;
    std::string_view key;
    std::optional<std::string_view> value;
};

// Several keys in one replacement of the file: whoever reads it, and whatever
// ends the process meanwhile, finds all of them written or none. False, with
// nothing written, when one entry could not be (as above).
bool WritePrivateProfileStrings(std::initializer_list<ProfileEntry> entries,
                                const std::string& path);

// Removes a whole section with its keys.
bool DeletePrivateProfileSection(std::string_view section, const std::string& path);

}  // namespace bd::sys
