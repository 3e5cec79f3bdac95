// The decision's pieces that need no network.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/sys/text_convert.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/updater/updater_fixture.h"
#include "updater/apk_info.h"
#include "updater/update_check.h"
#include "updater/version_compare.h"

namespace {

using namespace bd::updater;

// Checks the parts of the decision one at a time: comparing versions, parsing the server's answer,
// recognising the manual command, reading Update.ini, reading the installed version and clearing
// the download folder. Where files matter, a test fills a temporary folder and mostly points
// job.appDir at it. One test runs the whole RunUpdateCheck, but with an empty URL and an
// unreadable program, so that it ends before a query. U turns the tables' UTF-8 texts into the
// UTF-16 the updater compares.
std::u16string U(const std::string& utf8) {
    return Utf8ToUtf16(utf8);
}

TEST(CompareVersions, MissingPartsCountZeroAndNumbersNotTexts) {
    struct Case {
        const char* server;
        const char* installed;
        // 1 when the server is ahead, -1 when the installed program is, 0 when neither is. An
        // empty installed version gives 1 even against an empty server version.
        int expected;
    } cases[] = {
        {"2.1.7", "2.1.6.20855", 1},
        {"2.1.6.20855.9", "2.1.6.20855", 0},
        {"2.1.10", "2.1.9.0", 1},
        {"2.1.5.30000", "2.1.6.1", -1},
        {"2.1.6.20855", "2.1.6.20855", 0},
        {"3", "3.0.0.1", -1},  // the main program's comparison says 1 here
        {"2.1.6", "2.1.6.0", 0},
        {"1", "", 1},
        {"", "", 1},
        {"", "2.1.6.20855", -1},
        {"2.1.x.1", "2.1.0.1", 0},
        {"2.1.6a.1", "2.1.6.1", 0},
        {" 5", "0", 0},  // blanks and signs are no digits
        {"-1", "0", 0},
        {"007.1", "7.1", 0},
        {"12345678901234567890.1", "1234567890123456789.1", 0},  // 19 characters count
        {"1234567890123456789.9", "1234567890123456788.9", 1},
        {"99999999999999999999999", "1", 1},
        {"1..2", "1.0.2", 0},
    };
    // A part counts up to its first character that is no digit, so 6a is 6 and x is 0, and at most
    // 19 characters are read. The long row of nines is therefore cut to 19 nines, which is above
    // the signed 64-bit maximum of about 9.22e18 and still has to come out larger than 1.
    for (const auto& c : cases) {
        EXPECT_EQ(CompareVersions(U(c.server), U(c.installed)), c.expected)
            << c.server << " vs " << c.installed;
    }
}

TEST(ParseApkInfo, AcceptsOnlyTheAnswerItsReaderKnows) {
    struct Case {
        const char* name;
        std::string json;
        // -1 refuses the whole answer, 0 accepts it. The result field has to be the integer 1:
        // "1", true and 1.0 are all refused, and so is a msg that is no object.
        int result;
        const char* version;
        int forced;
    } cases[] = {
        {"full answer",
         R"({"result":1,"msg":{"apkInfo":{"version":"2.1.7","isForcedUpdate":1,"name":"S"}}})", 0,
         "2.1.7", 1},
        {"forced flag as a string", R"({"result":1,"msg":{"apkInfo":{"isForcedUpdate":"1"}}})", 0,
         "", 0},
        {"result as a string", R"({"result":"1","msg":{"apkInfo":{"version":"9"}}})", -1, "", 0},
        {"result as true", R"({"result":true,"msg":{"apkInfo":{"version":"9"}}})", -1, "", 0},
        {"result 1.0", R"({"result":1.0,"msg":{"apkInfo":{"version":"9"}}})", -1, "", 0},
        {"result 0", R"({"result":0,"msg":{}})", -1, "", 0},
        {"msg a string", R"({"result":1,"msg":"x"})", -1, "", 0},
        {"no apkInfo", R"({"result":1,"msg":{}})", 0, "", 0},
        {"apkInfo an array", R"({"result":1,"msg":{"apkInfo":[]}})", 0, "", 0},
        {"version a number", R"({"result":1,"msg":{"apkInfo":{"version":2}}})", 0, "", 0},
        {"not JSON", "<html>502</html>", -1, "", 0},
        {"empty", "", -1, "", 0},
        {"null root", "null", -1, "", 0},
        {"an array", "[1]", -1, "", 0},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a field of the wrong type shows as its untouched start value. A
        // forced flag of "1" stays 0, and a version of 2 stays empty, while the answer itself is
        // accepted.
        ApkInfo info;
        EXPECT_EQ(ParseApkInfo(c.json, info), c.result) << c.name;
        EXPECT_EQ(info.version, U(c.version)) << c.name;
        EXPECT_EQ(info.isForcedUpdate, c.forced) << c.name;
    }
}

TEST(ParseApkInfo, KeepsEveryCharacterAndEveryByte) {
    ApkInfo info;
    // Has to exist before the parse, whose log text is looked at below.
    bdtest::DebugCapture debug;
    ASSERT_EQ(ParseApkInfo(R"({"result":1,"msg":{"apkInfo":{"message":"修复\u00e9 \ud83d\ude00",)"
                           R"("name":"file.ini\u0000","downloadurl":"http://h/p","apkId":"a",)"
                           R"("type":"1"}}})",
                           info),
              0);
    EXPECT_EQ(info.message, u"修复é \U0001F600");
    // The length 9 counts the eight characters of file.ini and the NUL. Without it the constructor
    // would stop at the NUL and expect the shorter name.
    EXPECT_EQ(info.name, std::u16string(u"file.ini\0", 9)) << "the NUL stays for the check";
    EXPECT_EQ(info.downloadurl, u"http://h/p");
    EXPECT_EQ(info.apkId, u"a");
    EXPECT_EQ(info.type, u"1");
    EXPECT_NE(debug.text().find("\"apkInfo\""), std::string::npos) << "the answer is logged";
}

TEST(ManualMode, OnlyTheExactWord) {
    struct Case {
        // Starts with the program's name, which JoinCommandLine leaves out.
        std::vector<const char*> argv;
        bool manual;
    } cases[] = {
        {{"BrightdeskUpdate", "UPDATE"}, true},
        {{"BrightdeskUpdate", "update"}, false},
        {{"BrightdeskUpdate", "UPDATE "}, false},
        {{"BrightdeskUpdate", "UPDATE", "x"}, false},
        {{"BrightdeskUpdate"}, false},
    };
    for (auto& c : cases) {
        auto line =
            JoinCommandLine(static_cast<int>(c.argv.size()), const_cast<char**>(c.argv.data()));
        EXPECT_EQ(IsManualMode(line), c.manual) << Utf16ToUtf8(line);
    }
    // The arguments are joined by one blank without quotes, so "b c" can no longer be told from
    // two arguments. In the same way UPDATE and x above become "UPDATE x", which is not the exact
    // word.
    std::vector<const char*> argv = {"u", "a", "b c"};
    EXPECT_EQ(JoinCommandLine(3, const_cast<char**>(argv.data())), u"a b c");
}

class UpdateConfig : public testing::Test {
protected:
    UpdateConfig() {
        job.appDir = dir.str();
        settings.appsServer = "http://apps.test";
    }
    bdtest::TempDir dir;
    UpdateJob job;
    UpdaterSettings settings;
    // What ReadUpdateConfig has to build from the appsServer set in the constructor; the two must
    // be changed together.
    const std::string kDefault = "http://apps.test/apis/apk/apkInfos.jspx?apkid=tarnwickhall";
};

TEST_F(UpdateConfig, MissingOrEmptyFileGetsTheDefault) {
    EXPECT_EQ(ReadUpdateConfig(job, settings), 0);
    EXPECT_EQ(job.configUrl, kDefault);
    EXPECT_EQ(dir.Read("Update.ini"), "[Config]\r\nUrl=" + kDefault + "\r\n\r\n");

    dir.Write("Update.ini", "");
    // A new job, so that configUrl cannot be left over from the first read.
    UpdateJob again;
    again.appDir = dir.str();
    EXPECT_EQ(ReadUpdateConfig(again, settings), 0);
    EXPECT_EQ(again.configUrl, kDefault);
}

TEST_F(UpdateConfig, AConfiguredUrlIsNeverReplaced) {
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"plain", "[Config]\r\nUrl=http://custom/q\r\n"},
        {"followed by a bad line", "[Config]\r\nUrl=http://custom/q\r\n\x02junk\r\n[X]\r\nk=v\r\n"},
        {"with a UTF-8 mark", "\xEF\xBB\xBF[Config]\r\nUrl=http://custom/q\r\n"},
    };
    for (const auto& c : cases) {
        dir.Write("Update.ini", c.file);
        UpdateJob fresh;
        fresh.appDir = dir.str();
        EXPECT_EQ(ReadUpdateConfig(fresh, settings), 0) << c.name;
        EXPECT_EQ(fresh.configUrl, "http://custom/q") << c.name;
        // Compares the whole file, so a rewrite that dropped the UTF-8 mark or the lines after the
        // bad one would fail.
        EXPECT_EQ(dir.Read("Update.ini"), c.file) << c.name << ": the file stays as it was";
    }
}

