// The update check against the local apps server: the query, the questions,
// UpdateSetting.ini, the package download, its signature and the installer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include "common/update_check.h"
#include "platform/sys/package_signature.h"
#include "platform/sys/private_profile.h"
#include "tests/common/scripted_update_ui.h"
#include "tests/common/web_service_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/hostile_answers.h"
#include "tests/support/temp_dir.h"
#include "tools/classroom-service/apps_endpoints.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr UpdateOwnerWindow kOwner = 77;
constexpr const wchar_t* kCaption = L"塔维联屏客户端更新";
constexpr const char* kApkId = "tarnwickhallZip";

bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    return done();
}

class UpdateCheckNet : public bdtest::WebServiceTest {
protected:
    void SetUp() override {
        WebServiceTest::SetUp();
        service.Set("apk.packageFolder", packages.path().string());
        service.Set("apk.version", "2.1.7.1");
        service.Set("apk.name", "BrightdeskSetup");
        service.Set("apk.suffix", ".run");
        settings.appsServer = service.BaseUrl();
        key = bd::sys::GenerateSigningKeyPem();
        settings.signerKeys = bd::sys::PublicKeyText(key);
        Apply();
        check = std::make_unique<CUpdateCheck>(folder.str(), L"塔维联屏客户端", L"2.1.6.20855");
        check->SetUi(ui);
    }
    void TearDown() override {
        check.reset();
        WebServiceTest::TearDown();
    }

    // A package that records its start in a marker file; signed with `key`
    // unless `signedWith` says otherwise ("" for none).
    void PublishPackage(bool sign = true, size_t size = 4096) {
        std::string script = "#!/bin/sh\necho started > '" + marker() + "'\nexit 0\n";
        std::mt19937 random(7);
        while (script.size() < size) {
            script.push_back(static_cast<char>(random()));
        }
        const std::string plain = packages.str() + "plain.run";
        std::ofstream(plain, std::ios::binary) << script;
        const std::string published = packages.str() + "BrightdeskSetup.run";
        if (sign) {
            ASSERT_TRUE(bd::sys::SignPackage(plain, published, key));
        } else {
            fs::copy_file(plain, published, fs::copy_options::overwrite_existing);
        }
    }
    std::string marker() const { return folder.str() + "installer-ran"; }
    std::string packagePath() const { return folder.str() + "Update/BrightdeskSetup.run"; }
    int storedType() const {
        return bd::sys::GetPrivateProfileInt("Setting", "Type", -1, check->settingsPath());
    }
    std::string storedVersion() const {
        return bd::sys::GetPrivateProfileString("Info", "ServerVersion", "", check->settingsPath());
    }

    bdtest::TempDir folder;
    bdtest::TempDir packages;
    std::string key;
    std::shared_ptr<bdtest::ScriptedUpdateUi> ui = std::make_shared<bdtest::ScriptedUpdateUi>();
    std::unique_ptr<CUpdateCheck> check;
};

TEST_F(UpdateCheckNet, QueryComparesTheServersVersion) {
    struct Case {
        std::string version;
        int expected;
    } cases[] = {{"2.1.7.1", 1}, {"2.1.6.20855", 0}, {"2.1.5.30000", -1}, {"", -2}};
    for (const auto& c : cases) {
        service.Set("apk.version", c.version);
        ApkInfo info;
        EXPECT_EQ(check->QueryApkInfo(info), c.expected) << c.version;
    }
    const auto requests = service.Requests(classroom::kApkInfoPath);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().Param("apkid"), kApkId);
    EXPECT_EQ(requests.front().Header("User-Agent"), "TarnWickStudy");
}

