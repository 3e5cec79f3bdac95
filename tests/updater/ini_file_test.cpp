/*
 * Exercises CIniFile against real files in a temporary folder. A typical test writes exact bytes,
 * opens a document on that path, loads it, then checks lookups or compares what Save writes byte
 * for byte. Together the tests fix a reading side that forgives odd layout and a writing side with
 * one strict form, so that a saved file can be read again without losing keys. Lookups ignore
 * letter case, while SetValue treats keys that differ in case as separate.
 */
#include "updater/ini_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

#include "platform/sys/text_convert.h"
#include "tests/support/temp_dir.h"

namespace {

using bd::updater::CIniFile;

std::u16string U(const char* utf8) {
    return Utf8ToUtf16(utf8);
}

// The canonical form of a document, as Save writes it.
std::string SavedBytes(const bdtest::TempDir& dir, CIniFile& doc) {
    // EXPECT and not ASSERT, because ASSERT macros return without a value and so only compile in
    // void functions.
    EXPECT_TRUE(doc.Save());
    // Read takes a name inside the folder, so the path is cut to its last part. The document must
    // therefore lie directly in dir.
    return dir.Read(std::filesystem::path(doc.path()).filename().string());
}

TEST(IniFile, ParsesLinesAsTheFilesWereAlwaysRead) {
    struct Case {
        const char* name;
        const char* file;
        const char* section;
        const char* key;
        // Blanks are trimmed first and tabs after them, once each. In " \tk\t =\t v" the key loses
        // its outer blanks, then its tabs, and becomes "k". The value "\t v" has no outer blank to
        // lose, then drops the tab, and so keeps the blank behind it: " v".
        const char* expected;  // nullptr: missing
    } cases[] = {
        {"blanks and case", "[Config]\nurl = abc\n", "config", "URL", "abc"},
        {"value with =", "[S]\nname=a=b\n", "S", "name", "a=b"},
        {"semicolon first is a comment", "[S]\nkey;x=1\n", "S", "key;x", nullptr},
        {"no comments after values", "[S]\nkey=1;x\n", "S", "key", "1;x"},
        {"leading blanks before a section", "  [Sec]\nk=v\n", "Sec", "k", "v"},
        {"text before the bracket", "x[Sec]\nk=v\n", "Sec", "k", "v"},
        {"unclosed section is ignored", "[A]\n[Sec\nk=v\n", "A", "k", "v"},
        {"leading tab", "[S]\n\tkey=1\n", "S", "key", "1"},
        {"tabs trimmed after blanks", "[S]\n \tk\t =\t v\n", "S", "k", " v"},
        {"key before any section", "k=v\n[S]\n", "", "k", "v"},
        {"CR LF line ends", "[S]\r\nk=v\r\n", "S", "k", "v"},
        {"last line without end", "[S]\r\nk=v", "S", "k", "v"},
        {"first match in map order", "[S]\nFlag=1\nflag=2\n", "S", "FLAG", "1"},
        {"blanks kept in section name", "[ My Sec ]\nk=v\n", " my sec ", "k", "v"},
        {"line without a marker ignored", "[S]\njust text\nk=v\n", "S", "just text", nullptr},
        {"Chinese values", "[S]\n名称=课堂\n", "S", "名称", "课堂"},
    };
    bdtest::TempDir dir;
    for (const auto& c : cases) {
        dir.Write("t.ini", c.file);
        // A new document for each case, because Load adds to what a document already holds.
        CIniFile doc(dir.str() + "t.ini");
        EXPECT_TRUE(doc.Load()) << c.name;
        // A default that no case expects as a value, so an absent key can't be mistaken for one
        // that is present.
        const std::u16string missing = u"<missing>";
        const std::u16string value = doc.GetString(U(c.section), U(c.key), missing);
        EXPECT_EQ(value, c.expected ? U(c.expected) : missing) << c.name;
    }
}

TEST(IniFile, SavesTheCanonicalForm) {
    bdtest::TempDir dir;
    // Covers what Save normalizes: "#" turns into ";", blanks around "=" go, and a comment from
    // the middle of a section moves up under its header. Sections and keys come out in code unit
    // order, which puts "B" (0x42) before "a" (0x61).
    dir.Write("t.ini", "; first\n#second\n[a]\nz=1\ny=2\n; in a\n[B]\nk=v\nx = y\n");
    CIniFile doc(dir.str() + "t.ini");
    ASSERT_TRUE(doc.Load());
    doc.SetValue(u"a", u"flag", u"0");
    // The section name is matched without regard to case, so "A" lands in the existing [a] and no
    // second section appears.
    doc.SetValue(u"A", u"Flag", u"1");  // other case: a key of its own
    EXPECT_EQ(SavedBytes(dir, doc),
              "; first\r\n"
              ";second\r\n"
              "\r\n"
              "[B]\r\n"
              "k=v\r\n"
              "x=y\r\n"
              "\r\n"
              "[a]\r\n"
              "; in a\r\n"
              "Flag=1\r\n"
              "flag=0\r\n"
              "y=2\r\n"
              "z=1\r\n"
              "\r\n");
    EXPECT_EQ(doc.GetString(u"a", u"FLAG", u""), u"1") << "Flag sorts before flag";

    CIniFile empty(dir.str() + "empty.ini");
    // With no comments and no sections there is nothing to write, not even a closing blank line.
    EXPECT_EQ(SavedBytes(dir, empty), "");
    CIniFile noSection(dir.str() + "nosection.ini");
    // The empty name is a real section, the one that also takes keys read before any header.
    // Saving gives it the header "[]".
    noSection.SetInt(u"", u"k", -5);
    EXPECT_EQ(SavedBytes(dir, noSection), "[]\r\nk=-5\r\n\r\n");
}

TEST(IniFile, Utf16FilesStayUtf16AndShrinkCleanly) {
    bdtest::TempDir dir;
    std::u16string text = u"[UpdateInfo]\r\nVersion=2.1.7\r\nNote=课堂\U0001F600\r\n";
    std::string bytes = "\xFF\xFE";
    // Low byte first, to match the FF FE mark. The emoji lies outside the 16-bit range, so it
    // passes through here as two surrogate units, four bytes in all.
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    // Makes the old file longer than the new one, so the size check below fails if Save overwrites
    // without cutting the file.
    bytes += std::string(200, 'x');  // an odd tail of old bytes must go
    dir.Write("file.ini", bytes);

    CIniFile doc(dir.str() + "file.ini");
    ASSERT_TRUE(doc.Load());
    EXPECT_TRUE(doc.isUtf16());
    EXPECT_EQ(doc.GetString(u"updateinfo", u"note", u""), u"课堂\U0001F600");
    doc.SetValue(u"UpdateInfo", u"Version", u"3");
    ASSERT_TRUE(doc.Save());

    std::u16string expected = u"[UpdateInfo]\r\nNote=课堂\U0001F600\r\nVersion=3\r\n";
    std::string expectedBytes = "\xFF\xFE";
    for (char16_t c : expected) {
        expectedBytes.push_back(static_cast<char>(c & 0xFF));
        expectedBytes.push_back(static_cast<char>(c >> 8));
    }
    // The junk line of x's was one key-less line and is dropped.
    std::string saved = dir.Read("file.ini");
    // substr clips when the saved file is too short, so that case shows up as a mismatch and not
    // as an exception.
    EXPECT_EQ(saved.substr(0, expectedBytes.size()), expectedBytes);
    // The closing blank line is CR LF, two units of two bytes each, hence 4.
    EXPECT_EQ(saved.size(), expectedBytes.size() + 4) << "only the closing blank line follows";
}

TEST(IniFile, StopsAtAnUnprintableLineAndKeepsWhatCameBefore) {
    bdtest::TempDir dir;
    dir.Write("t.ini", "[Config]\nUrl=http://custom\n\x01oops\n[Later]\nk=v\n");
    CIniFile doc(dir.str() + "t.ini");
    // Load prints its complaint to stdout, so capturing has to start before the call.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(doc.Load());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failing on char 1\n");
    EXPECT_FALSE(doc.loadedWhole());
    EXPECT_EQ(doc.GetString(u"Config", u"Url", u""), u"http://custom");
    // Reading ends at the bad line, so sections after it don't exist in the document, although the
    // earlier ones stay usable.
    EXPECT_EQ(doc.FindSection(u"Later"), doc.sections().end());
}

TEST(IniFile, KeepsNoKeyOrValueThatASavedLineCouldNotHold) {
    bdtest::TempDir dir;
    // From a file the fuzzer wrote: " \r1=e" once became the key "\r1", whose
    // saved line stopped the next reading and lost every key after it.
    dir.Write("file.ini", "[UpdateInfo]\n \r1=e\nFlag=1\nVersion=2.1.7.1\n");
    CIniFile doc(dir.str() + "file.ini");
    // Still succeeds: the odd line begins with a blank, which is printable, so only that line is
    // dropped and reading goes on.
    ASSERT_TRUE(doc.Load());
    EXPECT_EQ(doc.FindSection(u"UpdateInfo")->second.keys.size(), 2u);
    // A server's version with line ends would add lines of its own.
    EXPECT_FALSE(doc.SetValue(u"UpdateInfo", u"Version", u"9.9.9.9\r\n[UpdateInfo]\r\nFlag=0"));
    // The first "=" ends the key when a line is read, so "k=v=1" would come back as key "k" with
    // value "v=1".
    EXPECT_FALSE(doc.SetValue(u"UpdateInfo", u"k=v", u"1"));
    // Trimming the tab on reading would leave a key that starts with a control character.
    EXPECT_FALSE(doc.SetValue(u"UpdateInfo", u"\t\x01k", u"1"));
    // A lone CR inside a value is accepted, since it doesn't end a line. The reload below proves
    // it survives.
    EXPECT_TRUE(doc.SetValue(u"UpdateInfo", u"Type", u"a\rb"));
    // Version still has its loaded value: a refused SetValue changes nothing.
    EXPECT_EQ(SavedBytes(dir, doc),
              "[UpdateInfo]\r\nFlag=1\r\nType=a\rb\r\nVersion=2.1.7.1\r\n\r\n");
    CIniFile again(dir.str() + "file.ini");
    EXPECT_TRUE(again.Load());
    EXPECT_TRUE(again.loadedWhole());
    EXPECT_EQ(again.GetString(u"UpdateInfo", u"Version", u""), u"2.1.7.1");
    EXPECT_EQ(again.GetString(u"UpdateInfo", u"Type", u""), u"a\rb");
}

TEST(IniFile, ReadsLinuxFilesWhateverTheLocale) {
    // The "C" locale classifies characters beyond ASCII as unprintable, so a check built on the
    // locale would stop at the Chinese key below. The setting is process-wide and also holds for
    // tests that run later.
    std::setlocale(LC_ALL, "C");
    bdtest::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[Config]\r\nUrl=http://a\r\n"},
        {"non-ASCII first character", "[Config]\r\n网址说明=x\r\nUrl=http://a\r\n"},
        {"invalid UTF-8 in a value", "[Config]\r\nUrl=http://a\r\nbad=\xFF\xFE\xFD\r\n"},
    };
    for (const auto& c : cases) {
        dir.Write("t.ini", c.bytes);
        CIniFile doc(dir.str() + "t.ini");
        EXPECT_TRUE(doc.Load()) << c.name;
        EXPECT_EQ(doc.GetString(u"config", u"url", u""), u"http://a") << c.name;
    }
    for (char16_t c : {u'\x1f', u'\x7f', u'\x85'}) {
        EXPECT_FALSE(bd::updater::IsPrintableLead(c)) << int(c);
    }
    // The check sees one UTF-16 unit at a time, so the first half of a surrogate pair must pass.
    // Otherwise a line starting with an emoji would end the reading.
    for (char16_t c : {u' ', u'a', u'\xA0', u'课', u'\xD83D', u'\xFEFF'}) {
        EXPECT_TRUE(bd::updater::IsPrintableLead(c)) << int(c);
    }
}

