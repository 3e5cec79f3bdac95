/*
 * Exercises reading, writing and deleting entries of an INI file by section and key. Each test
 * works on one Configure.ini in its own temp folder, sets its text, makes a call and compares
 * either the value returned or the whole file afterwards. Comparing the whole file is what shows
 * that comments, line ends, spelling and foreign sections survive a write. Later tests cover
 * refused text, places that cannot be written, several keys in one replacement and leftover
 * temporary files.
 */
#include "platform/sys/private_profile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace bd::sys {
namespace {

// The helpers all act on the same path, so Given sets the starting text and Content shows what the
// calls under test made of it.
class PrivateProfileTest : public testing::Test {
protected:
    std::string Path() const { return (dir_.path() / "Configure.ini").string(); }
    void Given(const std::string& content) const { dir_.Write("Configure.ini", content); }
    std::string Content() const { return dir_.Read("Configure.ini"); }
    bool Exists() const { return std::filesystem::exists(Path()); }

    bdtest::TempDir dir_;
};

TEST_F(PrivateProfileTest, ReadsLikeWindows) {
    // Names match without case, and the first matching key wins. A line is split at its first
    // equals sign, so k=a=b yields a=b. Blanks around the value go, then one matching pair of
    // quotes. The fallback stands in for a missing key, not for an empty value: "k=" gives an
    // empty string even with the fallback "def".
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        const char* section;
        const char* key;
        const char* fallback;
        const char* expected;
    } cases[] = {
        {"missing file", nullptr, "S", "k", "def", "def"},
        {"missing section", "[T]\nk=v\n", "S", "k", "def", "def"},
        {"missing key", "[S]\nj=v\n", "S", "k", "def", "def"},
        {"fallback loses trailing blanks", "", "S", "k", "def  ", "def"},
        {"section and key without case", "[ConfigInfo]\r\nDebug=1\r\n", "CONFIGINFO", "debug", "0",
         "1"},
        {"blanks around key and value", "[S]\n  k  =  v w  \n", "S", "k", "", "v w"},
        {"blanks inside the section brackets", "[ S ]\nk=v\n", "S", "k", "", "v"},
        {"one pair of quotes removed", "[S]\nk=\"a b\"\n", "S", "k", "", "a b"},
        {"single quotes too", "[S]\nk='x'\n", "S", "k", "", "x"},
        {"unmatched quote kept", "[S]\nk=\"x\n", "S", "k", "", "\"x"},
        {"empty value is a value", "[S]\nk=\n", "S", "k", "def", ""},
        {"first of two keys", "[S]\nk=1\nk=2\n", "S", "k", "", "1"},
        {"value keeps further equals signs", "[S]\nk=a=b\n", "S", "k", "", "a=b"},
        {"comment is no key", "[S]\n;k=1\n#k=2\n", "S", "k", "def", "def"},
        {"key before any section", "k=1\n[S]\n", "S", "k", "def", "def"},
        {"key of the next section", "[S]\n[T]\nk=1\n", "S", "k", "def", "def"},
        {"byte-order mark", "\xEF\xBB\xBF[S]\r\nk=v\r\n", "S", "k", "", "v"},
        {"no line end at the end", "[S]\nk=v", "S", "k", "", "v"},
        {"UTF-8 value", "[S]\nName=塔维联屏\n", "S", "name", "", "塔维联屏"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the case with no file would read the one left by the case before it.
        std::filesystem::remove(Path());
        if (c.file != nullptr) {
            Given(c.file);
        }
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, c.fallback, Path()), c.expected);
    }
}

