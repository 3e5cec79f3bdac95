#include <gtest/gtest.h>

#include "classlink/teacher_cmd_link.h"
#include "common/service_settings.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

TEST(CmdLinkOptions, DefaultsAreTheDevicesPortAndTenSeconds) {
    const CmdLinkOptions built;
    EXPECT_EQ(built.port, 7003);
    EXPECT_EQ(built.timeLimit, 10000ms);
    EXPECT_EQ(built.webDataFolder, "");

    const CmdLinkOptions fromDefaults = CmdLinkOptionsFromSettings(ServiceSettings{});
    EXPECT_EQ(fromDefaults.port, 7003);
    EXPECT_EQ(fromDefaults.timeLimit, 10000ms);
    EXPECT_EQ(fromDefaults.webDataFolder, "/var/lib");
}

TEST(CmdLinkOptions, ComeFromServiceIni) {
    bdtest::TempDir dir;
    const auto ini = dir.Write("Service.ini",
                               "[ClassLink]\nDevicePort=17003\nTimeLimitMs=250\n"
                               "WebDataFolder=/srv/classroom\n");
    const ServiceSettings settings = LoadServiceSettings(ini.string());
    const CmdLinkOptions options = CmdLinkOptionsFromSettings(settings);
    EXPECT_EQ(options.port, 17003);
    EXPECT_EQ(options.timeLimit, 250ms);
    EXPECT_EQ(options.webDataFolder, "/srv/classroom");

    // The link built without arguments takes the process's settings.
    const auto previous = *CurrentServiceSettings();
    SetServiceSettings(settings);
    const CTeacherCmdLink link;
    SetServiceSettings(previous);
    EXPECT_EQ(link.options().port, 17003);
    EXPECT_EQ(link.options().timeLimit, 250ms);
    EXPECT_EQ(link.options().webDataFolder, "/srv/classroom");
}

TEST(ClientStatus, ChangesOnlyAsTheFlagsSay) {
    struct Case {
        bool registered;
        bool success;
        bool insert;
        std::optional<int> after;
    };
    const Case cases[] = {
        {true, true, false, 5},
        {true, false, false, 0},
        {false, true, false, std::nullopt},
        {false, true, true, 5},
        // Inserting after a failure must not record a success.
        {false, false, true, 0},
    };
    for (const Case& c : cases) {
        CTeacherCmdLink link;
        if (c.registered) {
            link.AddClient(40, {1, L"", L""});
            EXPECT_EQ(link.ClientStatus(40), 0);
        }
        link.SetClientStatus(40, c.success, c.insert);
        EXPECT_EQ(link.ClientStatus(40), c.after) << c.registered << c.success << c.insert;
    }
}

TEST(FindClientSockets, LowestSocketPerIdInTheIdsOrder) {
    CTeacherCmdLink link;
    link.AddClient(31, {2, L"", L""});
    link.AddClient(12, {1, L"", L""});
    link.AddClient(20, {2, L"", L""});
    link.AddClient(44, {3, L"", L""});
    EXPECT_EQ(link.FindClientSockets({3, 2, 9, 1, 2}), (std::vector<int>{44, 20, 12, 20}));
    link.RemoveClient(20);
    EXPECT_EQ(link.FindClientSockets({2}), (std::vector<int>{31}));
    EXPECT_TRUE(link.FindClientSockets({}).empty());
}

TEST(SendPasses, NothingToSendToFailsWithoutAWorker) {
    CTeacherCmdLink link;
    bdtest::DebugCapture debug;
    EXPECT_EQ(link.TeacherSendCMDToAll(), 1);
    EXPECT_EQ(link.TeacherSendCMDToSelected({1, 2}), 1);
    EXPECT_EQ(link.TeacherSendCMDInfo({}, CMD_SHARE_SCREEN), 1);
    EXPECT_EQ(debug.text(),
              "TeacherSendCMDInfo() | failed!\r\n"
              "TeacherSendCMDInfo() | failed!\r\n"
              "TeacherSendCMDInfo() | failed!\r\n");
    EXPECT_TRUE(CTeacherCmdLink::WaitForAllWorkers(0ms));
}

}  // namespace
