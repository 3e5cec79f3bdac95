// The BrightdeskUpdate program itself, run as a user would start it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sys/instance_lock.h"
#include "tests/support/child_program.h"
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

}  // namespace
