// The crash reporter in a child that really crashes: the report it leaves,
// the callback, the restart, and the reporter's own calls.
#include "platform/crash/crash_reporter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>

#include "platform/sys/text_convert.h"
#include "tests/platform/crash/crash_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace bd::crash;

// The child dies of the signal, so each mode runs in a process of its own and the test reads what
// is left on disk.
TEST(CrashReport, EveryFatalSignalLeavesOneReport) {
    struct Case {
        const char* mode;
        int signal;
        const char* name;
    } cases[] = {
        {"segv", SIGSEGV, "SIGSEGV"},
        {"abort", SIGABRT, "SIGABRT"},
        {"thread", SIGSEGV, "SIGSEGV"},
        {"overflow", SIGSEGV, "SIGSEGV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // A fresh home for each mode, so that the single report counted below can only come from
        // this crash.
        bdtest::TempDir home;
        const auto end = bdtest::RunCrashChild(home.str(), c.mode);
        EXPECT_TRUE(end.signalled);
        // The reporter must let the original signal end the process after writing. A handler that
        // simply exited would hide the crash from the parent.
        EXPECT_EQ(end.signal, c.signal);
        const auto reports = bdtest::ReportFolders(home.str());
        // Must stop here on a mismatch, because reports[0] is read next.
        ASSERT_EQ(reports.size(), 1u);
        const std::string report = bdtest::ReadWhole(reports[0] + "/report.txt");
        // Fragments are searched for in any order. Those closed by a newline also pin the end of
        // the value, while the screenshot line is left open for text after it.
        const std::vector<std::string> lines = {
            "Application: Brightdesk\n",
            "Version: 2.1.6.20855\n",
            "Mail subject: Kestrelroom Error Report\n",
            "Signal: " + std::to_string(c.signal) + " " + c.name + "\n",
            "Property VideoCard: nVidia GeForce 8600 GTS\n",
            "File log.txt: log.file\n",
            "Screenshot: not taken",
            "\nBacktrace:\n"};
        for (const auto& line : lines) {
            EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
        }
        // The backtrace names the frames of the crashed program.
        EXPECT_NE(report.find("crash_child"), std::string::npos) << report;
        // The log as it was at the crash.
        EXPECT_EQ(bdtest::ReadWhole(reports[0] + "/log.txt"), "first log line\nsecond log line\n");
        // The child opens this file for appending, so a callback that ran twice would leave two
        // lines.
        EXPECT_EQ(bdtest::ReadWhole(home.str() + "callback"), "callback\n");
        EXPECT_FALSE(fs::exists(home.str() + "restarted"));
        // No unfinished report is left.
        for (const auto& entry : fs::directory_iterator(home.str() + "CrashReports")) {
            // ReportFolders lists only names starting with "crash-" and would miss a leftover, so
            // the folder is walked directly for names starting with a dot.
            EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
        }
    }
}

// In this mode the child passes user data to its callback, which then answers with cancel. The
// callback still runs and the process still dies of the signal, but no report folder appears.
TEST(CrashReport, TheCallbackCanCancelTheReport) {
    bdtest::TempDir home;
    const auto end = bdtest::RunCrashChild(home.str(), "cancel");
    EXPECT_TRUE(end.signalled);
    EXPECT_EQ(end.signal, SIGSEGV);
    EXPECT_EQ(bdtest::ReadWhole(home.str() + "callback"), "callback\n");
    EXPECT_TRUE(bdtest::ReportFolders(home.str()).empty());
}

TEST(CrashReport, NoCrashNoReport) {
    bdtest::TempDir home;
    const auto end = bdtest::RunCrashChild(home.str(), "none");
    EXPECT_FALSE(end.signalled);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_TRUE(bdtest::ReportFolders(home.str()).empty());
}

TEST(CrashRestart, TheProgramStartsAgainWithTheRestartArgument) {
    bdtest::TempDir home;
    const auto end = bdtest::RunCrashChild(home.str(), "restart");
    EXPECT_TRUE(end.signalled);
    EXPECT_EQ(bdtest::ReportFolders(home.str()).size(), 1u);
    // The marker is written by the restarted process, which RunCrashChild has also waited for. Its
    // text shows that the restart time was in that process's environment.
    EXPECT_EQ(bdtest::ReadWhole(home.str() + "restarted"), "restarted at set");
}

// Handing the child the current time as its restart time makes it look freshly restarted. The
// crash is still reported, but no new process is started, which prevents an endless crash loop.
TEST(CrashRestart, ACrashSoonAfterARestartIsNotRestartedAgain) {
    bdtest::TempDir home;
    const std::string now = std::to_string(std::time(nullptr));
    const auto end =
        bdtest::RunCrashChild(home.str(), "restart", "BRIGHTDESK_CRASH_RESTARTED_AT=" + now);
    EXPECT_TRUE(end.signalled);
    EXPECT_EQ(bdtest::ReportFolders(home.str()).size(), 1u);
    EXPECT_FALSE(fs::exists(home.str() + "restarted"));
}

class ReporterCalls : public testing::Test {
protected:
    // The reporter's state is shared by the whole process, so it is removed even when a test stops
    // halfway. The result is ignored because nothing may be installed.
    void TearDown() override { crUninstall(); }

    std::wstring LastError() {
        wchar_t text[512];
        crGetLastErrorMsgW(text, 512);
        return text;
    }

    bdtest::TempDir reports;
    // Declared after reports, whose path it is built from. As a member it also outlives the
    // install calls that take its c_str().
    std::wstring folder = Utf8ToWide(reports.str());
};

TEST_F(ReporterCalls, RefusedCallsSayWhy) {
    // Before installation, adding a property and uninstalling are both refused.
    EXPECT_NE(crAddPropertyW(L"a", L"b"), 0);
    EXPECT_NE(LastError(), L"");
    EXPECT_NE(crUninstall(), 0);
    EXPECT_NE(crInstallW(nullptr), 0);
    CR_INSTALL_INFOW nameless;
    EXPECT_NE(crInstallW(&nameless), 0);
    EXPECT_EQ(LastError(), L"The application name is missing.");

    CR_INSTALL_INFOW info;
    info.pszAppName = L"Brightdesk";
    info.pszErrorReportSaveDir = folder.c_str();  // no handlers in this process
    ASSERT_EQ(crInstallW(&info), 0);
    EXPECT_NE(crInstallW(&info), 0);
    EXPECT_EQ(LastError(), L"Crash handler is already installed.");
    // The name inside the report must be a plain file name: no separators, no parent folder, and
    // not the name of the report text itself.
    for (const wchar_t* dest : {L"../outside", L"report.txt", L"a/b", L".."}) {
        EXPECT_NE(crAddFile2W(L"log.txt", dest, L"log.file", kCrashFileCopyAtCrash), 0) << dest;
    }
    EXPECT_NE(crAddFile2W(L"log.txt", nullptr, L"log.file", 0), 0);
    EXPECT_EQ(crAddFile2W(L"log.txt", nullptr, L"log.file", kCrashFileCopyAtCrash), 0);
    EXPECT_NE(crAddPropertyW(nullptr, L"x"), 0);
    EXPECT_EQ(crAddPropertyW(L"VideoCard", L"nVidia GeForce 8600 GTS"), 0);

    wchar_t small[5];
    // Five characters hold four of the message plus the terminator, and the return value counts
    // only the four. The text is that of the last call, which succeeded.
    EXPECT_EQ(crGetLastErrorMsgW(small, 5), 4);
    EXPECT_EQ(std::wstring(small), L"Succ");
    EXPECT_EQ(crUninstall(), 0);
    EXPECT_EQ(crInstallW(&info), 0);  // again after removal
}

TEST(CrashUploadUrl, HostAndFixedPath) {
    EXPECT_EQ(CrashUploadUrl("http://127.0.0.1:81/"),
              "http://127.0.0.1:81/crashfix/index.php/crashReport/uploadExternal");
    EXPECT_EQ(CrashUploadUrl(""), "");
}

}  // namespace
