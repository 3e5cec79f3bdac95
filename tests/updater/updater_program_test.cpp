// The BrightdeskUpdate program itself, run as a user would start it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/sys/instance_lock.h"
#include "tests/support/hostile_answers.h"
#include "tests/updater/updater_fixture.h"
#include "tools/classroom-service/apps_endpoints.h"
#include "updater/update_app.h"

namespace {

using namespace std::chrono_literals;

// Runs the updater with the world as its program folder; its exit status, or
// -1 when it was still running after `timeout` (it is killed then).
int RunUpdater(const bdtest::UpdaterWorld& world, const std::vector<std::string>& args,
               std::chrono::milliseconds timeout) {
    bdtest::UpdaterProcess updater(world, args);
    if (!updater.started()) {
        return -2;
    }
    return updater.WaitForExit(timeout) ? updater.exitCode() : -1;
}

// What reading an answer up to the cap may add to the updater's peak memory;
// under a sanitizer each byte the program takes costs its shadow too.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr long kMostMoreMemoryKb = 32 * 1024 * 4;
#else
constexpr long kMostMoreMemoryKb = 32 * 1024;
#endif

class Program : public testing::Test {
protected:
    void SetUp() override {
        world.InstallMainProgram();
        std::ofstream(world.Path("Service.ini"))
            << "[Servers]\r\nApps=" << world.service.BaseUrl() << "\r\n"
            << "[Update]\r\nSignerKeys=" << world.key.publicKey << "\r\n"
            << "[Updater]\r\nQueryTimeoutMs=1000\r\n";
        world.Publish(world.MakePackage(1000, &world.key), "2.1.6.20855");
        std::ofstream(world.packagePath()) << "old";
    }
    bdtest::UpdaterWorld world;
};

TEST_F(Program, ASilentStartWithNothingNewerEndsQuietly) {
    EXPECT_EQ(RunUpdater(world, {}, 20s), 0);
    EXPECT_EQ(world.service.Requests(classroom::kApkInfoPath).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(world.packagePath())) << "the folder was cleared";
    EXPECT_NE(bdtest::ReadFile(world.Path("Update.ini")).find(world.service.BaseUrl()),
              std::string::npos)
        << "the default query URL was written from the apps-server setting";
}

TEST_F(Program, ASecondUpdaterEndsAtOnceWithoutAsking) {
    bd::sys::InstanceLock first;
    ASSERT_TRUE(first.TryAcquire(bd::updater::kInstanceLockName));
    EXPECT_EQ(RunUpdater(world, {"UPDATE"}, 10s), 0);
    EXPECT_TRUE(world.service.Requests().empty());
    EXPECT_TRUE(std::filesystem::exists(world.packagePath()));
}

TEST_F(Program, AStalledServerCannotHoldTheUpdater) {
    classroom::Answer slow = classroom::Answer::Json("{}");
    slow.delay = 60s;
    world.service.Queue(classroom::kApkInfoPath, slow);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunUpdater(world, {}, 20s), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
    EXPECT_TRUE(std::filesystem::exists(world.packagePath())) << "a failed check keeps it";
}

TEST_F(Program, NestedAnswersCrashNeitherTheSilentNorTheAskedCheck) {
    world.service.Queue(classroom::kApkInfoPath, classroom::Answer::Json(bdtest::DeeplyNested()));
    EXPECT_EQ(RunUpdater(world, {}, 30s), 0);
    EXPECT_TRUE(std::filesystem::exists(world.packagePath())) << "a failed check keeps it";

    world.service.Queue(classroom::kApkInfoPath, classroom::Answer::Json(bdtest::DeeplyNested()));
    bdtest::UpdaterProcess asked(world, {"UPDATE"});
    // The answer is written to the debug output once it has been parsed; then
    // the check has failed and the updater waits on its box telling so.
    EXPECT_TRUE(asked.WaitForOutput(std::string(1000, '['), 30s)) << asked.output().size();
    EXPECT_TRUE(asked.running()) << "signal " << asked.signal();
    asked.Terminate();
    ASSERT_TRUE(asked.WaitForExit(30s));
    EXPECT_EQ(asked.signal(), SIGTERM);
    EXPECT_EQ(world.service.Requests(classroom::kPackagePath).size(), 0u);
}

TEST_F(Program, AHugeAnswerIsRefusedAtTheCapWithLittleMemoryAndOutput) {
    bdtest::UpdaterProcess plain(world, {});
    ASSERT_TRUE(plain.WaitForExit(30s));
    ASSERT_EQ(plain.exitCode(), 0);
    const long baselineKb = plain.peakMemoryKb();

    // An answer that would offer a newer version, followed by 150 MB of blanks.
    const std::string newer = R"({"result":1,"msg":{"apkInfo":{"version":"9.9.9.9","name":)"
                              R"("BrightdeskSetup","downloadurl":")" +
                              world.PackageUrl() + R"("}}})";
    world.service.Queue(classroom::kApkInfoPath, bdtest::Padded(newer));
    bdtest::UpdaterProcess huge(world, {});
    ASSERT_TRUE(huge.WaitForExit(60s));
    EXPECT_EQ(huge.exitCode(), 0);
    EXPECT_NE(huge.output().find("ParseApkInfo() | answer not read: over"), std::string::npos);
    EXPECT_LT(huge.output().size(), bdtest::kMostDebugOutput);
    EXPECT_LT(huge.peakMemoryKb(), baselineKb + kMostMoreMemoryKb)
        << "baseline " << baselineKb << " KiB";
    EXPECT_LT(world.service.BytesSent(classroom::kApkInfoPath), bdtest::kMostSentBeforeTheStop);
    EXPECT_EQ(world.service.Requests(classroom::kPackagePath).size(), 0u);
}

}  // namespace
