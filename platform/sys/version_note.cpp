#include "platform/sys/version_note.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace bd::sys {
namespace {

// Notes are small; a larger segment is not ours to read.
constexpr uint64_t kMaxNoteSegment = 1 << 20;
constexpr uint64_t kMaxProgramHeaders = 4096;

class File {
public:
    explicit File(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~File() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool ok() const { return fd_ >= 0; }
    uint64_t size() const {
        struct stat st {};
        return fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    }
    // Reads exactly `length` bytes at `offset`.
    bool Read(uint64_t offset, void* buffer, uint64_t length) const {
        auto* out = static_cast<char*>(buffer);
        while (length > 0) {
            ssize_t n = pread(fd_, out, length, static_cast<off_t>(offset));
            if (n <= 0) {
                return false;
            }
            out += n;
            offset += static_cast<uint64_t>(n);
            length -= static_cast<uint64_t>(n);
        }
        return true;
    }

private:
    int fd_;
};

uint64_t AlignUp(uint64_t value, uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

std::string NulTerminatedText(const unsigned char* data, uint64_t length) {
    const auto* begin = reinterpret_cast<const char*>(data);
    const void* nul = std::memchr(begin, '\0', length);
    return std::string(begin, nul ? static_cast<const char*>(nul) : begin + length);
}

// Walks one note segment; fills `note` from the entries of `owner`.
bool ParseNotes(const std::vector<unsigned char>& segment, uint64_t alignment,
                const std::string& owner, VersionNote& note) {
    bool found = false;
    uint64_t pos = 0;
    const uint64_t size = segment.size();
    while (size - pos >= sizeof(Elf64_Nhdr)) {  // 32- and 64-bit headers are equal
        Elf64_Nhdr header;
        std::memcpy(&header, segment.data() + pos, sizeof header);
        pos += sizeof header;
        const uint64_t nameSpan = AlignUp(header.n_namesz, alignment);
        const uint64_t descSpan = AlignUp(header.n_descsz, alignment);
        if (nameSpan > size - pos || descSpan > size - pos - nameSpan) {
            break;
        }
        const unsigned char* name = segment.data() + pos;
        const unsigned char* desc = name + nameSpan;
        pos += nameSpan + descSpan;
        if (header.n_namesz != owner.size() + 1 ||
            std::memcmp(name, owner.c_str(), owner.size() + 1) != 0) {
            continue;
        }
        found = true;
        if (header.n_type == kNoteProductVersion && header.n_descsz == 8) {
            std::array<uint16_t, 4> parts{};
            std::memcpy(parts.data(), desc, 8);
            note.productVersion = parts;
        } else if (header.n_type == kNoteProductName) {
            note.productName = NulTerminatedText(desc, header.n_descsz);
        } else if (header.n_type == kNoteFileVersion) {
            note.fileVersion = NulTerminatedText(desc, header.n_descsz);
        }
    }
    return found;
}

template <typename Ehdr, typename Phdr>
std::optional<VersionNote> ReadNotes(const File& file, uint64_t fileSize,
                                     const std::string& owner) {
    Ehdr ehdr;
    if (fileSize < sizeof ehdr || !file.Read(0, &ehdr, sizeof ehdr)) {
        return std::nullopt;
    }
    if (ehdr.e_phentsize < sizeof(Phdr) || ehdr.e_phnum == 0 || ehdr.e_phnum > kMaxProgramHeaders ||
        ehdr.e_phoff > fileSize ||
        static_cast<uint64_t>(ehdr.e_phnum) * ehdr.e_phentsize > fileSize - ehdr.e_phoff) {
        return std::nullopt;
    }
    VersionNote note;
    bool found = false;
    for (uint64_t i = 0; i < ehdr.e_phnum; ++i) {
        Phdr phdr;
        if (!file.Read(ehdr.e_phoff + i * ehdr.e_phentsize, &phdr, sizeof phdr)) {
            return std::nullopt;
        }
        if (phdr.p_type != PT_NOTE || phdr.p_filesz == 0 || phdr.p_filesz > kMaxNoteSegment ||
            phdr.p_offset > fileSize || phdr.p_filesz > fileSize - phdr.p_offset) {
            continue;
        }
        std::vector<unsigned char> segment(phdr.p_filesz);
        if (!file.Read(phdr.p_offset, segment.data(), segment.size())) {
            continue;
        }
        const uint64_t alignment = phdr.p_align == 8 ? 8 : 4;
        found = ParseNotes(segment, alignment, owner, note) || found;
    }
    if (!found) {
        return std::nullopt;
    }
    return note;
}

}  // namespace

std::optional<VersionNote> ReadVersionNote(const std::string& path, const std::string& owner) {
    File file(path);
    if (!file.ok()) {
        return std::nullopt;
    }
    const uint64_t fileSize = file.size();
    unsigned char ident[EI_NIDENT];
    if (fileSize < EI_NIDENT || !file.Read(0, ident, EI_NIDENT) ||
        std::memcmp(ident, ELFMAG, SELFMAG) != 0) {
        return std::nullopt;
    }
    // Only the byte order of this machine: the note is read as native words.
    const unsigned char nativeData =
        __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != nativeData) {
        return std::nullopt;
    }
    if (ident[EI_CLASS] == ELFCLASS64) {
        return ReadNotes<Elf64_Ehdr, Elf64_Phdr>(file, fileSize, owner);
    }
    if (ident[EI_CLASS] == ELFCLASS32) {
        return ReadNotes<Elf32_Ehdr, Elf32_Phdr>(file, fileSize, owner);
    }
    return std::nullopt;
}

std::string FormatVersion(const std::array<uint16_t, 4>& parts) {
    return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
           std::to_string(parts[2]) + "." + std::to_string(parts[3]);
}

}  // namespace bd::sys
