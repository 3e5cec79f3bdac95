// Version note, in place of the version resource of a Windows executable: an
// ELF note (owner "Brightdesk") that the build embeds with the CMake helper
// bd_version_note() (cmake/BrightdeskVersionNote.cmake). It lies in a PT_NOTE
// segment, so it survives strip, and it is read from the file without running it.
//
// Note types under the owner:
//   1  product version: four 16-bit numbers in the file's byte order
//      (major, minor, build, revision), like the fixed part's MS/LS words
//   2  product name, UTF-8, NUL-terminated
//   3  file version text, UTF-8, NUL-terminated
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace bd::sys {

inline constexpr const char* kVersionNoteOwner = "Brightdesk";
inline constexpr uint32_t kNoteProductVersion = 1;
inline constexpr uint32_t kNoteProductName = 2;
inline constexpr uint32_t kNoteFileVersion = 3;

struct VersionNote {
    std::optional<std::array<uint16_t, 4>> productVersion;
    std::string productName;
    std::string fileVersion;
};

// Reads the notes of `owner` from the ELF file at `path`, checking every bound.
// Nullopt when the file cannot be read, is not an ELF file this machine can
// read, or carries no note of that owner.
std::optional<VersionNote> ReadVersionNote(const std::string& path,
                                           const std::string& owner = kVersionNoteOwner);

// "%d.%d.%d.%d" of the four numbers.
std::string FormatVersion(const std::array<uint16_t, 4>& parts);

}  // namespace bd::sys