TEST(IniFile, LoadingTwiceDoublesCommentsOnly) {
    bdtest::TempDir dir;
    dir.Write("t.ini", ";top\n[S]\n;mine\nk=v\n");
    CIniFile doc(dir.str() + "t.ini");
    ASSERT_TRUE(doc.Load());
    // The second pass finds the same keys and sets them again, but appends its comments to those
    // already there. Clear is needed before a reload that should start afresh.
    ASSERT_TRUE(doc.Load());
    EXPECT_EQ(doc.fileComments().size(), 2u);
    EXPECT_EQ(doc.FindSection(u"S")->second.comments.size(), 2u);
    EXPECT_EQ(doc.FindSection(u"S")->second.keys.size(), 1u);
    doc.Clear();
    ASSERT_TRUE(doc.Load());
    EXPECT_EQ(doc.FindSection(u"S")->second.comments.size(), 1u);
}

TEST(IniFile, IntegersAsTheRuntimeReadsThem) {
    bdtest::TempDir dir;
    dir.Write("t.ini", "[S]\na=12\nb= -7x\nc=abc\nd=\ne=+3\nf=99999999999\ng=-99999999999\n");
    CIniFile doc(dir.str() + "t.ini");
    ASSERT_TRUE(doc.Load());
    struct Case {
        const char16_t* key;
        // Parsing stops at the first character that isn't part of the number, so "-7x" gives -7,
        // and text without digits gives 0. Values beyond 32 bits stick at the nearest limit. The
        // lowest one is written as a subtraction because 2147483648 doesn't fit an int.
        int value;
    } cases[] = {{u"a", 12},
                 {u"b", -7},
                 {u"c", 0},
                 {u"d", 0},
                 {u"e", 3},
                 {u"f", 2147483647},
                 {u"g", -2147483647 - 1},
                 {u"missing", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(doc.GetInt(u"S", c.key), c.value) << Utf16ToUtf8(c.key);
    }
    // A missing section answers -1 just like a missing key, while a key with an empty value gives
    // 0.
    EXPECT_EQ(doc.GetInt(u"none", u"a"), -1);
}

TEST(IniFile, MissingFilesAndFolders) {
    bdtest::TempDir dir;
    CIniFile missing(dir.str() + "new.ini");
    // False for an absent file, yet the document stays usable and can be filled and saved.
    EXPECT_FALSE(missing.Load());
    EXPECT_TRUE(std::filesystem::exists(dir.str() + "new.ini")) << "the probe creates it empty";
    missing.SetInt(u"UpdateInfo", u"Flag", 1);
    EXPECT_TRUE(missing.Save());
    EXPECT_EQ(dir.Read("new.ini"), "[UpdateInfo]\r\nFlag=1\r\n\r\n");

    CIniFile nowhere(dir.str() + "no/such/folder.ini");
    EXPECT_FALSE(nowhere.Load());
    nowhere.SetInt(u"S", u"k", 1);
    // Neither Load nor Save creates parent folders.
    EXPECT_FALSE(nowhere.Save());
    EXPECT_FALSE(std::filesystem::exists(dir.str() + "no"));
}

}  // namespace
