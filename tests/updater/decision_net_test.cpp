// The whole decision against the local classroom service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sys/text_convert.h"
#include "tests/support/debug_capture.h"
#include "tests/support/test_ca.h"
#include "tests/support/tls_service.h"
#include "tests/updater/updater_fixture.h"
#include "tools/classroom-service/apps_endpoints.h"
#include "updater/update_check.h"

namespace {

using namespace bd::updater;
using classroom::Answer;

// Runs the update decision against a classroom service on this machine and checks the result code,
// the filled job, the texts shown and what stays in the update folder. SetUp leaves an installed
// program, an Update.ini, a partial package and a subfolder, so a test can tell whether the folder
// was cleared. Tests set the service's values or queue single answers first, then call Decide with
// a ScriptedAsk that records the texts. The TLS test at the end brings its own service and points
// Update.ini to it.
class Decision : public testing::Test {
protected:
    void SetUp() override {
        world.InstallMainProgram();  // version 2.1.6.20855
        world.WriteUpdateIni();
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // decision runs.
        std::ofstream(world.packagePath()) << "partial download";
        std::filesystem::create_directories(world.updateFolder() + "keep");
    }
    bool PartialKept() const { return std::filesystem::exists(world.packagePath()); }

    bdtest::UpdaterWorld world;
    bdtest::ScriptedAsk ask;
    UpdateJob job;
};

TEST_F(Decision, NewerVersionFillsTheJobSilently) {
    world.service.Set("apk.version", "2.1.7");
    world.service.Set("apk.isForcedUpdate", "1");
    world.service.Set("apk.message", "新功能\n<b>not markup</b>");
    EXPECT_EQ(world.Decide(job, ask), kNewerVersion);
    // Without the manual command a newer version is reported by the result alone; the download
    // worker asks its questions later.
    EXPECT_TRUE(ask.texts().empty());
    EXPECT_EQ(job.serverVersion, u"2.1.7");
    EXPECT_EQ(job.localVersion, u"2.1.6.20855");
    EXPECT_EQ(job.isForcedUpdate, 1);
    EXPECT_EQ(job.fileName, u"BrightdeskSetup.run");
    EXPECT_EQ(job.downloadUrl, world.PackageUrl());
    EXPECT_EQ(job.message, u"新功能\n<b>not markup</b>");
    EXPECT_EQ(job.appDir, world.appDir());
    EXPECT_TRUE(PartialKept());

    auto requests = world.service.Requests(classroom::kApkInfoPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Param("apkid"), "tarnwickhall");
}

TEST_F(Decision, EveryOutcomeOfAManualCheck) {
    struct Case {
        const char* name;
        const char* serverVersion;
        bool answer;
        int result;
        std::u16string text;
        // A newer version keeps the partial package even when the answer is no, so a later run can
        // resume it. An equal or older one clears it.
        bool partialKept;
    } cases[] = {
        {"newer, yes", "2.1.7", true, kNewerVersion, kAskNewVersion, true},
        {"newer, no", "2.1.7", false, kNothingToDo, kAskNewVersion, true},
        {"equal", "2.1.6.20855.9", true, kNothingToDo, kUpToDate, false},
        {"older", "2.1.5", true, kInstalledIsNewer, kLocalIsNewer, false},
    };
    // The server's 2.1.6.20855.9 counts as equal to the installed 2.1.6.20855, as a fifth part is
    // not compared.
    for (const auto& c : cases) {
        // Written anew for each case, since a case that clears the folder would leave the next one
        // nothing to keep.
        std::ofstream(world.packagePath()) << "partial download";
        world.service.Set("apk.version", c.serverVersion);
        bdtest::ScriptedAsk manual;
        manual.Queue(c.answer);
        UpdateJob fresh;
        EXPECT_EQ(world.Decide(fresh, manual, kManualCommand), c.result) << c.name;
        EXPECT_EQ(manual.texts(), std::vector<std::u16string>{c.text}) << c.name;
        EXPECT_EQ(PartialKept(), c.partialKept) << c.name;
        EXPECT_TRUE(std::filesystem::is_directory(world.updateFolder() + "keep")) << c.name;
    }
}

TEST_F(Decision, SilentOutcomesShowNothing) {
    for (const char* version : {"2.1.6.20855", "1.0"}) {
        world.service.Set("apk.version", version);
        UpdateJob fresh;
        world.Decide(fresh, ask);
    }
    // Both rounds share the fixture's ask, so a text from either would show up here.
    EXPECT_TRUE(ask.texts().empty());
}

TEST_F(Decision, AFailedQueryIsAFailureAndKeepsThePartialDownload) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"server error",
         [&] { world.service.Queue(classroom::kApkInfoPath, Answer::Status(500)); }},
        {"not JSON", [&] { world.service.Queue(classroom::kApkInfoPath, Answer::Json("<html>")); }},
        {"refused answer",
         [&] { world.service.Queue(classroom::kApkInfoPath, Answer::Json(R"({"result":0})")); }},
        {"no apkInfo",
         [&] {
             // ParseApkInfo accepts this answer and returns 0 with an empty version; the decision
             // still has to count it as a failed check.
             world.service.Queue(classroom::kApkInfoPath, Answer::Json(R"({"result":1,"msg":{}})"));
         }},
        {"stalled server",
         [&] {
             Answer slow = Answer::Json("{}");
             // Longer than the query timeout of 500 ms and the 10 s bound below, so the decision
             // can pass just by giving up on the answer.
             slow.delay = std::chrono::seconds(20);
             world.service.Queue(classroom::kApkInfoPath, slow);
         }},
        {"nobody listening",
         [&] {
             std::ofstream(world.Path("Update.ini"))
                 << "[Config]\r\nUrl=http://127.0.0.1:1/apis/apk/apkInfos.jspx\r\n";
         }},
    };
    world.settings.queryTimeoutMs = 500;
    for (const auto& c : cases) {
        // The empty mode is the silent start: the same failure and result, but no text.
        for (const std::u16string& mode : {std::u16string(kManualCommand), std::u16string()}) {
            // Has to come before arrange, because the last case overwrites Update.ini with an
            // address of its own.
            world.WriteUpdateIni();
            c.arrange();
            bdtest::ScriptedAsk asked;
            UpdateJob fresh;
            const auto started = std::chrono::steady_clock::now();
            EXPECT_EQ(world.Decide(fresh, asked, mode), kNothingToDo) << c.name;
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10))
                << c.name;
            EXPECT_EQ(asked.texts(), mode.empty() ? std::vector<std::u16string>{}
                                                  : std::vector<std::u16string>{kCheckFailed})
                << c.name;
            EXPECT_TRUE(PartialKept()) << c.name;
        }
    }
    // Five of the six cases reach the service, once in each of the two modes: 5 * 2 = 10. A second
    // try after a failure would raise the count.
    EXPECT_EQ(world.service.Requests(classroom::kApkInfoPath).size(), 10u)
        << "every queued answer was asked for";
}

