// Test main for suites that need a real X server: each process starts its own
// Xvfb and runs Qt on it (xcb), so that windows get real X input and focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "tests/support/test_process.h"
#include "tests/support/xvfb_display.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    bdtest::PrepareTestProcess();
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    bdtest::XvfbDisplay display;
    if (!display.Start()) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return 1;
    }
    setenv("DISPLAY", display.name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
