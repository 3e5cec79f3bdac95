// Reports of a crashed run go to the crash collection server at the next
// start, and stay until the server accepts them.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/crash/crash_reporter.h"
#include "platform/sys/curl_policy.h"
#include "platform/sys/text_convert.h"
#include "tests/platform/crash/crash_run.h"
#include "tests/support/temp_dir.h"
#include "tools/classroom-service/classroom_service.h"
#include "tools/classroom-service/crash_endpoints.h"

namespace {

namespace fs = std::filesystem;
using namespace bd::crash;

// Pairs a local collection service with a temporary home folder. Real crashes of the child fill
// the home, and the reporter in this process then uploads from it.
class CrashUpload : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.Start());
        // Built only once the service is up, because it rests on the service's own address.
        url = CrashUploadUrl(service.BaseUrl());
    }

    // Installs the reporter on the home folder's reports and the service.
    int Install(uint32_t flags) {
        // info holds bare pointers into these two strings, so both must live until crInstallW
        // returns.
        const std::wstring folder = Utf8ToWide(home.str() + "CrashReports/");
        const std::wstring wideUrl = Utf8ToWide(url);
        CR_INSTALL_INFOW info;
        info.pszAppName = L"Brightdesk";
        info.pszUrl = wideUrl.c_str();
        info.uPriorities[0] = 1;
        info.pszErrorReportSaveDir = folder.c_str();
        info.dwFlags = flags;
        return crInstallW(&info);
    }

    // Gives the first part with that name, or null, so tests assert on it before using it. The
    // pointer leads into the request, which must outlive it.
    const classroom::ReceivedPart* Part(const classroom::ReceivedRequest& request,
                                        const std::string& name) {
        for (const auto& part : request.parts) {
            if (part.name == name) {
                return &part;
            }
        }
        return nullptr;
    }

    // Declared before the service, so curl is set up first and torn down last.
    CurlGlobalScope curl;
    classroom::ClassroomService service;
    std::string url;
    bdtest::TempDir home;
};

