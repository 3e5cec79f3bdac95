// The BrightdeskUpdate program itself, run as a user would start it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sys/instance_lock.h"
#include "tests/support/child_program.h"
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
    bdtest::ChildProgram updater(
        bdtest::UpdaterProgram(), args,
        {"BRIGHTDESK_HOME=" + world.appDir(), "QT_QPA_PLATFORM=offscreen"});
    if (!updater.started()) {
        return -2;
    }
    return updater.Wait(timeout).value_or(-1);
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
        world.WriteServiceIni("[Updater]\r\nQueryTimeoutMs=1000\r\n");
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

TEST_F(Program, ANestedAnswerIsAFailedCheck) {
    world.service.Queue(classroom::kApkInfoPath, classroom::Answer::Json(bdtest::DeeplyNested()));
    EXPECT_EQ(RunUpdater(world, {}, 30s), 0);
    EXPECT_TRUE(std::filesystem::exists(world.packagePath())) << "a failed check keeps it";
    EXPECT_TRUE(world.service.Requests(classroom::kPackagePath).empty());
}

TEST_F(Program, AHugeAnswerIsRefusedAtTheCapWithLittleMemoryAndOutput) {
    const std::vector<std::string> env{"BRIGHTDESK_HOME=" + world.appDir(),
                                       "QT_QPA_PLATFORM=offscreen"};
    const std::string output = world.Path("updater-output.txt");
    bdtest::ChildProgram plain(bdtest::UpdaterProgram(), {}, env, output);
    ASSERT_EQ(plain.Wait(30s), std::optional<int>(0));
    const long baselineKb = plain.peakMemoryKb();

    // An answer that would offer a newer version, followed by 150 MB of blanks.
    const std::string newer = R"({"result":1,"msg":{"apkInfo":{"version":"9.9.9.9","name":)"
                              R"("BrightdeskSetup","downloadurl":")" +
                              world.PackageUrl() + R"("}}})";
    world.service.Queue(classroom::kApkInfoPath, bdtest::Padded(newer));
    bdtest::ChildProgram huge(bdtest::UpdaterProgram(), {}, env, output);
    ASSERT_EQ(huge.Wait(60s), std::optional<int>(0));
    const std::string printed = bdtest::ReadFile(output);
    EXPECT_NE(printed.find("ParseApkInfo() | answer not read: over"), std::string::npos);
    EXPECT_LT(printed.size(), bdtest::kMostDebugOutput);
    EXPECT_LT(huge.peakMemoryKb(), baselineKb + kMostMoreMemoryKb)
        << "baseline " << baselineKb << " KiB";
    EXPECT_LT(world.service.BytesSent(classroom::kApkInfoPath), bdtest::kMostSentBeforeTheStop);
    EXPECT_TRUE(world.service.Requests(classroom::kPackagePath).empty());
}

}  // namespace
