// The download worker against the local classroom service: resumption, the
// server's odd answers, the questions, the signature check and the hand-over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "platform/sys/text_convert.h"
#include "tests/support/test_ca.h"
#include "tests/support/tls_service.h"
#include "tests/updater/updater_fixture.h"
#include "tools/classroom-service/apps_endpoints.h"
#include "updater/download_worker.h"
#include "updater/ini_file.h"
#include "updater/update_check.h"

namespace {

using namespace bd::updater;
using namespace std::chrono_literals;
using classroom::Answer;
using classroom::kPackagePath;

// Runs the decision and then the download worker against the local service, and follows a package
// from the request to the start of its installer. Run makes a new job, requires kNewerVersion and
// hands the job, the scripted answers and the recording window to the worker. Tests then compare
// questions, window events, received requests, file.ini and the files left. The update folder, the
// marker file of a started installer and the service's request log outlive a run, so loops over
// cases reset those they measure.
constexpr size_t kPackageSize = 300000;

class Worker : public testing::Test {
protected:
    // The package is signed with world.key and published as 2.1.7, above the installed
    // 2.1.6.20855, so the decision in Run finds a newer version.
    void SetUp() override {
        world.InstallMainProgram();
        world.WriteUpdateIni();
        package = world.MakePackage(kPackageSize, &world.key);
        world.Publish(package, "2.1.7");
    }

    // The decision, then the worker, as a silent start runs them.
    void Run(bdtest::ScriptedAsk& asked, bdtest::RecordingWindow& events) {
        job = std::make_unique<UpdateJob>();
        // A failed ASSERT returns from Run alone: the worker is not started, and the calling test
        // goes on to its own checks.
        ASSERT_EQ(world.Decide(*job, asked), kNewerVersion);
        world.RunWorker(*job, asked, events);
    }
    void Run() { Run(ask, window); }