TEST_F(CrashUpload, TheNextStartUploadsThePendingReport) {
    ASSERT_EQ(bdtest::RunCrashChild(home.str(), "segv").signal, SIGSEGV);
    const auto reports = bdtest::ReportFolders(home.str());
    ASSERT_EQ(reports.size(), 1u);
    // Read now, because a successful upload removes the folder.
    const std::string report = bdtest::ReadWhole(reports[0] + "/report.txt");
    // An unfinished report of a crash that died while writing stays put.
    fs::create_directories(home.str() + "CrashReports/.partial-crash-1-2");

    // Without flags, installing alone sets off the upload of pending reports.
    ASSERT_EQ(Install(0), 0);
    // The request's arrival does not yet mean that the folder is gone; the reporter removes it
    // after the answer.
    ASSERT_TRUE(service.WaitForRequests(classroom::kCrashUploadPath, 1));
    // Uninstalling stops an upload in flight, so wait for this one to finish.
    for (int i = 0; i < 1000 && !bdtest::ReportFolders(home.str()).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(crUninstall(), 0);

    const auto requests = service.Requests(classroom::kCrashUploadPath);
    // Exactly one, so the partial folder was not sent along.
    ASSERT_EQ(requests.size(), 1u);
    const auto& upload = requests[0];
    EXPECT_EQ(upload.method, "POST");
    ASSERT_NE(Part(upload, "appname"), nullptr);
    EXPECT_EQ(Part(upload, "appname")->content, "Brightdesk");
    EXPECT_EQ(Part(upload, "appversion")->content, "2.1.6.20855");
    // The folder's name serves as the report's id on the server.
    EXPECT_EQ(Part(upload, "crashguid")->content, fs::path(reports[0]).filename().string());
    ASSERT_NE(Part(upload, "crashrpt"), nullptr);
    EXPECT_EQ(Part(upload, "crashrpt")->content, report);
    ASSERT_NE(Part(upload, "file"), nullptr);
    EXPECT_EQ(Part(upload, "file")->filename, "log.txt");
    EXPECT_EQ(Part(upload, "file")->content, "first log line\nsecond log line\n");
    EXPECT_EQ(service.Get("crash.count"), "1");

    EXPECT_TRUE(bdtest::ReportFolders(home.str()).empty());
    EXPECT_TRUE(fs::exists(home.str() + "CrashReports/.partial-crash-1-2"));
}

TEST_F(CrashUpload, AHeldBackUploadGoesOutWhenItIsCalledFor) {
    ASSERT_EQ(bdtest::RunCrashChild(home.str(), "segv").signal, SIGSEGV);
    ASSERT_EQ(bdtest::ReportFolders(home.str()).size(), 1u);
    ASSERT_EQ(Install(kCrashQueuedUploadLater), 0);
    // The flag holds the upload back, so the report made before installation must still be there
    // and the service must have seen nothing.
    EXPECT_TRUE(service.Requests(classroom::kCrashUploadPath).empty());
    EXPECT_EQ(bdtest::ReportFolders(home.str()).size(), 1u);
    ASSERT_EQ(crSendQueuedReports(), 0);
    EXPECT_TRUE(service.WaitForRequests(classroom::kCrashUploadPath, 1));
    for (int i = 0; i < 1000 && !bdtest::ReportFolders(home.str()).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(bdtest::ReportFolders(home.str()).empty());
    // Called for again, nothing more goes out.
    ASSERT_EQ(crSendQueuedReports(), 0);
    // Uninstalling before the count means that no upload is still under way that could add a
    // request afterwards.
    ASSERT_EQ(crUninstall(), 0);
    EXPECT_EQ(service.Requests(classroom::kCrashUploadPath).size(), 1u);
}

TEST_F(CrashUpload, ARefusedUploadKeepsTheReportForTheNextStart) {
    ASSERT_EQ(bdtest::RunCrashChild(home.str(), "abort").signal, SIGABRT);
    ASSERT_EQ(bdtest::RunCrashChild(home.str(), "segv").signal, SIGSEGV);
    const std::string folder = home.str() + "CrashReports/";
    ASSERT_EQ(bdtest::ReportFolders(home.str()).size(), 2u);

    // Only one answer is queued, so the first upload gets the 500 and later ones the normal
    // answer.
    service.Queue(classroom::kCrashUploadPath, classroom::Answer::Status(500, "busy"));
    // Of two reports one is refused and one accepted. The result counts accepted uploads, and a
    // refusal does not stop the rest.
    EXPECT_EQ(UploadPendingReports(folder, url, ""), 1);
    EXPECT_EQ(bdtest::ReportFolders(home.str()).size(), 1u);

    // The second pass finds only the refused report, which brings the server's total to 2.
    EXPECT_EQ(UploadPendingReports(folder, url, ""), 1);
    EXPECT_TRUE(bdtest::ReportFolders(home.str()).empty());
    EXPECT_EQ(service.Get("crash.count"), "2");

    // The stand-in refuses an upload without its report.
    ASSERT_EQ(bdtest::RunCrashChild(home.str(), "segv").signal, SIGSEGV);
    // No folders were left before this crash, so index 0 is the new report.
    fs::remove(bdtest::ReportFolders(home.str())[0] + "/report.txt");
    // The refusal counts as 0 uploads and the damaged folder stays on disk.
    EXPECT_EQ(UploadPendingReports(folder, url, ""), 0);
    EXPECT_EQ(bdtest::ReportFolders(home.str()).size(), 1u);
}

TEST_F(CrashUpload, NoServerNoLoss) {
    ASSERT_EQ(bdtest::RunCrashChild(home.str(), "segv").signal, SIGSEGV);
    const std::string folder = home.str() + "CrashReports/";
    // The URL keeps its value but nobody answers there any more, so the upload fails at the
    // connection.
    service.Stop();
    EXPECT_EQ(UploadPendingReports(folder, url, ""), 0);
    // An empty URL also uploads nothing, and the report must survive both calls.
    EXPECT_EQ(UploadPendingReports(folder, "", ""), 0);
    EXPECT_EQ(bdtest::ReportFolders(home.str()).size(), 1u);
}

}  // namespace