TEST_F(PrivateProfileTest, IntegerReadTakesTheLeadingNumber) {
    // Text after the number is ignored, so 12abc gives 12 and 1.9 gives 1. A key that is present
    // but holds no number gives 0; the fallback of 99 appears only when the key is missing.
    struct Case {
        const char* value;  // nullptr: key missing
        int expected;
    } cases[] = {
        {"1", 1},   {"12abc", 12}, {"-5", -5},   {"+7", 7},     {"1.9", 1},
        {"abc", 0}, {"", 0},       {" 42 ", 42}, {nullptr, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(missing)");
        Given(c.value != nullptr ? std::string("[S]\nk=") + c.value + "\n" : "[S]\n");
        EXPECT_EQ(GetPrivateProfileInt("s", "K", 99, Path()), c.expected);
    }
    std::filesystem::remove(Path());
    EXPECT_EQ(GetPrivateProfileInt("S", "k", -3, Path()), -3) << "missing file";
}

TEST_F(PrivateProfileTest, WritesLikeWindowsAndKeepsWhatItDoesNotKnow) {
    // New lines follow the file's own line ends: z=3 is added with CRLF to a CRLF file, and before
    // the blank line that parts the sections. A new section is set off by a blank line, after a
    // missing last line end is supplied: "x=1" at the end becomes "x=1", an empty line, then
    // "[B]".
    struct Case {
        const char* name;
        const char* before;  // nullptr: no file
        const char* section;
        const char* key;
        std::optional<std::string_view> value;
        const char* after;  // nullptr: still no file
    } cases[] = {
        {"creates the file and the section", nullptr, "Settings", "Auto", "1",
         "[Settings]\nAuto=1\n"},
        {"adds a section at the end", "[A]\nx=1", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
        {"adds a key after the section's last key", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "a", "z",
         "3", "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        {"replaces a value and keeps the key's spelling", "[S]\nServerVersion=1.0\n", "s",
         "SERVERVERSION", "2.0", "[S]\nServerVersion=2.0\n"},
        {"null deletes the key", "[S]\nk=v\nj=w\n", "S", "K", std::nullopt, "[S]\nj=w\n"},
        {"null on a missing key changes nothing", "[S]\nj=w\n", "S", "k", std::nullopt,
         "[S]\nj=w\n"},
        {"null on a missing file creates none", nullptr, "S", "k", std::nullopt, nullptr},
        {"comments and unknown lines survive", "; top\n[S]\n# note\njunk line\nk=v\n[T]\n", "S",
         "k", "2", "; top\n[S]\n# note\njunk line\nk=2\n[T]\n"},
        {"byte-order mark and CRLF kept", "\xEF\xBB\xBF[S]\r\nk=v\r\n", "S", "k", "w",
         "\xEF\xBB\xBF[S]\r\nk=w\r\n"},
        {"empty value", "[S]\nk=v\n", "S", "k", "", "[S]\nk=\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path());
        if (c.before != nullptr) {
            Given(c.before);
        }
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, Path()));
        // Deleting from a missing file counts as success, but must not leave an empty file behind.
        if (c.after == nullptr) {
            EXPECT_FALSE(Exists());
        } else {
            EXPECT_EQ(Content(), c.after);
        }
    }
}

TEST_F(PrivateProfileTest, WrittenValuesReadBack) {
    ASSERT_TRUE(WritePrivateProfileString("Update", "ServerVersion", "3.0.1", Path()));
    ASSERT_TRUE(WritePrivateProfileString("Update", "Remind", "0", Path()));
    EXPECT_EQ(GetPrivateProfileString("update", "serverversion", "", Path()), "3.0.1");
    // The fallback is 1, so a result of 0 can only come from the stored value.
    EXPECT_EQ(GetPrivateProfileInt("UPDATE", "remind", 1, Path()), 0);
}

// Outside text (a server's version, say) must not add lines to a settings file.
TEST_F(PrivateProfileTest, RefusesTextThatWouldNotStayOneLine) {
    Given("[S]\nk=v\n");
    // Besides line breaks, these are names that would read back as something else. Key "k=j" with
    // value 1 would give the line k=j=1, which reads as key k with value j=1; ";k" would turn into
    // a comment, "[k]" into a section header, and a blank key has no name left once trimmed.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"S", "k", "1\r\n[Evil]\r\nx=1"},
        {"S", "k", "1\nx=2"},
        {"S\n", "k", "1"},
        {"S]", "k", "1"},
        {"S", "k\n", "1"},
        {"S", "k=j", "1"},
        {"S", ";k", "1"},
        {"S", "[k]", "1"},
        {"S", " ", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "/" + c.value);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, Path()));
        EXPECT_EQ(Content(), "[S]\nk=v\n");
    }
}