    std::string FileIni(const char16_t* key) const {
        CIniFile doc(world.updateFolder() + "file.ini");
        doc.Load();
        return Utf16ToUtf8(doc.GetString(u"UpdateInfo", key, u"<none>"));
    }
    // Leaves the record an earlier download would have made. The worker resumes a partial package
    // when this version equals the server's; the comment line shows whether a rewrite doubles the
    // file's other lines.
    void WriteFileIni(const std::string& version) {
        std::ofstream(world.updateFolder() + "file.ini")
            << "[UpdateInfo]\r\n;kept once\r\nType=0\r\nVersion=" << version << "\r\n";
    }
    std::vector<classroom::ReceivedRequest> Downloads() const {
        return world.service.Requests(kPackagePath);
    }
    // Waits because the installer is a process of its own and may write its marker after the
    // worker has returned.
    bool InstallerStarted() const { return bdtest::WaitForFile(world.marker(), 10s); }
    std::set<std::string> UpdateFolderEntries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(world.updateFolder())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    bdtest::UpdaterWorld world;
    bdtest::ScriptedAsk ask;
    bdtest::RecordingWindow window;
    std::unique_ptr<UpdateJob> job;
    // The published bytes, against which the downloaded file is compared.
    std::string package;
};

TEST_F(Worker, DownloadsVerifiesAndStartsTheInstaller) {
    Run();
    EXPECT_EQ(ask.texts(), (std::vector<std::u16string>{kAskUpdateNow, kAskInstallNow}));
    // The digit after NewVersion is the forced flag; a forced update gives NewVersion:1.
    EXPECT_EQ(window.events(),
              (std::vector<std::string>{"NewVersion:0", "DownloadBegin", "Minimize", "Finish"}));
    EXPECT_EQ(window.contentLength(), Utf8ToUtf16(std::to_string(package.size())));
    EXPECT_EQ(bdtest::ReadFile(world.packagePath()), package);
    ASSERT_TRUE(InstallerStarted());
    EXPECT_EQ(bdtest::ReadFile(world.marker()), "started\n");
    EXPECT_EQ(UpdateFolderEntries(), (std::set<std::string>{"BrightdeskSetup.run", "file.ini"}))
        << "the verified copy had no name";
    EXPECT_EQ(FileIni(u"Type"), "0");
    EXPECT_EQ(FileIni(u"Version"), "2.1.7");
    auto downloads = Downloads();
    ASSERT_EQ(downloads.size(), 1u);
    // With no partial package there is nothing to resume, so the request carries no Range.
    EXPECT_EQ(downloads[0].Header("Range"), "");
    EXPECT_EQ(downloads[0].Header("Accept"), "*/*");
    EXPECT_FALSE(downloads[0].Header("User-Agent").empty());
}

TEST_F(Worker, ResumesOnlyAPartialOfTheSameVersion) {
    struct Case {
        const char* name;
        std::string recordedVersion;
        // The file holds 4999 good bytes and one wrong one, 5000 in all. The range starts at the
        // last byte, 5000 - 1 = 4999, so the X is overwritten; had the worker asked from 5000 on,
        // it would stay in the package.
        std::string expectedRange;
    } cases[] = {
        {"same version", "2.1.7", "bytes=4999-"},
        {"other version", "2.1.6.9", ""},
    };
    for (const auto& c : cases) {
        // A marker left by the case before would make InstallerStarted true at once.
        std::filesystem::remove(world.marker());
        world.service.ClearRequests();
        std::ofstream(world.packagePath(), std::ios::binary | std::ios::trunc)
            << package.substr(0, 4999) << 'X';  // the last byte is fetched again
        WriteFileIni(c.recordedVersion);
        bdtest::ScriptedAsk asked;
        bdtest::RecordingWindow events;
        Run(asked, events);
        auto downloads = Downloads();
        ASSERT_EQ(downloads.size(), 1u) << c.name;
        EXPECT_EQ(downloads[0].Header("Range"), c.expectedRange) << c.name;
        EXPECT_EQ(bdtest::ReadFile(world.packagePath()), package) << c.name;
        EXPECT_TRUE(InstallerStarted()) << c.name;
        EXPECT_EQ(FileIni(u"Version"), "2.1.7") << c.name;
        std::string ini = bdtest::ReadFile(world.updateFolder() + "file.ini");
        // find and rfind give the same place unless the line stands there twice. They also agree
        // when it is gone, as it may be for another version.
        EXPECT_EQ(ini.find(";kept once"), ini.rfind(";kept once")) << c.name << ": " << ini;
    }
}

TEST_F(Worker, TheServersOddAnswersEndInAWholePackage) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // 1 when the queued answer can be used as it is, 2 when the worker has to ask again for
        // the whole file.
        size_t requests;
        // What the window is told; empty when the answer gives no length, as a chunked one does.
        std::u16string contentLength;
    } cases[] = {
        {"range ignored, 200 without length",
         [&] {
             // A 200 to a range request carries the file from its first byte, so it has to replace
             // the partial package and not be appended to it.
             Answer whole = Answer::Status(200, package);
             whole.chunked = true;
             world.service.Queue(kPackagePath, whole);
         },
         1, u""},
        {"416: the server's file is shorter",
         [&] { world.service.Queue(kPackagePath, Answer::Status(416)); }, 2,
         Utf8ToUtf16(std::to_string(package.size()))},
        {"206 of another part",
         [&] {
             Answer other = Answer::Status(206, package);
             other.chunked = true;
             // The part starts at 0 where 4999 was asked for. Written at the end of the partial
             // file it would spoil the package, so it is dropped and the whole file is requested.
             other.headers.emplace_back("Content-Range", "bytes 0-299999/300080");
             world.service.Queue(kPackagePath, other);
         },
         2, Utf8ToUtf16(std::to_string(package.size()))},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(world.marker());
        world.service.ClearRequests();
        // None of these bytes is meant to survive: the Z filler makes a kept start of the old file
        // show up in the comparison with the package.
        std::ofstream(world.packagePath(), std::ios::binary | std::ios::trunc)
            << std::string(5000, 'Z');
        WriteFileIni("2.1.7");
        c.arrange();
        bdtest::ScriptedAsk asked;
        bdtest::RecordingWindow events;
        Run(asked, events);
        auto downloads = Downloads();
        ASSERT_EQ(downloads.size(), c.requests) << c.name;
        EXPECT_EQ(downloads[0].Header("Range"), "bytes=4999-") << c.name;
        // With two requests the last is the retry, which must have no Range. With one, back and
        // front are the same request.
        EXPECT_EQ(downloads.back().Header("Range"), c.requests == 2 ? "" : "bytes=4999-") << c.name;
        EXPECT_EQ(bdtest::ReadFile(world.packagePath()), package) << c.name;
        EXPECT_EQ(events.contentLength(), c.contentLength) << c.name;
        EXPECT_TRUE(InstallerStarted()) << c.name;
    }
}

