// Test main for suites that look at the windows on a real X server: an Xvfb
// of the suite's own (1280 x 800, 96 DPI), Qt on xcb with its own scaling
// off, as the program runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/skinui/skin_process.h"
#include "tests/support/test_process.h"
#include "tests/support/x_server.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    bdtest::PrepareTestProcess();
    bdtest::XServer server;
    if (!server.Start(QSize(1280, 800))) {
        std::fputs("main_desktop: Xvfb did not start\n", stderr);
        return 1;
    }
    setenv("DISPLAY", server.Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    bd::skin::PrepareSkinProcess();
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