TEST_F(UpdateCheckNet, AFailedQueryAsksNothingAndTouchesNoSettings) {
    const classroom::Answer failures[] = {
        classroom::Answer::Status(500, "down"),
        classroom::Answer::Json(R"({"result":0,"msg":"apkid 不能为空"})"),
        classroom::Answer::Json(R"({"result":2})"),
        classroom::Answer::Json("<html>"),
    };
    for (const auto& failure : failures) {
        service.Queue(classroom::kApkInfoPath, failure);
        bdtest::DebugCapture debug;
        EXPECT_EQ(check->CheckUpdate(kOwner), 0) << failure.body;
        EXPECT_NE(debug.text().find("init error!\r\n"), std::string::npos) << failure.body;
    }
    EXPECT_TRUE(ui->boxes().empty());
    EXPECT_FALSE(fs::exists(check->settingsPath()));
}

TEST_F(UpdateCheckNet, NestedOrHugeAnswersAreNoCheckAndStayShortInTheDebugOutput) {
    const std::string newer = R"({"result":1,"msg":{"apkInfo":{"version":"9.9.9.9"}}})";
    service.Queue(classroom::kApkInfoPath, classroom::Answer::Json(newer));
    ApkInfo taken;
    ASSERT_EQ(check->QueryApkInfo(taken), 1) << "the answer itself offers a version";

    for (const auto& hostile :
         {classroom::Answer::Json(bdtest::DeeplyNested()), bdtest::Padded(newer)}) {
        SCOPED_TRACE(hostile.padTo ? "huge" : "nested");
        service.Queue(classroom::kApkInfoPath, hostile);
        const size_t sentBefore = service.BytesSent(classroom::kApkInfoPath);
        bdtest::DebugCapture debug;
        EXPECT_EQ(check->CheckUpdate(kOwner), 0);
        if (hostile.padTo) {
            EXPECT_NE(debug.text().find("ParseApkInfo() | answer not read: over"),
                      std::string::npos);
        }
        EXPECT_NE(debug.text().find("init error!\r\n"), std::string::npos);
        EXPECT_LT(debug.text().size(), bdtest::kMostDebugOutput);
        EXPECT_LT(service.BytesSent(classroom::kApkInfoPath) - sentBefore,
                  bdtest::kMostSentBeforeTheStop);
    }
    EXPECT_TRUE(ui->boxes().empty());
    EXPECT_FALSE(fs::exists(check->settingsPath()));
}

TEST_F(UpdateCheckNet, AMissingAppsServerIsNoCheck) {
    settings.appsServer.clear();
    Apply();
    ApkInfo info;
    EXPECT_EQ(check->QueryApkInfo(info), -2);
    EXPECT_TRUE(service.Requests(classroom::kApkInfoPath).empty());
}

TEST_F(UpdateCheckNet, ADeclinedVersionIsNotOfferedAgain) {
    ui->Answer({false});
    EXPECT_EQ(check->CheckUpdate(kOwner), 0);
    ASSERT_EQ(ui->boxes().size(), 1u);
    const auto box = ui->boxes()[0];
    EXPECT_EQ(box.text, kUpdateAskNow);
    EXPECT_EQ(box.caption, kCaption);
    EXPECT_EQ(box.owner, kOwner);
    EXPECT_TRUE(box.okCancel);
    EXPECT_EQ(storedType(), 1);
    EXPECT_EQ(storedVersion(), "2.1.7.1");

    // The next start, same version: no question, nothing written.
    CUpdateCheck next(folder.str(), L"塔维联屏客户端", L"2.1.6.20855");
    next.SetUi(ui);
    EXPECT_EQ(next.CheckUpdate(kOwner), 0);
    EXPECT_EQ(ui->boxes().size(), 1u);

    // A newer version on the server asks again.
    service.Set("apk.version", "2.1.7.2");
    CUpdateCheck later(folder.str(), L"塔维联屏客户端", L"2.1.6.20855");
    later.SetUi(ui);
    EXPECT_EQ(later.CheckUpdate(kOwner), 0);
    EXPECT_EQ(ui->boxes().size(), 2u);
    EXPECT_EQ(storedVersion(), "2.1.7.2");
    EXPECT_TRUE(service.Requests(classroom::kPackagePath).empty());
}