TEST_F(Worker, RedirectsAreFollowedAndOnlyTheFinalAnswerBegins) {
    for (int hops : {1, 2}) {
        // Takes the finished package and its record away, so each round starts without a Range.
        std::filesystem::remove_all(world.updateFolder());
        std::filesystem::remove(world.marker());
        world.service.ClearRequests();
        for (int i = 0; i < hops; ++i) {
            // The target is the same address again. Each queued redirect uses up one request, so
            // two hops make three requests, the last with the package.
            world.service.Queue(kPackagePath, Answer::Redirect(world.PackageUrl()));
        }
        bdtest::ScriptedAsk asked;
        bdtest::RecordingWindow events;
        Run(asked, events);
        // DownloadBegin comes once, although the worker got two or three answers.
        EXPECT_EQ(events.events(),
                  (std::vector<std::string>{"NewVersion:0", "DownloadBegin", "Minimize", "Finish"}))
            << hops;
        EXPECT_EQ(events.contentLength(), Utf8ToUtf16(std::to_string(package.size()))) << hops;
        EXPECT_EQ(Downloads().size(), static_cast<size_t>(hops) + 1);
        EXPECT_EQ(bdtest::ReadFile(world.packagePath()), package) << hops;
        EXPECT_TRUE(InstallerStarted()) << hops;
    }
}

TEST_F(Worker, ACutConnectionResumesWithoutFetchingTheFirstPartAgain) {
    Answer cut = Answer::Status(200, package);
    cut.contentType = "application/octet-stream";
    // Multiplied before dividing, since 40 / 100 by itself is 0 in whole numbers.
    cut.cutAfter = package.size() * 40 / 100;
    world.service.Queue(kPackagePath, cut);
    bdtest::ScriptedAsk first;
    bdtest::RecordingWindow firstEvents;
    Run(first, firstEvents);
    EXPECT_EQ(firstEvents.events().back(), "Finish");
    EXPECT_EQ(first.texts(), std::vector<std::u16string>{kAskUpdateNow}) << "no install question";
    const auto partial = std::filesystem::file_size(world.packagePath());
    // The file ends exactly where the connection did. Its size and the recorded version below are
    // what the next run needs to resume.
    EXPECT_EQ(partial, *cut.cutAfter);
    EXPECT_EQ(FileIni(u"Version"), "2.1.7");
    EXPECT_FALSE(std::filesystem::exists(world.marker()));

    world.service.ClearRequests();
    // Uses the fixture's ask and window, which the first run did not touch, so the length checked
    // below belongs to this run.
    Run();
    auto downloads = Downloads();
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].Header("Range"), "bytes=" + std::to_string(partial - 1) + "-");
    // With a package of 300000 bytes the cut would come at 120000: the range starts at 119999, and
    // 300000 - 120000 + 1 = 180001 bytes come again.
    EXPECT_EQ(window.contentLength(), Utf8ToUtf16(std::to_string(package.size() - partial + 1)))
        << "only the rest (and the one byte the range starts early) comes again";
    EXPECT_EQ(bdtest::ReadFile(world.packagePath()), package);
    EXPECT_TRUE(InstallerStarted());
}

TEST_F(Worker, CancelStopsAtOnceAndLeavesTheRestForTheNextRun) {
    Answer slow = Answer::Status(200, package);
    // The service sends this many bytes and then holds the connection, so the cancel meets a
    // worker that is waiting for data.
    slow.stallAfter = 100000;
    world.service.Queue(kPackagePath, slow);
    job = std::make_unique<UpdateJob>();
    ASSERT_EQ(world.Decide(*job, ask), kNewerVersion);
    // On a thread of its own, because RunWorker returns when the download ends and the cancel has
    // to come before that.
    std::thread worker([&] { world.RunWorker(*job, ask, window); });
    ASSERT_TRUE(window.WaitFor("DownloadBegin"));
    // The first part is written; cancel inside the stall.
    ASSERT_TRUE(bdtest::WaitForFileSize(world.packagePath(), 100000, 10s));
    const auto started = std::chrono::steady_clock::now();
    // Set here and noticed by the worker's thread, also while no data arrives; the bound of 3 s
    // below depends on that.
    job->cancelEvent = true;
    worker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_EQ(window.events(), (std::vector<std::string>{"NewVersion:0", "DownloadBegin"}))
        << "no finish message after a cancel";
    EXPECT_EQ(std::filesystem::file_size(world.packagePath()), 100000u);
    EXPECT_EQ(FileIni(u"Version"), "2.1.7");

    world.service.ClearRequests();
    bdtest::ScriptedAsk again;
    bdtest::RecordingWindow events;
    Run(again, events);
    ASSERT_EQ(Downloads().size(), 1u);
    // 100000 bytes were kept, and the range starts one byte early: 100000 - 1 = 99999.
    EXPECT_EQ(Downloads()[0].Header("Range"), "bytes=99999-");
    EXPECT_EQ(bdtest::ReadFile(world.packagePath()), package);
}

