#include "platform/sys/version_note.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace {

std::string FixturePath() {
    return std::string(std::getenv("BD_BINARY_DIR")) + "/tests/version_note_fixture";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

TEST(VersionNote, ReadsWhatTheBuildEmbedded) {
    auto note = bd::sys::ReadVersionNote(FixturePath());
    ASSERT_TRUE(note.has_value());
    ASSERT_TRUE(note->productVersion.has_value());
    EXPECT_EQ(bd::sys::FormatVersion(*note->productVersion), "2.1.6.20855");
    EXPECT_EQ(note->productName, "塔维联屏客户端");
    EXPECT_EQ(note->fileVersion, "2.1.6.20855 \"beta\"");
}

TEST(VersionNote, SurvivesStrip) {
    bdtest::TempDir dir;
    std::string stripped = dir.str() + "stripped";
    std::string command = "strip -o '" + stripped + "' '" + FixturePath() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto note = bd::sys::ReadVersionNote(stripped);
    ASSERT_TRUE(note && note->productVersion);
    EXPECT_EQ(bd::sys::FormatVersion(*note->productVersion), "2.1.6.20855");
}

TEST(VersionNote, NothingForFilesWithoutIt) {
    bdtest::TempDir dir;
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing file", dir.str() + "none"},
        {"folder", dir.str()},
        {"text file", dir.Write("Brightdesk", "#!/bin/sh\necho 2.1.6\n").string()},
        {"empty file", dir.Write("empty", "").string()},
        {"ELF magic only", dir.Write("magic",
                                     "\x7f"
                                     "ELF")
                               .string()},
        {"program without the note", "/bin/sleep"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(bd::sys::ReadVersionNote(c.path).has_value()) << c.name;
    }
    EXPECT_FALSE(bd::sys::ReadVersionNote(FixturePath(), "Other").has_value());
}

// Headers and notes with bounds pointing anywhere: never a crash or an
// out-of-bounds read (the sanitizer build checks the latter).
TEST(VersionNote, CorruptedFilesAreReadSafely) {
    const std::string original = ReadFile(FixturePath());
    ASSERT_GT(original.size(), sizeof(Elf64_Ehdr));
    bdtest::TempDir dir;

    auto check = [&](const std::string& bytes) {
        auto path = dir.Write("corrupt", bytes).string();
        (void)bd::sys::ReadVersionNote(path);
    };

    Elf64_Ehdr ehdr;
    std::memcpy(&ehdr, original.data(), sizeof ehdr);
    // Program-header table out of the file, overflowing, or absurd.
    for (auto patch :
         {+[](Elf64_Ehdr& h) { h.e_phoff = ~0ull; }, +[](Elf64_Ehdr& h) { h.e_phnum = 0xffff; },
          +[](Elf64_Ehdr& h) { h.e_phentsize = 1; },
          +[](Elf64_Ehdr& h) { h.e_phoff = ~0ull - 8; }}) {
        Elf64_Ehdr bad = ehdr;
        patch(bad);
        std::string bytes = original;
        std::memcpy(bytes.data(), &bad, sizeof bad);
        check(bytes);
        EXPECT_FALSE(bd::sys::ReadVersionNote(dir.str() + "corrupt").has_value());
    }
    // Truncated at every interesting length.
    for (size_t length : {size_t{5}, size_t{20}, sizeof ehdr, size_t{100}, original.size() / 2}) {
        check(original.substr(0, length));
    }
    // The note's own size fields set to extremes.
    const std::string owner = std::string("Brightdesk") + '\0';
    size_t at = original.find(owner);
    ASSERT_NE(at, std::string::npos);
    const size_t header = at - 12;
    for (uint32_t value : {0u, 3u, 0x7fffffffu, 0xffffffffu, 0xfffffffcu}) {
        for (size_t field : {size_t{0}, size_t{4}}) {
            std::string bytes = original;
            std::memcpy(bytes.data() + header + field, &value, 4);
            check(bytes);
        }
    }
    // Random byte flips in the first pages.
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = original;
        for (int flips = 0; flips < 8; ++flips) {
            size_t pos = random() % std::min<size_t>(bytes.size(), 8192);
            bytes[pos] = static_cast<char>(random());
        }
        check(bytes);
    }
}

}  // namespace