TEST_F(UpdateConfig, NoUrlReadUsesTheDefaultButKeepsAnUnreadableFile) {
    // Reading stops at the bad first line, so the Url below it is not seen. Writing the default
    // now would save just what was read and lose the rest, hence the default serves this run and
    // the file stays.
    const std::string bad = "\x03header\r\n[Config]\r\nUrl=http://lost\r\n";
    dir.Write("Update.ini", bad);
    EXPECT_EQ(ReadUpdateConfig(job, settings), 0);
    EXPECT_EQ(job.configUrl, kDefault);
    EXPECT_EQ(dir.Read("Update.ini"), bad) << "lines after the bad one are not lost";

    // This file reads well and merely has no Url, so the default is written: its section goes in
    // front and the old entries survive.
    dir.Write("Update.ini", "[Other]\r\nk=v\r\n");
    UpdateJob other;
    other.appDir = dir.str();
    EXPECT_EQ(ReadUpdateConfig(other, settings), 0);
    EXPECT_EQ(dir.Read("Update.ini"),
              "[Config]\r\nUrl=" + kDefault + "\r\n\r\n[Other]\r\nk=v\r\n\r\n");
}

TEST_F(UpdateConfig, EmptyUrlOrNoAppsServerFails) {
    // A Url key that is there but empty is not the same as a missing one: it fails instead of
    // getting the default.
    dir.Write("Update.ini", "[Config]\r\nUrl=\r\n");
    EXPECT_EQ(ReadUpdateConfig(job, settings), -1);
    EXPECT_EQ(job.configUrl, "");

    std::filesystem::remove(dir.str() + "Update.ini");
    // With no apps server set there is nothing to build a default address from, so a missing file
    // fails as well.
    UpdaterSettings none;
    UpdateJob other;
    other.appDir = dir.str();
    EXPECT_EQ(ReadUpdateConfig(other, none), -1);
    EXPECT_EQ(dir.Read("Update.ini"), "") << "no default to write";
}

