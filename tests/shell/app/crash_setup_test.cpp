// The report a real crash leaves when the reporter was installed by the
// program's own set-up from the settings in Service.ini.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "tests/platform/crash/crash_run.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(CrashSetup, TheReportCarriesTheSettingsAndTheProgramStartsAgain) {
    // `ini` is written out as Service.ini; `mailTo` and `privacy` are the values the report must
    // then show, empty when the file has no [Crash] section. The second "=" in "privacy?a=1"
    // checks that a value is kept whole past its first one.
    struct Case {
        const char* what;
        const char* ini;
        const char* mailTo;
        const char* privacy;
    } cases[] = {
        {"both set",
         "[Crash]\r\nMailTo=reports@example.test\r\nPrivacyPolicy=http://127.0.0.1:9/"
         "privacy?a=1\r\n",
         "reports@example.test", "http://127.0.0.1:9/privacy?a=1"},
        {"neither set", "[Servers]\r\nMain=http://127.0.0.1:9\r\n", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder per case, so the single report and the restart marker checked below can't
        // be left over from the case before.
        bdtest::TempDir home;
        home.Write("Service.ini", c.ini);
        const auto end = bdtest::RunCrashProgram("tests/crash_setup_child", home.str(), "crash");
        // The child exits normally with 3 if the reporter was not installed, so this also proves
        // the set-up succeeded.
        EXPECT_TRUE(end.signalled);
        EXPECT_EQ(end.signal, SIGSEGV);
        const auto reports = bdtest::ReportFolders(home.str());
        // Fatal, because reports[0] is read next.
        ASSERT_EQ(reports.size(), 1u);
        const std::string report = bdtest::ReadWhole(reports[0] + "/report.txt");
        // The closing "\n" makes each match exact: "Mail to: \n" is found only if the value is
        // empty, and a "\r" kept from the settings file would break the match.
        const std::string lines[] = {"Application: Brightdesk\n",
                                     "Version: 2.1.6.20855\n",
                                     "Mail to: " + std::string(c.mailTo) + "\n",
                                     "Mail subject: Kestrelroom Error Report\n",
                                     "Privacy policy: " + std::string(c.privacy) + "\n",
                                     "Property VideoCard: nVidia GeForce 8600 GTS\n"};
        for (const std::string& line : lines) {
            EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
        }
        // Written by the child's "/restart" branch alone, so its presence shows the program was
        // started again with that argument.
        EXPECT_EQ(bdtest::ReadWhole(home.str() + "restarted"), "restarted");
    }
}

}  // namespace