TEST_F(Worker, RefusalsAreRecordedAndDownloadNothing) {
    struct Case {
        const char* name;
        int forced;
        // Given in the order of the questions: true, false accepts the update and then declines
        // the install.
        std::vector<bool> answers;
        std::vector<std::u16string> texts;
        size_t downloads;
    } cases[] = {
        {"update refused", 0, {false}, {kAskUpdateNow}, 0},
        {"forced update refused", 1, {false}, {kAskForcedUpdate}, 0},
        {"install declined", 0, {true, false}, {kAskUpdateNow, kAskInstallNow}, 1},
    };
    for (const auto& c : cases) {
        world.service.ClearRequests();
        // A Flag written by one case would let the next pass without recording its own refusal.
        std::filesystem::remove(world.updateFolder() + "file.ini");
        world.Publish(package, "2.1.7", c.forced);
        bdtest::ScriptedAsk asked;
        for (bool a : c.answers) {
            asked.Queue(a);
        }
        bdtest::RecordingWindow events;
        Run(asked, events);
        EXPECT_EQ(asked.texts(), c.texts) << c.name;
        EXPECT_EQ(FileIni(u"Flag"), "1") << c.name;
        // Declining the install comes after the download, so that case has fetched the package
        // once and still records the refusal.
        EXPECT_EQ(Downloads().size(), c.downloads) << c.name;
        EXPECT_EQ(events.events().back(), "Finish") << c.name;
        EXPECT_FALSE(std::filesystem::exists(world.marker())) << c.name;
    }
}

TEST_F(Worker, ForcedUpdateEndsTheMainProgramBeforeAsking) {
    world.Publish(package, "2.1.7", 1);
    bdtest::StandIn& main = world.StartMainProgram();
    ASSERT_TRUE(main.ready());
    bool goneBeforeTheQuestion = false;
    // Called while the question is being asked, the one moment at which the order of closing and
    // asking can be seen.
    ask.onAsk = [&](const std::u16string& text) {
        if (text == kAskForcedUpdate) {
            // A wait of zero just looks whether the program has ended by now. With a longer one,
            // an exit after the question would count too.
            goneBeforeTheQuestion = main.WaitForExit(0ms);
        }
    };
    Run();
    EXPECT_TRUE(goneBeforeTheQuestion);
    EXPECT_EQ(ask.okLabels(), std::vector<std::u16string>{kUpgradeButton});
    EXPECT_EQ(window.events().front(), "NewVersion:1");
    EXPECT_TRUE(InstallerStarted());
}

TEST_F(Worker, TheRunningMainProgramIsClosedBeforeTheInstallerStarts) {
    bdtest::StandIn& main = world.StartMainProgram();
    ASSERT_TRUE(main.ready());
    Run();
    ASSERT_TRUE(InstallerStarted());
    // Without a running main program the marker says started, as the first test shows; this text
    // stands for the close having come first.
    EXPECT_EQ(bdtest::ReadFile(world.marker()), "closed-first\n");
    // One line, so the program was asked to close once.
    EXPECT_EQ(bdtest::ReadFile(world.mainLog()), "close\n");
    EXPECT_TRUE(main.WaitForExit(5s));
    EXPECT_FALSE(main.killedBySignal()) << "it closed itself";
}