TEST_F(UpdateConfig, ReadsTheRefusalFlag) {
    dir.Write("Update.ini", "[Config]\r\nUrl=http://x\r\n");
    dir.Write("Update/file.ini", "[UpdateInfo]\r\nFlag=1\r\nVersion=2\r\n");
    EXPECT_EQ(ReadUpdateConfig(job, settings), 0);
    EXPECT_EQ(job.refusalFlag, 1);
    dir.Write("Update/file.ini", "[UpdateInfo]\r\nVersion=2\r\n");
    UpdateJob other;
    other.appDir = dir.str();
    ReadUpdateConfig(other, settings);
    // -1 says that no flag is recorded; a new job is used so that the 1 read before cannot hide a
    // missing value.
    EXPECT_EQ(other.refusalFlag, -1);
}

TEST(MainExeVersion, ReadsTheNoteOfTheInstalledProgramOnly) {
    bdtest::TempDir dir;
    UpdateJob job;
    job.appDir = dir.str();
    UpdaterSettings settings;
    EXPECT_EQ(GetMainExeVersion(job, settings), u"") << "missing";
    std::filesystem::copy_file(bdtest::StandInProgram(), dir.str() + "Brightdesk");
    EXPECT_EQ(GetMainExeVersion(job, settings), u"2.1.6.20855");
    // copy_file without options fails on an existing target, so the first program has to go before
    // the next is copied.
    std::filesystem::remove(dir.str() + "Brightdesk");
    std::filesystem::copy_file("/bin/sleep", dir.str() + "Brightdesk");
    EXPECT_EQ(GetMainExeVersion(job, settings), u"") << "an ELF file without the note";
    // The right text alone is not enough, as the version is read from a note inside an ELF file.
    dir.Write("Brightdesk", "2.1.6.20855\n");
    EXPECT_EQ(GetMainExeVersion(job, settings), u"") << "a text file";
}

TEST(UpdateCheck, UnreadableVersionTouchesNothing) {
    bdtest::ScopedProgramFolder folder;
    const auto& dir = folder.dir();
    dir.Write("Update.ini", "[Config]\r\nUrl=\r\n");  // no query can go out
    dir.Write("Update/BrightdeskSetup.run", "partial");
    dir.Write("Brightdesk", "not a program");
    UpdateJob job;
    bdtest::ScriptedAsk ask;
    bdtest::DebugCapture debug;
    // Two things are wrong here, the empty URL and the unreadable program. Both are logged, and
    // the result names the version.
    EXPECT_EQ(RunUpdateCheck(job, UpdaterSettings{}, ask, u"UPDATE"), kVersionUnreadable);
    EXPECT_NE(debug.text().find("url is null!\r\n"), std::string::npos);
    EXPECT_NE(debug.text().find("init error!\r\n"), std::string::npos);
    EXPECT_TRUE(ask.texts().empty()) << "nothing is shown, even in manual mode";
    // Without an installed version there is nothing to compare, so the partial package must not be
    // cleared as it is for an equal or older version.
    EXPECT_EQ(dir.Read("Update/BrightdeskSetup.run"), "partial");
}

TEST(UpdateCheck, ClearingTheFolderSparesFoldersAndFollowsNoLink) {
    bdtest::TempDir dir;
    bdtest::TempDir outside;
    outside.Write("keep.txt", "outside");
    dir.Write("Update/a.run", "a");
    dir.Write("Update/file.ini", "[UpdateInfo]\r\n");
    dir.Write("Update/sub/inner.txt", "inner");
    // Were the link followed, clearing would delete keep.txt outside the folder. The link itself
    // has to go.
    std::filesystem::create_directory_symlink(outside.path(), dir.path() / "Update/link");
    UpdateJob job;
    job.appDir = dir.str();
    ClearDownloadFolder(job);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Update/a.run"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Update/file.ini"));
    // is_symlink looks at the link itself, where exists would follow it to the folder outside.
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "Update/link"));
    EXPECT_EQ(dir.Read("Update/sub/inner.txt"), "inner");
    EXPECT_EQ(outside.Read("keep.txt"), "outside");
}

}  // namespace