TEST_F(PrivateProfileTest, UnwritablePlaceFailsAndNothingIsLost) {
    // A folder standing at the file's path makes the replacement impossible. It has to be still
    // there afterwards, and the second call shows that missing parent folders are not created.
    std::filesystem::create_directory(Path());
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", Path()));
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
    EXPECT_FALSE(
        WritePrivateProfileString("S", "k", "v", (dir_.path() / "no/such/dir.ini").string()));
}

TEST_F(PrivateProfileTest, DeleteSectionRemovesItsKeysOnly) {
    Given("[A]\nx=1\n[B]\ny=2\n[C]\nz=3\n");
    EXPECT_TRUE(DeletePrivateProfileSection("b", Path()));
    EXPECT_EQ(Content(), "[A]\nx=1\n[C]\nz=3\n");
    // A missing section, and below it a missing file, count as already deleted: the call succeeds
    // and creates nothing.
    EXPECT_TRUE(DeletePrivateProfileSection("missing", Path()));
    std::filesystem::remove(Path());
    EXPECT_TRUE(DeletePrivateProfileSection("A", Path()));
    EXPECT_FALSE(Exists());
}

TEST_F(PrivateProfileTest, RewriteKeepsTheFilesMode) {
    Given("[S]\nk=v\n");
    // Owner-only access must outlast the write. As a write puts a new file in the old one's place,
    // the mode has to be carried over or the settings could become readable to others.
    std::filesystem::permissions(
        Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "w", Path()));
    EXPECT_EQ(std::filesystem::status(Path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(PrivateProfileTest, SeveralKeysGoInOneReplacementOrNotAtAll) {
    Given("[Info]\nServerVersion=2.1.7.0\n");
    // The empty value of "Gone" asks for deletion, and as that key does not exist it changes
    // nothing. The other two entries replace one value and add a section, all in one call.
    ASSERT_TRUE(WritePrivateProfileStrings(
        {{"info", "serverversion", "2.1.7.1"}, {"Setting", "Type", "1"}, {"Info", "Gone", {}}},
        Path()));
    EXPECT_EQ(Content(), "[Info]\nServerVersion=2.1.7.1\n\n[Setting]\nType=1\n");
    // One entry that cannot be written keeps the others out too.
    EXPECT_FALSE(WritePrivateProfileStrings(
        {{"Info", "ServerVersion", "2.1.8"}, {"Setting", "Type", "0\n[X]"}}, Path()));
    EXPECT_EQ(Content(), "[Info]\nServerVersion=2.1.7.1\n\n[Setting]\nType=1\n");
}

// What a writer killed between its temporary file and the replacement left
// goes at the next write; a living writer's file stays.
TEST_F(PrivateProfileTest, AWriteRemovesTheTemporariesOfEndedWriters) {
    // The child ends at once and is reaped, which gives a process id that no longer belongs to a
    // running process. Without the waitpid it would remain as a zombie and its id would still be
    // in use. _exit keeps the child from running the test program's own exit handlers.
    const pid_t ended = fork();
    if (ended == 0) {
        _exit(0);
    }
    ASSERT_GT(ended, 0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string stale = "Configure.ini.tmp" + std::to_string(ended);
    // The parent process is alive during the test, so its id stands for another writer still at
    // work.
    const std::string living = "Configure.ini.tmp" + std::to_string(getppid());
    // Only the first name may go. "tmpx" does not end in a process id, and the last name has an
    // ended id but belongs to another settings file.
    for (const std::string& name : {stale, living, std::string("Configure.ini.tmpx"),
                                    std::string("Other.ini.tmp") + std::to_string(ended)}) {
        dir_.Write(name, "[S]\nk=half\n");
    }
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", Path()));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / stale));
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / living));
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "Configure.ini.tmpx"));
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / ("Other.ini.tmp" + std::to_string(ended))));
}

}  // namespace
}  // namespace bd::sys