TEST_F(Worker, ABadSignatureNeverStartsAndTheNextRunDownloadsAfresh) {
    const bdtest::SigningKey stranger = bdtest::MakeSigningKey();
    struct Case {
        const char* name;
        // Both packages differ from a good one in their signature: one has another key's, the
        // other has none. The trusted key stays the same.
        std::string package;
        std::string signerKeys;
    } cases[] = {
        {"signed by a stranger", world.MakePackage(kPackageSize, &stranger), world.key.publicKey},
        {"unsigned", world.MakePackage(kPackageSize, nullptr), world.key.publicKey},
    };
    for (const auto& c : cases) {
        world.service.ClearRequests();
        world.Publish(c.package, "2.1.7");
        world.settings.signerKeys = c.signerKeys;
        bdtest::ScriptedAsk asked;
        bdtest::RecordingWindow events;
        Run(asked, events);
        // The signature is checked after the user agrees to the install, so the rejection is the
        // third text and not a replacement for the second.
        EXPECT_EQ(asked.texts(),
                  (std::vector<std::u16string>{kAskUpdateNow, kAskInstallNow, kPackageRejected}))
            << c.name;
        EXPECT_FALSE(std::filesystem::exists(world.packagePath())) << c.name;
        EXPECT_EQ(UpdateFolderEntries(), std::set<std::string>{"file.ini"}) << c.name;
        EXPECT_EQ(FileIni(u"Version"), "") << c.name;
        EXPECT_EQ(events.events().back(), "Finish") << c.name;
        EXPECT_EQ(Downloads().size(), 1u) << c.name;
        EXPECT_EQ(Downloads()[0].Header("Range"), "") << c.name << ": afresh, no resume";
    }
    // Looked at once after the loop. No case removes the marker, so a start in either would still
    // show.
    EXPECT_FALSE(std::filesystem::exists(world.marker()));
}

TEST_F(Worker, ServerGivenNamesAndUrlsAreChecked) {
    struct Case {
        const char* name;
        std::string apkName;
        // Empty stands for the real package address, and "-" for sending no address; the loop
        // turns both into the value the service gives out.
        std::string url;
    } cases[] = {
        {"folder in the name", "../../escaped", ""},
        {"NUL in the name", std::string("file.ini\0", 9), ""},
        {"file URL", "BrightdeskSetup", "file:///etc/passwd"},
        {"ftp URL", "BrightdeskSetup", "ftp://127.0.0.1/x"},
        {"no URL", "BrightdeskSetup", "-"},
    };
    for (const auto& c : cases) {
        world.service.ClearRequests();
        world.service.Set("apk.name", c.apkName);
        world.service.Set("apk.downloadurl", c.url.empty()  ? world.PackageUrl()
                                             : c.url == "-" ? ""
                                                            : c.url);
        bdtest::ScriptedAsk asked;
        bdtest::RecordingWindow events;
        // Run still requires kNewerVersion, so the decision lets these values pass and it is the
        // worker that has to turn them down before a request goes out.
        Run(asked, events);
        EXPECT_EQ(events.events().back(), "Finish") << c.name;
        EXPECT_TRUE(Downloads().empty()) << c.name;
        // The name climbs two folders from the update folder, so both the program's folder and the
        // one above it are looked at.
        EXPECT_FALSE(std::filesystem::exists(world.appDir() + "escaped.run")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(world.Path("../escaped.run"))) << c.name;
    }
}

TEST_F(Worker, HttpsPackagesAreVerifiedAgainstTheConfiguredCa) {
    bdtest::TempDir certDir;
    auto certs = bdtest::MakeTestCertificates(certDir);
    classroom::ClassroomService tls(bdtest::TlsOptions(certs));
    // Lets the TLS service hand out the package the plain one has published.
    tls.Set("apk.packageFolder", world.service.Get("apk.packageFolder"));
    ASSERT_TRUE(tls.Start());
    // The decision still asks the plain service; just the package comes over HTTPS, so a failure
    // here belongs to the download.
    world.service.Set("apk.downloadurl", classroom::PackageUrl(tls, "BrightdeskSetup.run", ".run"));

    bdtest::ScriptedAsk untrusted;
    bdtest::RecordingWindow failed;
    Run(untrusted, failed);
    // No DownloadBegin: the certificate is refused before an answer arrives.
    EXPECT_EQ(failed.events(), (std::vector<std::string>{"NewVersion:0", "Finish"}));

    // Nothing else changes before the second run, so its success comes from the CA file.
    world.settings.caFile = certs.caFile;
    Run();
    EXPECT_EQ(bdtest::ReadFile(world.packagePath()), package);
    EXPECT_TRUE(InstallerStarted());
}

}  // namespace