TEST_F(UpdateCheckNet, ASignedPackageInstallsAndClosesTheProgram) {
    PublishPackage();
    ui->Answer({true, true});
    EXPECT_EQ(check->CheckUpdate(kOwner), 1);
    check->WaitForDownload();
    EXPECT_EQ(storedType(), 0);
    EXPECT_EQ(ui->boxTexts(), (std::vector<std::wstring>{kUpdateAskNow, kUpdateAskInstall}));
    EXPECT_TRUE(ui->boxes()[1].okCancel);
    EXPECT_TRUE(WaitFor([&] { return fs::exists(marker()); }));
    EXPECT_EQ(ui->closes(), std::vector<UpdateOwnerWindow>{kOwner});
    EXPECT_EQ(check->GetDownloadProgressText(), L"塔维联屏客户端更新包下载进度 100.02%");
    const auto requests = service.Requests(classroom::kPackagePath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("User-Agent"), "TarnWickStudy");
    EXPECT_EQ(requests[0].Header("Accept"), "*/*");
}

TEST_F(UpdateCheckNet, AnUnsignedOrTamperedPackageNeverStartsAndIsDeleted) {
    for (const char* kind : {"unsigned", "tampered", "other key"}) {
        SCOPED_TRACE(kind);
        const std::string what = kind;
        if (what == "other key") {
            const std::string trusted = key;
            key = bd::sys::GenerateSigningKeyPem();
            PublishPackage();
            key = trusted;
        } else {
            PublishPackage(what != "unsigned");
        }
        if (what == "tampered") {
            std::fstream f(packages.str() + "BrightdeskSetup.run",
                           std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(20);
            f.put('X');
        }
        auto ui2 = std::make_shared<bdtest::ScriptedUpdateUi>();
        ui2->Answer({true, true});
        bdtest::TempDir home;
        CUpdateCheck one(home.str(), L"塔维联屏客户端", L"2.1.6.20855");
        one.SetUi(ui2);
        EXPECT_EQ(one.CheckUpdate(kOwner), 1);
        one.WaitForDownload();
        EXPECT_EQ(ui2->boxTexts(), (std::vector<std::wstring>{kUpdateAskNow, kUpdateAskInstall,
                                                              kUpdatePackageRejected}));
        EXPECT_FALSE(ui2->boxes()[2].okCancel);
        EXPECT_FALSE(fs::exists(home.str() + "Update/BrightdeskSetup.run"));
        EXPECT_FALSE(fs::exists(home.str() + "Update/verified-BrightdeskSetup.run"));
        EXPECT_TRUE(ui2->closes().empty());
        EXPECT_FALSE(fs::exists(marker()));
    }
}

TEST_F(UpdateCheckNet, DecliningTheInstallKeepsThePackageAndTheProgram) {
    PublishPackage();
    ui->Answer({true, false});
    EXPECT_EQ(check->CheckUpdate(kOwner), 1);
    check->WaitForDownload();
    EXPECT_EQ(ui->boxTexts(), (std::vector<std::wstring>{kUpdateAskNow, kUpdateAskInstall}));
    EXPECT_TRUE(fs::exists(packagePath()));
    EXPECT_TRUE(ui->closes().empty());
    EXPECT_FALSE(fs::exists(marker()));
}

TEST_F(UpdateCheckNet, AForcedUpdateDownloadsWithoutAskingThenTellsAndInstalls) {
    PublishPackage();
    service.Set("apk.isForcedUpdate", "1");
    ui->Answer({true});
    EXPECT_EQ(check->CheckUpdate(kOwner), 1);
    check->WaitForDownload();
    EXPECT_EQ(check->IsForcedUpdate(), 1);
    EXPECT_EQ(storedType(), 0);
    ASSERT_EQ(ui->boxTexts(), std::vector<std::wstring>{kUpdateForcedDownloaded});
    EXPECT_FALSE(ui->boxes()[0].okCancel);
    EXPECT_TRUE(WaitFor([&] { return fs::exists(marker()); }));
    EXPECT_EQ(ui->closes(), std::vector<UpdateOwnerWindow>{kOwner});
}

TEST_F(UpdateCheckNet, AForcedTooltipOpensThePageAndClosesTheProgram) {
    struct Case {
        std::string tooltipUrl;
        bool opens;
    } cases[] = {{"http://notes.test/upgrade", true}, {"notepad.exe", false}};
    for (const auto& c : cases) {
        service.Set("apk.isForcedUpdate", "1");
        service.Set("apk.isForcedTooltip", "1");
        service.Set("apk.tooltipUrl", c.tooltipUrl);
        auto ui2 = std::make_shared<bdtest::ScriptedUpdateUi>();
        CUpdateCheck one(folder.str(), L"塔维联屏客户端", L"2.1.6.20855");
        one.SetUi(ui2);
        EXPECT_EQ(one.CheckUpdate(kOwner), 0);
        ASSERT_EQ(ui2->boxTexts(), std::vector<std::wstring>{kUpdateForcedTooOld});
        EXPECT_FALSE(ui2->boxes()[0].okCancel);
        EXPECT_EQ(ui2->pages(),
                  c.opens ? std::vector<std::string>{c.tooltipUrl} : std::vector<std::string>{});
        EXPECT_EQ(ui2->closes(), std::vector<UpdateOwnerWindow>{kOwner});
    }
    EXPECT_TRUE(service.Requests(classroom::kPackagePath).empty());
}

TEST_F(UpdateCheckNet, AnAgreedTooltipOpensThePageInsteadOfDownloading) {
    service.Set("apk.isForcedTooltip", "1");
    service.Set("apk.tooltipUrl", "https://notes.test/new");
    ui->Answer({true});
    EXPECT_EQ(check->CheckUpdate(kOwner), 0);
    EXPECT_EQ(ui->pages(), std::vector<std::string>{"https://notes.test/new"});
    EXPECT_TRUE(ui->closes().empty());
    EXPECT_EQ(storedType(), 0);
    EXPECT_TRUE(service.Requests(classroom::kPackagePath).empty());
}

TEST_F(UpdateCheckNet, AMissingPackageIsSilent) {
    ui->Answer({true, true});
    EXPECT_EQ(check->CheckUpdate(kOwner), 1);  // no package published: 404
    check->WaitForDownload();
    EXPECT_EQ(ui->boxTexts(), std::vector<std::wstring>{kUpdateAskNow});
    EXPECT_FALSE(fs::exists(packagePath()));
    EXPECT_EQ(check->GetDownloadProgressText(), kUpdateSizeUnknown);
}

TEST_F(UpdateCheckNet, AnAnswerOf206IsTakenLike200) {
    PublishPackage();
    std::ifstream in(packages.str() + "BrightdeskSetup.run", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    service.Queue(classroom::kPackagePath, classroom::Answer::Status(206, bytes));
    ui->Answer({true, true});
    EXPECT_EQ(check->CheckUpdate(kOwner), 1);
    check->WaitForDownload();
    EXPECT_TRUE(WaitFor([&] { return fs::exists(marker()); }));
}

TEST_F(UpdateCheckNet, AServerCutShortAsksNothing) {
    PublishPackage();
    std::ifstream in(packages.str() + "BrightdeskSetup.run", std::ios::binary);
    classroom::Answer cut = classroom::Answer::Status(
        200, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    cut.cutAfter = 1000;
    service.Queue(classroom::kPackagePath, cut);
    ui->Answer({true, true});
    EXPECT_EQ(check->CheckUpdate(kOwner), 1);
    check->WaitForDownload();
    EXPECT_EQ(ui->boxTexts(), std::vector<std::wstring>{kUpdateAskNow});
    EXPECT_TRUE(ui->closes().empty());
}

TEST_F(UpdateCheckNet, AServerThatGoesQuietFailsLikeOneThatCutsTheConnection) {
    // A silence of 1 s counts as a stall here, so the test runs in seconds.
    settings.packageStallTimeoutMs = 1000;
    Apply();
    const std::string body(1024001, 'p');  // an expected size of 1024000
    struct Case {
        const char* name;
        std::optional<size_t> stallAfter;
        std::optional<size_t> cutAfter;
        size_t onDisk;
        const wchar_t* progress;
    } cases[] = {
        {"cut after 100 KB", std::nullopt, 102400, 102400, L"塔维联屏客户端更新包下载进度 10.00%"},
        {"quiet after 100 KB", 102400, std::nullopt, 102400,
         L"塔维联屏客户端更新包下载进度 10.00%"},
        {"quiet after the headers", 0, std::nullopt, 0, L"塔维联屏客户端更新包下载进度 0.00%"},
    };
    for (const auto& c : cases) {
        classroom::Answer answer = classroom::Answer::Status(200, body);
        answer.stallAfter = c.stallAfter;
        answer.cutAfter = c.cutAfter;
        service.Queue(classroom::kPackagePath, answer);
        auto ui2 = std::make_shared<bdtest::ScriptedUpdateUi>();
        ui2->Answer({true, true});
        bdtest::TempDir home;
        CUpdateCheck one(home.str(), L"塔维联屏客户端", L"2.1.6.20855");
        one.SetUi(ui2);
        EXPECT_EQ(one.CheckUpdate(kOwner), 1) << c.name;
        one.WaitForDownload();  // it ends by itself
        EXPECT_EQ(ui2->boxTexts(), std::vector<std::wstring>{kUpdateAskNow}) << c.name;
        EXPECT_TRUE(ui2->closes().empty()) << c.name;
        EXPECT_EQ(fs::file_size(home.str() + "Update/BrightdeskSetup.run"), c.onDisk) << c.name;
        EXPECT_EQ(one.GetDownloadProgressText(), c.progress) << c.name;
    }
}

TEST_F(UpdateCheckNet, AnOlderLongerFileIsReplacedWhole) {
    PublishPackage(true, 2000);
    fs::create_directories(folder.str() + "Update");
    std::ofstream(packagePath(), std::ios::binary) << std::string(100000, 'o');
    ui->Answer({true, false});
    EXPECT_EQ(check->CheckUpdate(kOwner), 1);
    check->WaitForDownload();
    EXPECT_EQ(fs::file_size(packagePath()), fs::file_size(packages.str() + "BrightdeskSetup.run"));
}

TEST_F(UpdateCheckNet, APackageNameWithFoldersIsNeverWritten) {
    for (const char* name : {"../../escaped", "sub/dir", "/tmp/abs", "line\nbreak"}) {
        service.Set("apk.name", name);
        auto ui2 = std::make_shared<bdtest::ScriptedUpdateUi>();
        ui2->Answer({true, true});
        bdtest::TempDir home;
        CUpdateCheck one(home.str(), L"塔维联屏客户端", L"2.1.6.20855");
        one.SetUi(ui2);
        one.CheckUpdate(kOwner);
        one.WaitForDownload();
        EXPECT_EQ(ui2->boxTexts(), std::vector<std::wstring>{kUpdateAskNow}) << name;
        EXPECT_TRUE(one.PackagePath().empty()) << name;
        EXPECT_FALSE(fs::exists(home.path().parent_path() / "escaped.run"));
    }
    EXPECT_TRUE(service.Requests(classroom::kPackagePath).empty());
}

TEST_F(UpdateCheckNet, ClosingDuringTheDownloadStopsItWithoutAQuestion) {
    classroom::Answer slow = classroom::Answer::Status(200, std::string(1025, 'p'));
    slow.stallAfter = 512;
    service.Queue(classroom::kPackagePath, slow);
    ui->Answer({true, true});
    EXPECT_EQ(check->CheckUpdate(kOwner), 1);
    ASSERT_TRUE(WaitFor([&] { return check->bytesDownloaded() == 512; }));
    EXPECT_EQ(check->expectedSize(), 1024);
    EXPECT_EQ(check->GetDownloadProgressText(), L"塔维联屏客户端更新包下载进度 50.00%");
    check->Shutdown();
    EXPECT_EQ(ui->boxTexts(), std::vector<std::wstring>{kUpdateAskNow});
    EXPECT_EQ(fs::file_size(packagePath()), 512u);  // the partial file stays
}

}  // namespace
