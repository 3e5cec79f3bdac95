// The BrightdeskUpdate program itself, run as a user would start it.
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

extern "C" {
#include <sys/pidfd.h>
}

#include "platform/sys/instance_lock.h"
#include "tests/updater/updater_fixture.h"
#include "tools/classroom-service/apps_endpoints.h"
#include "updater/update_app.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Runs the updater with the world as its program folder; its exit status, or
// -1 when it was still running after `timeout` (it is killed then).
int RunUpdater(const bdtest::UpdaterWorld& world, const std::vector<std::string>& args,
               std::chrono::milliseconds timeout) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    env.push_back("BRIGHTDESK_HOME=" + world.appDir());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::string program = bdtest::UpdaterProgram();
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        return -2;
    }
    int fd = pidfd_open(pid, 0);
    pollfd pfd{fd, POLLIN, 0};
    const bool ended = poll(&pfd, 1, static_cast<int>(timeout.count())) > 0;
    close(fd);
    if (!ended) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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

}  // namespace