TEST_F(Decision, RedirectsAreFollowedOnlyToWebAddresses) {
    world.service.Set("apk.version", "2.1.7");
    // The queued redirect answers one request. The next one, to the same path, gets the service's
    // normal answer, so the redirect does not loop.
    world.service.Queue(classroom::kApkInfoPath,
                        Answer::Redirect(world.service.BaseUrl() + classroom::kApkInfoPath +
                                         "?apkid=tarnwickhall"));
    EXPECT_EQ(world.Decide(job, ask), kNewerVersion);

    world.service.Queue(classroom::kApkInfoPath, Answer::Redirect("file:///etc/passwd"));
    UpdateJob other;
    EXPECT_EQ(world.Decide(other, ask), kNothingToDo);
    // Nothing from the redirect's target got into the job.
    EXPECT_EQ(other.serverVersion, u"");
}

TEST(DecisionTls, HttpsWithTheConfiguredCaOnly) {
    bdtest::TempDir certDir;
    auto certs = bdtest::MakeTestCertificates(certDir);
    classroom::ClassroomService tls(bdtest::TlsOptions(certs));
    ASSERT_TRUE(tls.Start());
    tls.Set("apk.version", "2.1.7");

    bdtest::UpdaterWorld world;
    world.InstallMainProgram();
    std::ofstream(world.Path("Update.ini")) << "[Config]\r\nUrl=" << tls.BaseUrl()
                                            << classroom::kApkInfoPath << "?apkid=tarnwickhall\r\n";
    bdtest::ScriptedAsk ask;
    UpdateJob untrusted;
    EXPECT_EQ(world.Decide(untrusted, ask), kNothingToDo) << "the test CA is not trusted yet";
    // The one thing that changes between the two runs, so the different results come from the CA
    // file.
    world.settings.caFile = certs.caFile;
    UpdateJob trusted;
    EXPECT_EQ(world.Decide(trusted, ask), kNewerVersion);
}

}  // namespace
